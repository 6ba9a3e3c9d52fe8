/*
 * Tests `MultilineBitmapFont` text handling: the colour for each markup letter, the removal of
 * colour and instant markup into spans, and line breaking with fixed character measures. One test
 * checks that every bundled level text is fully readable markup, and another that a second
 * `BitmapFontCache` dies. `lines` applies `stringWithMaxWidth` over and over to lay out a whole
 * text, as a caller would, and each test compares the resulting line list.
 */
#include <string>
#include <vector>

#include "BitmapFontCache.h"
#include "CampaignLevels.h"
#include "base/CCArray.h"
#include "ColoredSection.h"
#include "EngineTest.h"
#include "FontObject.h"
#include "MultilineBitmapFont.h"
#include "platform/PlistValue.h"
#include "platform/Utf8.h"

namespace glimward {
namespace {

// Converts the UTF-32 results to UTF-8 so that failures print readable text.
std::string utf8(const std::u32string& text) { return platform::encodeUtf8(text); }

// Every character 10 font pixels wide, as in the fixture font.
FontObject::Measures evenMeasures() {
    FontObject::Measures measures;
    measures.fill(10);
    return measures;
}

// Takes one line at a time from what is left and moves on by that line's length. The returned line
// must therefore keep the length of the text it consumed: a newline or an unknown character comes
// back as one space.
std::vector<std::string> lines(const std::u32string& text, float widthInPixels, float scale = 1) {
    std::vector<std::string> out;
    for (size_t consumed = 0; consumed < text.size();) {
        std::u32string line = MultilineBitmapFont::stringWithMaxWidth(std::u32string_view(text).substr(consumed),
                                                                     widthInPixels, scale, evenMeasures());
        consumed += line.size();
        out.push_back(utf8(line));
    }
    return out;
}

class TextLayoutTest : public test::EngineTest {};

// Unknown letters such as 'q' give pure red, and uppercase 'R' is not 'r', so the lookup is case
// sensitive.
TEST_F(TextLayoutTest, ColourLettersPickTheirColours) {
    struct Case { char32_t letter; int r, g, b; };
    for (const Case& c : {Case{U'b', 74, 82, 225}, {U'g', 64, 227, 72}, {U'l', 96, 171, 239}, {U'o', 255, 165, 75},
                          {U'r', 255, 90, 90}, {U'y', 255, 255, 0}, {U'q', 255, 0, 0}, {U'R', 255, 0, 0}}) {
        const ccColor3B color = MultilineBitmapFont::colorForLetter(c.letter);
        EXPECT_EQ(std::vector<int>({color.r, color.g, color.b}), std::vector<int>({c.r, c.g, c.b}))
            << char(c.letter);
    }
}

// Span positions index the plain text, with both ends inclusive: "Hi" is 0 to 1, and "word" in "a
// word b" is 2 to 5. An unknown colour letter still makes a red span. A colour tag inside another
// is kept as text, so the outer span covers 0 to 5 of "a<cg>b". Any tag without its partner, cut
// short, using a digit, or closed before opening stays verbatim.
TEST_F(TextLayoutTest, MarkupIsRemovedAndItsSpansCountInTheTextWithoutIt) {
    struct Span { int start, end, r; };
    struct Case { std::u32string in; std::u32string plain; std::vector<Span> colors; std::vector<Span> instants; };
    const std::vector<Case> cases{
        {U"<cr>Hi</c> there", U"Hi there", {{0, 1, 255}}, {}},
        {U"<cq>Hi</c> there", U"Hi there", {{0, 1, 255}}, {}},
        {U"<cb>x</c><cg>y</c>", U"xy", {{0, 0, 74}, {1, 1, 64}}, {}},
        {U"a <i>word</i> b", U"a word b", {}, {{2, 5, 0}}},
        {U"<i>a</i><cy>b</c>", U"ab", {{1, 1, 255}}, {{0, 0, 0}}},
        {U"<cr>a<cg>b</c>", U"a<cg>b", {{0, 5, 255}}, {}},  // no nesting: the inner tag is text
        // Malformed markup stays as it was.
        {U"<cr>open", U"<cr>open", {}, {}},
        {U"close</c>", U"close</c>", {}, {}},
        {U"end <c", U"end <c", {}, {}},
        {U"<cr", U"<cr", {}, {}},
        {U"<c1>x</c>", U"<c1>x</c>", {}, {}},
        {U"</i>a<i>", U"</i>a<i>", {}, {}},
    };
    for (const Case& c : cases) {
        CCArray* colors = CCArray::arrayWithCapacity(2);
        CCArray* instants = CCArray::arrayWithCapacity(2);
        EXPECT_EQ(utf8(MultilineBitmapFont::readColorInfo(c.in, colors, instants)), utf8(c.plain)) << utf8(c.in);
        ASSERT_EQ(colors->count(), c.colors.size()) << utf8(c.in);
        for (size_t i = 0; i < c.colors.size(); ++i) {
            auto* span = static_cast<ColoredSection*>(colors->objectAtIndex(uint32_t(i)));
            EXPECT_EQ(std::vector<int>({span->startPos(), span->endPos(), span->col().r}),
                      std::vector<int>({c.colors[i].start, c.colors[i].end, c.colors[i].r}))
                << utf8(c.in);
        }
        ASSERT_EQ(instants->count(), c.instants.size()) << utf8(c.in);
        for (size_t i = 0; i < c.instants.size(); ++i) {
            auto* span = static_cast<InstantSection*>(instants->objectAtIndex(uint32_t(i)));
            EXPECT_EQ(span->startPos(), c.instants[i].start);
            EXPECT_EQ(span->endPos(), c.instants[i].end);
        }
    }
}

// What the levels say is written in markup the text reads: no tag is left to show as text.
TEST_F(TextLayoutTest, EveryLevelTextHoldsOnlyMarkupTheTextReads) {
    int texts = 0;
    for (const std::string& file : test::bundledLevelFiles()) {
        platform::PlistValue level;
        ASSERT_TRUE(platform::Plist::readFile(test::campaignBundle() + "/" + file, level)) << file;
        const platform::PlistValue& container = level.get("textContainer");
        for (size_t i = 0; i < container.size(); ++i) {
            const std::string text = container.at(i).getString("textString");
            CCArray* colors = CCArray::array();
            CCArray* instants = CCArray::array();
            const std::string plain = utf8(MultilineBitmapFont::readColorInfo(platform::decodeUtf8(text), colors, instants));
            EXPECT_EQ(plain.find("<c"), std::string::npos) << file << ": " << text;
            EXPECT_EQ(plain.find("</"), std::string::npos) << file << ": " << text;
            ++texts;
        }
    }
    EXPECT_GT(texts, 0);
}

// The limit in measure units is twice the width. At width 30 that is 60 units, or 6 characters of
// 10. A line ends after its last space that fits, and a single word longer than the limit breaks
// inside it. A curly apostrophe becomes ASCII, and an empty text gives no lines.
TEST_F(TextLayoutTest, LinesBreakAtNewlinesAndAtTheLastSpaceBeforeTwiceTheWidth) {
    struct Case { std::u32string text; float width; std::vector<std::string> lines; };
    const std::vector<Case> cases{
        {U"First\nSecond", 200, {"First ", "Second"}},
        {U"aaaa bbbb", 30, {"aaaa ", "bbbb"}},                 // 6 characters fit in 60
        {U"aaaaa bbb", 30, {"aaaaa ", "bbb"}},                 // the space that ends the line stays
        {U"aa bb cc dd", 40, {"aa bb ", "cc dd"}},
        {U"abcdefghij", 30, {"abcdef", "ghij"}},               // a word wider than a line breaks inside
        {U"it\u2019s", 200, {"it's"}},
        {U"a\U0001F642b\u4E2D", 200, {"a b "}},               // beyond the font table: spaces
        {U"abc", 0, {"a", "b", "c"}},                          // no room at all still moves on
        {U"", 100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width), c.lines) << utf8(c.text);
}

TEST_F(TextLayoutTest, TheLineLimitIsTwiceTheWidthInPixelsAtTheTextScale) {
    // Width 210 points on a scale-2 screen is 420 pixels: 840 measure units, 84 characters.
    const std::u32string word(100, U'x');
    EXPECT_EQ(lines(word, 210 * 2).front().size(), 84u);
    EXPECT_EQ(lines(word, 210).front().size(), 42u);
    // A text scale of 2 doubles each character's width, so the same 420 fits only 42 characters.
    EXPECT_EQ(lines(word, 210 * 2, 2).front().size(), 42u);
}

// The shared cache must exist before the second construction, which has to abort with the
// singleton message. Purging afterwards leaves no shared cache behind for later tests.
TEST_F(TextLayoutTest, ASecondFontCacheIsAProgrammingError) {
    BitmapFontCache::sharedFontCache();
    EXPECT_DEATH(new BitmapFontCache(), "Attempted to allocate a second instance of a singleton.");
    BitmapFontCache::purgeSharedFontCache();
}

}  // namespace
}  // namespace glimward
