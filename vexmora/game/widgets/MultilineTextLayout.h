#pragma once
// The text side of multi-line coloured text: colour markup, the newline escape and the word wrap,
// measured with the glyph-width table of a FontObject. No label is built here.
#include "CCProtocols.h"

#include <string>
#include <utility>
#include <vector>

struct ColorSpan {
    engine::ccColor3B color;
    int start;  // inclusive positions in the markup-free text
    int end;
};

// Letter index within a line and the colour it takes.
using LetterColor = std::pair<int, engine::ccColor3B>;

class MultilineTextLayout {
public:
    // The colour of the letter after "<c"; unknown letters are pure red.
    static engine::ccColor3B colorForLetter(char letter);

    // Every backslash-n pair becomes one newline character.
    static std::string replaceNewlineEscapes(const std::string& text);

    // Removes the markup and records one span per "<c?>" ... "</c>"; an unclosed span runs to the
    // end of the text and is logged.
    static std::string readColorInfo(std::string text, std::vector<ColorSpan>& spans);

    // The next line taken from the start of text. Widths are the 300 glyph entries (about twice each
    // advance, hence the doubled limit); a line always takes at least one character.
    static std::string stringWithMaxWidth(const std::string& text, const int* fontWidths, int maxWidthPixels,
                                          float scale);

    // Every line of text, in order.
    static std::vector<std::string> breakLines(std::string text, const int* fontWidths, int maxWidthPixels,
                                               float scale);

    // The letters of the line covering positions [lineStart, lineEnd) that spans colour. Spans are
    // taken in order from `next`; a span still open at the line's end carries on to the next line.
    // `cursor` is the first position not yet claimed by a finished span.
    static void takeLineColors(const std::vector<ColorSpan>& spans, std::size_t& next, int& cursor, int lineStart,
                               int lineEnd, std::vector<LetterColor>& letters);
};
