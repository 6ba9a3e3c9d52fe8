/*
 * Tests TextArea against a fixture font whose characters all measure the same, which makes every
 * line break and width predictable. `createTextAreaWithString` splits text into CCLabelBMFont
 * lines held in order in `textArea()->objectArray()`. Colour spans written as `<cr>…</c>` or
 * `<cg>…</c>` tint the glyph sprites, which the helpers fetch by line and character index. The
 * tests cover spans across and at line breaks, measured height, width and position, line spacing
 * per font, fade timing, fonts with bad or missing files, and the colours that reach real pixels.
 * TearDown purges the font caches so that each test loads its fonts afresh.
 */
#include <cmath>
#include <string>
#include <vector>

#include "BitmapFontCache.h"
#include "base/CCArray.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "sprites/CCSprite.h"
#include "FontObject.h"
#include "GLCanvas.h"
#include "MultilineBitmapFont.h"
#include "TextArea.h"

namespace glimward::test {
namespace {

// The fixture font: every character a white cell 6 pixels wide that advances 4 (measure 10).
const std::string kMono = std::string(TEST_SOURCE_DIR) + "/fixtures/text/mono.fnt";

class TextAreaTest : public GLCanvasTest {
protected:
    void TearDown() override {
        // Fonts are cached per file, and a second lookup returns the same object, so without the
        // purge one test's font would carry over into the next.
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        CCFileUtils::setBundlePath("");
        GLCanvasTest::TearDown();
    }
    static CCLabelBMFont* line(TextArea* area, uint32_t index) {
        return static_cast<CCLabelBMFont*>(area->textArea()->objectArray()->objectAtIndex(index));
    }
    static ccColor3B glyphColor(TextArea* area, uint32_t lineIndex, int character) {
        // Glyph sprites are tagged by their character's index in the line, spaces included: index
        // 4 of "aaaa " is its space.
        return static_cast<CCSprite*>(line(area, lineIndex)->getChildByTag(character))->color();
    }
    // The exact red the `<cr>` span gives, and the untinted white of the fixture's cells.
    static bool isRed(ccColor3B c) { return c.r == 255 && c.g == 90 && c.b == 90; }
    static bool isWhite(ccColor3B c) { return c.r == 255 && c.g == 255 && c.b == 255; }
};

TEST_F(TextAreaTest, ColourSpansFollowTheirTextAcrossLineBreaks) {
    // Width 30 points: 60 measure units, six characters a line.
    TextArea* area = TextArea::createTextAreaWithString("<cr>aaaa bbbb</c> cc <cr>d</c>e", 30, 0, CGPoint{0, 1}, kMono);
    // "aaaa " takes 50 of the 60 units, and "bbbb" would need 40 more, so the break comes after
    // the space; the tags take no room.
    ASSERT_EQ(area->textArea()->objectArray()->count(), 3u);
    EXPECT_EQ(line(area, 0)->string(), "aaaa ");
    EXPECT_EQ(line(area, 1)->string(), "bbbb ");
    EXPECT_EQ(line(area, 2)->string(), "cc de");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(isRed(glyphColor(area, 0, i))) << "line 0, " << i;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(isRed(glyphColor(area, 1, i))) << "line 1, " << i;
    EXPECT_TRUE(isWhite(glyphColor(area, 1, 4)));
    // A one-character span colours exactly its character.
    for (int i : {0, 1, 2, 4}) EXPECT_TRUE(isWhite(glyphColor(area, 2, i))) << "line 2, " << i;
    EXPECT_TRUE(isRed(glyphColor(area, 2, 3)));

    // Height is (lines − 1) × 20, so three lines give 40; the measure cases below give 0 for one
    // line and −20 for none.
    EXPECT_EQ(area->textHeight(), 40);
    EXPECT_EQ(area->textWidth(), 30);
    EXPECT_EQ(area->textPosition().x, 0);
    // With top-left alignment (0, 1), the text's y is the full height of 40, so the third line
    // sits at −40 below it.
    EXPECT_EQ(area->textPosition().y, 40);
    EXPECT_EQ(line(area, 2)->position().y, -40);

    // This recolouring overrides the span colours too.
    area->colorAllCharactersTo(ccColor3B{0, 0, 255});
    EXPECT_EQ(glyphColor(area, 0, 0).b, 255);
    EXPECT_EQ(glyphColor(area, 0, 0).r, 0);
}

// Each span colours exactly its characters however the lines fall: 'r' red, 'w' white.
TEST_F(TextAreaTest, SpansAtTheEdgesOfLinesColourExactlyTheirCharacters) {
    struct Case {
        const char* text;
        std::vector<std::string> colours;
    };
    // Each string gives one colour per character of a line, including spaces and trailing blanks.
    const Case cases[] = {
        {"a<cr>bc</c>d", {"wrrw"}},                                        // from the first line's second
        {"aaaa b<cr>bbb</c> cc", {"wwwww", "wrrrw", "ww"}},                // from a wrapped line's second
        {"aa<cr>aa b</c>bbb cc", {"wwrrr", "rwwww", "ww"}},                // ending on the next line's first
        {"aaaa <cr>b</c>bbb cc", {"wwwww", "rwwww", "ww"}},                // one character, a line's first
    };
    for (const Case& c : cases) {
        TextArea* area = TextArea::createTextAreaWithString(c.text, 30, 0, CGPoint{0, 1}, kMono);
        ASSERT_EQ(area->textArea()->objectArray()->count(), c.colours.size()) << c.text;
        for (uint32_t l = 0; l < c.colours.size(); ++l) {
            std::string seen;
            for (size_t i = 0; i < c.colours[l].size(); ++i) {
                const ccColor3B colour = glyphColor(area, l, static_cast<int>(i));
                // Any other colour becomes '?', so a mismatch shows exactly which character
                // strayed.
                seen += isRed(colour) ? 'r' : isWhite(colour) ? 'w' : '?';
            }
            EXPECT_EQ(seen, c.colours[l]) << c.text << ", line " << l;
        }
    }
}

TEST_F(TextAreaTest, MeasuresOfEmptyOneLineAndBrokenTexts) {
    struct Case { std::string text; float width; CGPoint align; size_t lines; int height; float x; };
    // Width is cut to whole points (210.7 gives 210), and x is that width times the horizontal
    // alignment: 210 × 0.5 = 105, 100 × 1 = 100, 100 × 0.5 = 50.
    for (const Case& c : {Case{"", 210.7f, {0.5f, 0.5f}, 0, -20, 105},
                          {"Hi", 100, {1, 0}, 1, 0, 100},
                          {"First\\nSecond", 100, {0, 1}, 2, 20, 0},
                          {"First\nSecond", 100, {0.5f, 1}, 2, 20, 50}}) {
        TextArea* area = TextArea::createTextAreaWithString(c.text, c.width, 0, c.align, kMono);
        EXPECT_EQ(area->textArea()->objectArray()->count(), c.lines) << c.text;
        EXPECT_EQ(area->textHeight(), c.height) << c.text;
        EXPECT_EQ(area->textWidth(), static_cast<int>(c.width)) << c.text;
        EXPECT_EQ(area->textPosition().x, c.x) << c.text;
    }
    // Centred both ways, a line is anchored at its corner on whole points.
    TextArea* centred = TextArea::createTextAreaWithString("abc", 100, 0, CGPoint{0.5f, 0.5f}, kMono);
    CCLabelBMFont* label = line(centred, 0);
    EXPECT_EQ(label->anchorPoint().x, 0);
    EXPECT_EQ(label->anchorPoint().y, 0);
    // The label is placed at minus half its size, rounded, so that its glyphs fall on whole
    // points.
    EXPECT_EQ(label->position().x, std::round(-label->contentSize().width / 2));
    EXPECT_EQ(label->position().y, std::round(-label->contentSize().height / 2));
}

TEST_F(TextAreaTest, TheBigFontGetsWiderLineSpacing) {
    // The game bundle's path lets the bare font names below be found.
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    struct Case { const char* font; float space; int height; };
    // Each text has two lines, so its height equals one line space: 30 for the big font and 20 for
    // the chat font.
    for (const Case& c : {Case{"bigFont.fnt", 30, 30}, {"chatFont.fnt", 20, 20}}) {
        TextArea* area = TextArea::createTextAreaWithString("one\\ntwo", 300, 0, CGPoint{0, 1}, c.font);
        EXPECT_EQ(area->lineSpace(), c.space) << c.font;
        EXPECT_EQ(area->textHeight(), c.height) << c.font;
    }
}

TEST_F(TextAreaTest, FadingInFinishesAfterTwiceItsDuration) {
    TextArea* area = TextArea::createTextAreaWithString("fade", 100, 0, CGPoint{0, 1}, kMono);
    area->onEnter();
    area->showAll();
    EXPECT_TRUE(area->fadeInFinished());
    // fadeIn returns the duration it was given.
    EXPECT_FLOAT_EQ(area->fadeIn(0.4f, 0), 0.4f);
    EXPECT_FALSE(area->fadeInFinished());
    EXPECT_EQ(line(area, 0)->opacity(), 0);
    tick(0);
    // After 0.7 s the line is fully opaque, yet the fade only counts as finished once twice the
    // 0.4 s duration, 0.8 s, has passed; seven more frames bring it to about 0.82 s.
    for (int frame = 0; frame < 42; ++frame) tick(1.0f / 60);  // 0.7 s
    EXPECT_EQ(line(area, 0)->opacity(), 255);
    EXPECT_FALSE(area->fadeInFinished());
    for (int frame = 0; frame < 7; ++frame) tick(1.0f / 60);
    EXPECT_TRUE(area->fadeInFinished());

    area->fadeOut(0.5f);
    // Thirty-two frames come to about 0.53 s, just past the 0.5 s fade-out; the check reads a
    // glyph sprite, not the label.
    for (int frame = 0; frame < 32; ++frame) tick(1.0f / 60);
    EXPECT_EQ(static_cast<CCSprite*>(line(area, 0)->getChildByTag(0))->opacity(), 0);
    area->onExit();
}

TEST_F(TextAreaTest, BadFontsMeasureNothingTheyShouldNot) {
    struct Case { std::string font; uint32_t measureOfA, measureOf0; size_t lines; };
    const std::string folder = std::string(TEST_SOURCE_DIR) + "/fixtures/text/";
    // The negatively numbered font still measures 'a' at 10 and wraps into three lines; the
    // missing file measures nothing and leaves one line.
    for (const Case& c : {Case{folder + "negativeId.fnt", 10, 0, 3}, {folder + "missing.fnt", 0, 0, 1}}) {
        FontObject* font = BitmapFontCache::sharedFontCache()->fontWithConfigFile(c.font, 1);
        EXPECT_EQ(font->getFontWidth('a'), c.measureOfA) << c.font;
        EXPECT_EQ(font->getFontWidth(0), c.measureOf0) << c.font;
        // A character code of 300 measures 0 for both fonts.
        EXPECT_EQ(font->getFontWidth(300), 0u);
        // Asking again returns the cached object even for a file that failed to load.
        EXPECT_EQ(BitmapFontCache::sharedFontCache()->fontWithConfigFile(c.font, 1), font);
        // Unmeasured, a text breaks only at its newlines.
        const std::u32string text = U"aaaa bbbb cccc";
        size_t lines = 0;
        // Each call returns the piece of the remaining text that fits one line; the loop counts
        // the pieces until all the characters are used.
        for (size_t used = 0; used < text.size(); ++lines)
            used += MultilineBitmapFont::stringWithMaxWidth(std::u32string_view(text).substr(used), 30, 1,
                                                            font->fontWidths()).size();
        EXPECT_EQ(lines, c.lines) << c.font;
    }
}

TEST_F(TextAreaTest, SpanColoursReachTheScreen) {
    TextArea* area = TextArea::createTextAreaWithString("<cg>a</c>a", 100, 0, CGPoint{0, 0}, kMono);
    // With anchor zero, the first glyph cell starts at x 10 on the canvas.
    area->setPosition(CGPoint{10, 10});
    area->setAnchorPoint(CGPoint{0, 0});
    canvas_->resetState();
    area->visit();
    canvas_->capture();
    // Glyph cells start at x 10 and 14 (advance 4, 6 wide): sample where each is alone.
    const platform::Rgba green = canvas_->pixel(11, 13);
    const platform::Rgba white = canvas_->pixel(18, 13);
    // The green the `<cg>` span gives reaches the framebuffer exactly over the white cell.
    EXPECT_EQ(std::vector<int>({green[0], green[1], green[2]}), std::vector<int>({64, 227, 72}));
    EXPECT_EQ(std::vector<int>({white[0], white[1], white[2]}), std::vector<int>({255, 255, 255}));
    // After hideAll the same pixel is left unlit.
    area->hideAll();
    canvas_->resetState();
    area->visit();
    canvas_->capture();
    EXPECT_FALSE(canvas_->lit(11, 13));
}

}  // namespace
}  // namespace glimward::test
