/*
 * Tests font lookup and rasterising through TextRenderer: stacked lines, alignment in a box,
 * wrapping, fallback fonts and their log lines, empty input, and opening the font libraries only
 * on first use. render fills a TextBitmap with one coverage byte per pixel, row by row. The helper
 * reduces it to its size plus the topmost row and leftmost column with ink, which the alignment
 * tests compare across renders. A width or height of 0 lets the bitmap take the text's natural
 * size along that axis.
 */
#include "platform/FontLibrary.h"
#include "platform/LogCapture.h"
#include "platform/TextRenderer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TextAlign;
using platform::TextRenderer;
using platform::TextVerticalAlign;

struct Rendered {
    int width = 0, height = 0;
    // -1 means no pixel had any coverage.
    int firstInkRow = -1, firstInkColumn = -1;
};

Rendered render(const std::string& text, int width, int height, TextAlign align,
                TextVerticalAlign verticalAlign = TextVerticalAlign::Top, float size = 20) {
    const platform::Font font = TextRenderer::shared().findFont("DejaVu Sans", size);
    platform::TextBitmap bitmap;
    Rendered out;
    EXPECT_TRUE(TextRenderer::shared().render(font, text, width, height, align, verticalAlign, bitmap)) << text;
    out.width = bitmap.width;
    out.height = bitmap.height;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Row y starts at y * width; y is widened to size_t before multiplying.
            if (bitmap.coverage[static_cast<std::size_t>(y) * out.width + x] == 0) continue;
            if (out.firstInkRow < 0) out.firstInkRow = y;
            // Rows are scanned top down, so the first ink row is set once, but the leftmost column
            // needs a minimum over all rows.
            if (out.firstInkColumn < 0 || x < out.firstInkColumn) out.firstInkColumn = x;
        }
    }
    return out;
}

TEST(TextRenderer, LinesStackAndTheWidestLineSetsTheWidth) {
    const Rendered a = render("A", 0, 0, TextAlign::Center);
    const Rendered bb = render("BB", 0, 0, TextAlign::Center);
    const Rendered both = render("A\nBB", 0, 0, TextAlign::Center);
    EXPECT_GT(bb.width, a.width);
    EXPECT_EQ(both.width, bb.width);
    // Two lines are exactly twice one line's height, so line height depends on the font size, not
    // on the glyphs.
    EXPECT_EQ(both.height, 2 * a.height);
    // A 20-point DejaVu line is about 23 pixels high; "BB" about 27 wide.
    EXPECT_NEAR(a.height, 23, 3);
    EXPECT_NEAR(bb.width, 27, 4);
    int width = 0, height = 0;
    // measure on the same text must report the size render produced.
    ASSERT_TRUE(TextRenderer::shared().measure(TextRenderer::shared().findFont("DejaVu Sans", 20), "A\nBB", 0,
                                               width, height));
    EXPECT_EQ(width, both.width);
    EXPECT_EQ(height, both.height);
}

TEST(TextRenderer, VerticalAlignmentOffsetsInsideTheBox) {
    const int lineHeight = render("Hi", 0, 0, TextAlign::Center).height;
    const Rendered top = render("Hi", 200, 100, TextAlign::Center, TextVerticalAlign::Top);
    const Rendered middle = render("Hi", 200, 100, TextAlign::Center, TextVerticalAlign::Middle);
    const Rendered bottom = render("Hi", 200, 100, TextAlign::Center, TextVerticalAlign::Bottom);
    EXPECT_EQ(top.width, 200);
    EXPECT_EQ(top.height, 100);
    // With line height h in a 100-pixel box, middle moves the ink down by (100 - h) / 2 in integer
    // division and bottom by 100 - h; h = 23 gives 38 and 77.
    EXPECT_EQ(middle.firstInkRow - top.firstInkRow, (100 - lineHeight) / 2);
    EXPECT_EQ(bottom.firstInkRow - top.firstInkRow, 100 - lineHeight);
}

TEST(TextRenderer, HorizontalAlignmentPlacesEachLine) {
    const Rendered natural = render("Hi", 0, 0, TextAlign::Center);
    const Rendered left = render("Hi", 200, 0, TextAlign::Left);
    const Rendered centre = render("Hi", 200, 0, TextAlign::Center);
    const Rendered right = render("Hi", 200, 0, TextAlign::Right);
    EXPECT_EQ(left.width, 200);
    EXPECT_EQ(left.height, natural.height);
    // Offsets are taken from the left-aligned ink, so the glyph's own side bearing cancels out;
    // centre expects half the spare width and right all of it.
    EXPECT_NEAR(centre.firstInkColumn - left.firstInkColumn, (200 - natural.width) / 2.0, 1.5);
    EXPECT_NEAR(right.firstInkColumn - left.firstInkColumn, 200 - natural.width, 1.5);
}

TEST(TextRenderer, WrapsWordsToTheBoxWidth) {
    const Rendered oneLine = render("aaa bbb ccc", 0, 0, TextAlign::Left);
    const Rendered twoWords = render("aaa bbb", 0, 0, TextAlign::Left);
    // One pixel wider than "aaa bbb" fits two words but not three, so "ccc" wraps; the bitmap
    // takes the box width, not the text's.
    const Rendered wrapped = render("aaa bbb ccc", twoWords.width + 1, 0, TextAlign::Left);
    EXPECT_EQ(wrapped.width, twoWords.width + 1);
    EXPECT_EQ(wrapped.height, 2 * oneLine.height);
    // One word wider than 20 pixels has no space to break at, so it must split between letters.
    const Rendered narrow = render("abcdefgh", 20, 0, TextAlign::Left);
    EXPECT_EQ(narrow.width, 20) << "a long word breaks between letters";
    EXPECT_GT(narrow.height, oneLine.height);
}

TEST(TextRenderer, UnknownFontFallsBackToDejaVuSansWithOneLogLine) {
    platform::LogCapture log;
    TextRenderer& text = TextRenderer::shared();
    // The whole test expects a single log line: the unknown name is asked for at two sizes yet
    // logged once, and the file fallback below adds none.
    EXPECT_EQ(text.family(text.findFont("NoSuchFont-Wide", 16)), "DejaVu Sans");
    EXPECT_EQ(text.family(text.findFont("NoSuchFont-Wide", 30)), "DejaVu Sans");
    EXPECT_EQ(text.family(text.findFont("DejaVu Sans Mono", 16)), "DejaVu Sans Mono");
    // A font file stands in for a name no system font carries.
    const platform::Font mono = text.findFont("DejaVu Sans Mono", 16);
    // The part of mono.face before its last '#' is given as the second of two files to try; the
    // first does not exist, so the family must come from the second.
    EXPECT_EQ(text.family(text.findFont("NoSuchFont-File", 16, {"/no/such.ttf", mono.face.substr(0, mono.face.rfind('#'))})),
              "DejaVu Sans Mono");
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_TRUE(log.contains("NoSuchFont-Wide"));
}

TEST(TextRenderer, ThePhoneFontsTheGamesNameAreTheSystemsOwnKindWithoutALogLine) {
    platform::LogCapture log;
    TextRenderer& text = TextRenderer::shared();
    // fontconfig prefers DejaVu for both kinds, and bootstrap installs it.
    for (const char* sans : {"Helvetica", "Arial", "Marker Felt", "helvetica"})
        EXPECT_EQ(text.family(text.findFont(sans, 20)), "DejaVu Sans") << sans;
    // The serif name maps to the serif family; none of these names log, unlike an unknown one.
    EXPECT_EQ(text.family(text.findFont("Georgia", 20)), "DejaVu Serif");
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST(TextRenderer, EmptyTextWithNoBoxDrawsNothing) {
    const platform::Font font = TextRenderer::shared().findFont("DejaVu Sans", 12);
    platform::TextBitmap bitmap;
    // No text and no box gives false; so does a default Font, which counts as no font.
    EXPECT_FALSE(TextRenderer::shared().render(font, "", 0, 0, TextAlign::Left, TextVerticalAlign::Top, bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(platform::Font{}, "x", 0, 0, TextAlign::Left,
                                               TextVerticalAlign::Top, bitmap));
    // A box keeps its width; its height grows to one empty line.
    EXPECT_TRUE(TextRenderer::shared().render(font, "", 8, 4, TextAlign::Left, TextVerticalAlign::Top, bitmap));
    EXPECT_EQ(bitmap.width, 8);
    // A 4-pixel height is less than one line, so it grows while the width stays 8, and every pixel
    // is blank.
    EXPECT_GT(bitmap.height, 4);
    EXPECT_EQ(bitmap.coverage, std::vector<std::uint8_t>(bitmap.coverage.size(), 0));
}

// ctest runs each case in a process of its own, so nothing has loaded the libraries before this one.
TEST(TextRendererLibraries, FreetypeAndFontconfigAreOpenedByTheFirstFontNotAtLaunch) {
    const char* const names[] = {"libfreetype.so.6", "libfontconfig.so.1"};
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is already loaded.
    for (const char* name : names) EXPECT_EQ(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr) << name << " linked in";
    TextRenderer& text = TextRenderer::shared();
    // Getting the shared renderer must not open them; the first findFont does.
    for (const char* name : names) EXPECT_EQ(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr) << name;
    const platform::Font font = text.findFont("DejaVu Sans", 20);
    for (const char* name : names) EXPECT_NE(dlopen(name, RTLD_NOW | RTLD_NOLOAD), nullptr) << name;
    platform::TextBitmap bitmap;
    ASSERT_TRUE(text.render(font, "Play", 0, 0, TextAlign::Left, TextVerticalAlign::Top, bitmap));
    EXPECT_NE(bitmap.coverage, std::vector<std::uint8_t>(bitmap.coverage.size(), 0));
}

TEST(TextRendererLibraries, AMissingLibraryIsOneLogLineAndNoText) {
    struct Case {
        const platform::FontLibrary* (*load)();
        const char* missing;
    };
    // Each loader names one library file that does not exist, so the renderer is built without its
    // font libraries.
    const Case cases[] = {
        {[] { return platform::FontLibrary::open("libfreetype-gone.so.6", "libfontconfig.so.1"); },
         "libfreetype-gone.so.6"},
        {[] { return platform::FontLibrary::open("libfreetype.so.6", "libfontconfig-gone.so.1"); },
         "libfontconfig-gone.so.1"},
    };
    for (const Case& c : cases) {
        platform::LogCapture log;
        TextRenderer text(c.load);
        const platform::Font font = text.findFont("DejaVu Sans", 20);
        // No font is found, not even the fallback for an unknown name, and measure, render and
        // family all fail or return empty.
        EXPECT_FALSE(font) << c.missing;
        EXPECT_FALSE(text.findFont("NoSuchFont-Wide", 20)) << c.missing;
        int width = -1, height = -1;
        EXPECT_FALSE(text.measure(font, "Play", 0, width, height));
        platform::TextBitmap bitmap;
        EXPECT_FALSE(text.render(font, "Play", 100, 20, TextAlign::Left, TextVerticalAlign::Top, bitmap));
        EXPECT_EQ(text.family(font), "");
        // One log line in all, naming the missing file, however many calls fail after it.
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_TRUE(log.contains(c.missing)) << log.all();
    }
}

}  // namespace
