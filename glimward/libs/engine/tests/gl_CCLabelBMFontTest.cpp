#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "labels/CCLabelBMFont.h"
#include "sprites/CCSprite.h"
#include "textures/CCTextureAtlas.h"
#include "GLCanvas.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// Line height 32; A (16 x 20, offsets 1, 2, advance 18), B (14 x 20, 0, 4, 15), D (12 x 16, 2, 6,
// 14); kerning A-B +2 (twice), B-D -3. On the page A is red, B green, D blue.
const std::string kFont = std::string(TEST_SOURCE_DIR) + "/fixtures/bmfont/abd.fnt";

class LabelBMFontGLTest : public GLCanvasTest {
protected:
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        for (const std::string& file : written_) std::remove(file.c_str());
        GLCanvasTest::TearDown();
    }
    // The glyph sprite of the character at a position of the text, or null.
    static CCSprite* glyph(CCLabelBMFont* label, int position) {
        return static_cast<CCSprite*>(label->getChildByTag(position));
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = std::string(TEST_BINARY_DIR) + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }

    std::vector<std::string> written_;
};

struct Placed {
    int position;
    float x, y;  // centre, pixels
};

// Pen y starts at the top line; a newline moves it down and keeps the previous character for
// kerning; undefined characters and characters beyond 2047 take no room.
TEST_F(LabelBMFontGLTest, LaysOutLinesWithKerning) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Placed> glyphs;
        float width, height;
        size_t logLines;
    };
    const std::vector<Case> cases = {
        // A at pen (0, 32); B kerned +2 after A; D on the next line kerned -3 against B.
        {"two lines", "AB\nD", {{0, 9, 52}, {1, 27, 50}, {3, 5, 18}}, 35, 64, 0},
        {"trailing newline", "AB\n", {{0, 9, 20}, {1, 27, 18}}, 35, 32, 0},
        // C has no glyph: an empty sprite, no advance, and B is no longer kerned against A.
        {"undefined character", "ACB", {{0, 9, 20}, {1, 18, 32}, {2, 25, 18}}, 33, 32, 0},
        // U+2019 takes no quad, no room and leaves A as B's kerning partner.
        {"beyond the font", "A\xE2\x80\x99" "B", {{0, 9, 20}, {2, 27, 18}}, 35, 32, 1},
        // Positions count UTF-16 units: the face takes two.
        {"beyond the font, two units", "A\xF0\x9F\x99\x82" "B", {{0, 9, 20}, {3, 27, 18}}, 35, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        CCLabelBMFont* label = CCLabelBMFont::labelWithString(c.text, kFont);
        ASSERT_TRUE(label);
        for (const Placed& p : c.glyphs) {
            CCSprite* sprite = glyph(label, p.position);
            ASSERT_TRUE(sprite) << "position " << p.position;
            EXPECT_FLOAT_EQ(sprite->positionInPixels().x, p.x) << "position " << p.position;
            EXPECT_FLOAT_EQ(sprite->positionInPixels().y, p.y) << "position " << p.position;
        }
        EXPECT_EQ(label->children()->count(), c.glyphs.size());
        EXPECT_FLOAT_EQ(label->contentSizeInPixels().width, c.width);
        EXPECT_FLOAT_EQ(label->contentSizeInPixels().height, c.height);
        EXPECT_EQ(log.lines.size(), c.logLines) << log.all();
    }
}

TEST_F(LabelBMFontGLTest, KerningAmountsComeFromTheFont) {
    CCLabelBMFont* label = CCLabelBMFont::labelWithString("", kFont);
    ASSERT_TRUE(label);
    struct Case { uint32_t first, second; int amount; };
    for (const Case& c : {Case{66, 68, -3}, {65, 66, 2}, {68, 66, 0}, {0xFFFF, 65, 0}})
        EXPECT_EQ(label->kerningAmountForFirst(c.first, c.second), c.amount) << c.first << "," << c.second;
}

// Glyph sprites are reused by position; those beyond the new text stay hidden.
TEST_F(LabelBMFontGLTest, GlyphSpritesAreReused) {
    CCLabelBMFont* label = CCLabelBMFont::labelWithString("", kFont);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->children(), nullptr);
    EXPECT_EQ(label->textureAtlas()->capacity(), 0u);
    label->setString("ABD");
    EXPECT_GE(label->textureAtlas()->capacity(), 3u);
    CCSprite* first = glyph(label, 0);
    label->setCString("D");
    EXPECT_EQ(label->children()->count(), 3u);
    EXPECT_EQ(glyph(label, 0), first);
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(glyph(label, 1)->visible());
    EXPECT_TRUE(CGRectEqualToRect(first->textureRect(), CGRectMake(32, 0, 12, 16)));
    label->setCString(nullptr);
    EXPECT_EQ(label->string(), "");
    EXPECT_FALSE(glyph(label, 0)->visible());
}

TEST_F(LabelBMFontGLTest, LabelsShareTheirFontUntilThePurge) {
    CCLabelBMFont* one = CCLabelBMFont::labelWithString("A", kFont);
    CCLabelBMFont* two = CCLabelBMFont::labelWithString("B", kFont);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->configuration(), two->configuration());
    CCLabelBMFont::purgeCachedData();
    CCLabelBMFont* three = CCLabelBMFont::labelWithString("D", kFont);
    ASSERT_TRUE(three);
    EXPECT_NE(three->configuration(), one->configuration());
    one->setString("BA");  // the first labels keep their own font
    EXPECT_FLOAT_EQ(one->contentSizeInPixels().width, 33);
}

// Fonts that cannot be shown give no label, with one log line each.
TEST_F(LabelBMFontGLTest, UnusableFontsGiveNoLabel) {
    const std::string common = "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1\n";
    struct Case { const char* name; std::string text; const char* logged; };
    const Case cases[] = {
        {"bad_number.fnt", common + "page id=0 file=\"abd.png\"\nchar id=A x=0\n", "bad glyph numbers"},
        {"missing_page.fnt", common + "page id=0 file=\"no-such-page.png\"\n", "no-such-page.png"},
        {"huge_page.fnt", "common lineHeight=32 base=26 scaleW=1048576 scaleH=64 pages=1\n", "larger than the GL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.text);
        platform::LogCapture log;
        EXPECT_EQ(CCLabelBMFont::labelWithString("AB", path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

// Drawn with the anchor at the origin, each glyph shows its own box of the page.
TEST_F(LabelBMFontGLTest, DrawsTheGlyphsOfThePage) {
    CCLabelBMFont* label = CCLabelBMFont::labelWithString("AB\nD", kFont);
    ASSERT_TRUE(label);
    label->setAnchorPoint(ccp(0, 0));
    label->visit();
    canvas_->capture();
    EXPECT_EQ(canvas_->pixel(9, 52), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas_->pixel(27, 50), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(canvas_->pixel(5, 18), (platform::Rgba{0, 0, 255, 255}));
    EXPECT_FALSE(canvas_->lit(40, 18));
    EXPECT_FALSE(canvas_->lit(9, 70));
}

}  // namespace
}  // namespace glimward::test
