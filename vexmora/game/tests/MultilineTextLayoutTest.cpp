// Colour markup, newline escapes and the word wrap of multi-line text, without any label.
#include "MultilineTextLayout.h"

#include "platform/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every printable glyph has entry 20 (advance 10) unless set otherwise.
struct Widths {
    Widths() {
        for (int& w : table) w = 20;
    }
    int table[300];
};

bool sameColor(engine::ccColor3B a, engine::ccColor3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::vector<std::string> lines(const std::string& text, int limit, const Widths& w = Widths()) {
    return MultilineTextLayout::breakLines(text, w.table, limit, 1.0f);
}

TEST(MultilineTextLayout, WrapsAtTheWidth) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        int limit;
        V expected;
    };
    const Case cases[] = {
        {"aaa bbb", 100, V{"aaa bbb"}},
        // the line stops once it has passed the limit, then is cut back after its last space
        {"aaa bbb ccc", 35, V{"aaa ", "bbb ", "ccc"}},
        // a word wider than the limit breaks after the character that passes it
        {"abcdefgh", 35, V{"abcd", "efgh"}},
        // the word that passes the limit at the very end stays on the last line
        {"aa bbb", 55, V{"aa bbb"}},
        {"ab\ncd", 100, V{"ab ", "cd"}},
        {"ab\n\ncd", 100, V{"ab ", " ", "cd"}},
        // a zero width still takes one character per line
        {"abc", 0, V{"a", "b", "c"}},
        // a space only at the line's start is no place to cut
        {" abcdef", 25, V{" ab", "cde", "f"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.limit), c.expected) << c.text;
}

TEST(MultilineTextLayout, BytesAboveAsciiCountZero) {
    Widths w;
    w.table[0xC3] = 1000;  // a table entry a UTF-8 byte must never pick up
    EXPECT_EQ(lines("\xC3\xA9\xC3\xA9\xC3\xA9 ab", 15, w),
              std::vector<std::string>({"\xC3\xA9\xC3\xA9\xC3\xA9 ", "ab"}));
}

TEST(MultilineTextLayout, NewlineEscapeBecomesALineBreak) {
    EXPECT_EQ(MultilineTextLayout::replaceNewlineEscapes("one\\ntwo\\\\n"), "one\ntwo\\\n");
    EXPECT_EQ(lines(MultilineTextLayout::replaceNewlineEscapes("one\\ntwo"), 500),
              std::vector<std::string>({"one ", "two"}));
}

TEST(MultilineTextLayout, MarkupBecomesSpansOfThePlainText) {
    std::vector<ColorSpan> spans;
    const std::string text = MultilineTextLayout::readColorInfo("Rate <cg>Vex</c> to <cl>unlock</c>!<cq>x</c>", spans);
    EXPECT_EQ(text, "Rate Vex to unlock!x");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].start, 5);
    EXPECT_EQ(spans[0].end, 7);
    EXPECT_TRUE(sameColor(spans[0].color, {64, 227, 72}));
    EXPECT_EQ(spans[1].start, 12);
    EXPECT_EQ(spans[1].end, 17);
    EXPECT_TRUE(sameColor(spans[1].color, {96, 171, 239}));
    EXPECT_TRUE(sameColor(spans[2].color, {255, 0, 0})) << "an unknown letter is pure red";
    struct Case {
        char letter;
        engine::ccColor3B color;
    };
    for (const Case& c : {Case{'b', {74, 82, 225}},
                          {'o', {255, 165, 75}},
                          {'r', {255, 90, 90}},
                          {'y', {255, 255, 0}},
                          {'G', {255, 0, 0}}})
        EXPECT_TRUE(sameColor(MultilineTextLayout::colorForLetter(c.letter), c.color)) << c.letter;
}

TEST(MultilineTextLayout, UnclosedSpanEndsWithTheTextAndIsLogged) {
    platform::LogCapture log;
    std::vector<ColorSpan> spans;
    EXPECT_EQ(MultilineTextLayout::readColorInfo("ab<cy>cde", spans), "abcde");
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].start, 2);
    EXPECT_EQ(spans[0].end, 4);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("BAD!"), std::string::npos);

    spans.clear();
    EXPECT_EQ(MultilineTextLayout::readColorInfo("ab<c", spans), "ab");
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(log.lines.size(), 2u);
}

// Colours every line of text the way the label does and returns, per line, the coloured letter indices.
std::vector<std::vector<int>> colouredLetters(const std::string& markup, int limit) {
    std::vector<ColorSpan> spans;
    const std::string text = MultilineTextLayout::readColorInfo(markup, spans);
    std::vector<std::vector<int>> result;
    std::size_t next = 0;
    int cursor = 0, start = 0;
    for (const std::string& line : lines(text, limit)) {
        std::vector<LetterColor> letters;
        MultilineTextLayout::takeLineColors(spans, next, cursor, start, start + static_cast<int>(line.size()), letters);
        std::vector<int> indices;
        for (const LetterColor& l : letters) indices.push_back(l.first);
        result.push_back(indices);
        start += static_cast<int>(line.size());
    }
    return result;
}

TEST(MultilineTextLayout, SpansColourTheirLettersAcrossLineBreaks) {
    using V = std::vector<std::vector<int>>;
    // "aaa bbb ccc" breaks as "aaa ", "bbb ", "ccc"; the span covers "a bb"
    EXPECT_EQ(colouredLetters("aa<cr>a bb</c>b ccc", 35), (V{{2, 3}, {0, 1}, {}}));
    EXPECT_EQ(colouredLetters("<cg>aaa</c> <cy>bbb</c> ccc", 35), (V{{0, 1, 2}, {0, 1, 2}, {}}));
    // the outer span swallows the inner tag's four characters; the inner one waits behind it for ever
    EXPECT_EQ(colouredLetters("<cg>ab<cr>cd</c>efgh</c>", 500), (V{{0, 1, 2, 3, 4, 5, 6, 7}}));
    EXPECT_EQ(colouredLetters("ab<cr></c>cd", 500), (V{{}})) << "an empty span colours nothing";
}

}  // namespace
