// Multi-line coloured text: lines break at the width, tagged spans take their colours on screen.
#include "CCAutoreleasePool.h"
#include "CCBMFontConfiguration.h"
#include "CCConfiguration.h"
#include "CCFileUtils.h"
#include "CCLabelBMFont.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "Mat4.h"
#include "MultilineBitmapFont.h"
#include "TextArea.h"
#include "ccGLStateCache.h"
#include "platform/Image.h"
#include "platform/OffscreenGL.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Pixel = std::array<int, 4>;
// The side of the square offscreen surface and of the orthographic projection, so one projection
// unit is one pixel.
constexpr int kSize = 128;

class TextAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The offscreen ES2 context must exist before any GL call, and the test stops at the
        // assert if it cannot be created.
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, kSize, kSize);
        ASSERT_TRUE(gl);
        // The pushed pool collects the test's autoreleased objects, and TearDown pops it.
        CCPoolManager::sharedPoolManager()->push();
        // The GL state cache is reset so that no binding cached from an earlier context is taken
        // as current.
        ccGLInvalidateStateCache();
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        // The projection maps 0..kSize on both axes onto the surface, so a node's world position
        // can be read back at the same pixel with glReadPixels.
        mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1024, 1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        matrixStackLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        font = writeBoxFont();
    }
    void TearDown() override {
        // The font file gets the same name in every test of this process, so its parsed
        // configuration is removed here to make the next test parse its own file.
        FNTConfigRemoveCache();
        CCPoolManager::sharedPoolManager()->pop();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        ccGLInvalidateStateCache();
    }
    // White 8 x 8 glyphs a-z and the blank; each advances 10 and has the width entry 8 + 10 = 18.
    static std::string writeBoxFont() {
        // The process id in the name keeps test processes that run at the same time from sharing
        // files.
        const std::string base = std::string(TEST_BINARY_DIR) + "/textarea-" + std::to_string(::getpid());
        platform::Image page;
        page.resize(256, 16);
        // Every byte is 255, so each glyph rectangle is opaque white and a drawn letter shows its
        // tint colour unchanged.
        for (auto& byte : page.pixels) byte = 255;
        EXPECT_TRUE(page.savePng(base + ".png"));
        std::string fnt =
            "info face=\"Box\" size=8\ncommon lineHeight=10 base=8 scaleW=256 scaleH=16 pages=1\n"
            "page id=0 file=\"" +
            base.substr(base.rfind('/') + 1) + ".png\"\n";
        // The blank has no glyph area but advances 10, like the letters.
        fnt += "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=0\n";
        for (char c = 'a'; c <= 'z'; ++c)
            fnt += "char id=" + std::to_string(int(c)) + " x=" + std::to_string((c - 'a') * 8) +
                   " y=0 width=8 height=8 xoffset=1 yoffset=1 xadvance=10 page=0 chnl=0\n";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(base + ".fnt") << fnt;
        return base + ".fnt";
    }
    static Pixel pixel(int x, int y) {
        unsigned char p[4] = {};
        // Reads one RGBA pixel of the current framebuffer, counted from the bottom left.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // The line labels of a text area, top line first.
    static std::vector<CCLabelBMFont*> lineLabels(TextArea* area) {
        std::vector<CCLabelBMFont*> out;
        CCArray* children = area->getLabel()->getChildren();
        // A label with no children yields an empty list.
        for (unsigned int i = 0; children && i < children->count(); ++i)
            out.push_back(static_cast<CCLabelBMFont*>(children->objectAtIndex(i)));
        return out;
    }
    // Screen colour at the centre of letter `index` of a line.
    static Pixel letterPixel(CCLabelBMFont* line, int index) {
        CCNode* letter = line->getChildByTag(index);
        EXPECT_NE(letter, nullptr);
        // The letter's position is converted through the line's transform, so the sample lands on
        // the drawn glyph.
        const CCPoint p = line->convertToWorldSpace(letter->getPosition());
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<platform::OffscreenGL> gl;
    std::string font;
};

TEST_F(TextAreaTest, WrapsAtTheWidthAndColoursTaggedSpans) {
    // width 30: a line ends once its entries reach 60, i.e. after four characters
    TextArea* area = TextArea::create("<cr>aaa</c> <cg>bb</c>b c<cy>cc</c>", 30, 0, CCPoint(0, 0), font.c_str());
    ASSERT_NE(area, nullptr);
    const std::vector<CCLabelBMFont*> lines = lineLabels(area);
    // The spaces stay at the ends of the lines they close: "aaa ", "bbb ", "ccc".
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_STREQ(lines[0]->getString(), "aaa ");
    EXPECT_STREQ(lines[1]->getString(), "bbb ");
    EXPECT_STREQ(lines[2]->getString(), "ccc");
    // Lines are expected 20 apart going down from 0, and the text height of 40 covers the two
    // steps from the first line to the third.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(lines[i]->getPosition().y, -20.0f * i);
    EXPECT_EQ(area->getTextHeight(), 40);
    EXPECT_EQ(area->getTextWidth(), 30);
    // The longest line is four characters advancing 10 each, giving 40.
    EXPECT_FLOAT_EQ(area->getLongestLineWidth(), 40);

    area->setPosition(CCPoint(64, 80));
    // A single visit draws the area at (64, 80), so the pixels read below come from this draw.
    area->visit();
    struct Case {
        int line, letter;
        Pixel colour;
    };
    // Untagged letters are expected to stay white, and each tagged span is expected in its own
    // colour.
    const Pixel red = {255, 90, 90, 255}, green = {64, 227, 72, 255}, yellow = {255, 255, 0, 255},
                white = {255, 255, 255, 255};
    for (const Case& c : {Case{0, 0, red},
                          {0, 2, red},
                          {1, 0, green},
                          {1, 1, green},
                          {1, 2, white},
                          {2, 0, white},
                          {2, 1, yellow},
                          {2, 2, yellow}}) {
        const Pixel p = letterPixel(lines[c.line], c.letter);
        // Only the three colour channels are compared, each within 8 of the expected value.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], c.colour[k], 8) << "line " << c.line << " letter " << c.letter << " channel " << k;
    }
}

TEST_F(TextAreaTest, SpanOverALineBreakColoursBothEnds) {
    TextArea* area = TextArea::create("aa<cb>a bb</c>b", 30, 0, CCPoint(0, 0), font.c_str());
    const std::vector<CCLabelBMFont*> lines = lineLabels(area);
    ASSERT_EQ(lines.size(), 2u);
    auto colour = [&](int line, int letter) {
        return static_cast<CCSprite*>(lines[line]->getChildByTag(letter))->getColor();
    };
    // A blue channel of 255 marks the untinted white letter before the span.
    EXPECT_EQ(colour(0, 1).b, 255) << "before the span";
    EXPECT_EQ(colour(0, 2).r, 74);
    EXPECT_EQ(colour(1, 0).r, 74);
    EXPECT_EQ(colour(1, 1).r, 74);
    EXPECT_EQ(colour(1, 2).r, 255) << "after the span";
}

TEST_F(TextAreaTest, EmptyTextEscapesAndCentredLines) {
    TextArea* empty = TextArea::create("", 100, 0, CCPoint(0, 0), font.c_str());
    ASSERT_EQ(lineLabels(empty).size(), 1u);
    // Empty text still yields one line holding a single blank, and its text height is 0.
    EXPECT_STREQ(lineLabels(empty)[0]->getString(), " ");
    EXPECT_EQ(empty->getTextHeight(), 0);

    // The escaped "\\n" puts a backslash and an n into the string, and the area breaks the line
    // there, giving "ab " and "cd".
    TextArea* two = TextArea::create("ab\\ncd", 100, 0, CCPoint(0.5f, 0.5f), font.c_str());
    const std::vector<CCLabelBMFont*> lines = lineLabels(two);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_STREQ(lines[0]->getString(), "ab ");
    for (CCLabelBMFont* line : lines) {
        // With a centred anchor for the area, each line still keeps anchor (0, 0) and sits on
        // whole-number positions.
        EXPECT_TRUE(line->getAnchorPoint().equals(CCPoint(0, 0)));
        EXPECT_FLOAT_EQ(line->getPosition().x, static_cast<float>(static_cast<int>(line->getPosition().x)));
        EXPECT_FLOAT_EQ(line->getPosition().y, static_cast<float>(static_cast<int>(line->getPosition().y)));
    }
    // For width 100 and a centred anchor, the text position is expected at (50, 20).
    EXPECT_TRUE(two->getTextPosition().equals(CCPoint(50, 20)));

    two->setString("one");
    // setString rebuilds the lines instead of adding to the old ones.
    EXPECT_EQ(lineLabels(two).size(), 1u) << "a new text replaces the old lines";
}

TEST_F(TextAreaTest, MissingFontGivesAnEmptyTextArea) {
    // A missing font file still yields a text area, but one without a label and with a height of
    // 0.
    TextArea* area = TextArea::create("hello", 100, 0, CCPoint(0, 0), "/nonexistent/font.fnt");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getLabel(), nullptr);
    EXPECT_EQ(area->getTextHeight(), 0);
}

}  // namespace
