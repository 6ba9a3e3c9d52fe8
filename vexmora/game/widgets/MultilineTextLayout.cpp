/*
 * Static text helpers that hold no state of their own: they parse the markup, replace escapes,
 * break lines by width and colour each line. readColorInfo produces the markup-free text plus its
 * spans. stringWithMaxWidth and breakLines cut that text into lines, and takeLineColors maps the
 * spans onto each line in turn, keeping its place in the span list through the caller's next and
 * cursor.
 */
#include "MultilineTextLayout.h"

#include "CCLog.h"

#include <algorithm>

using engine::ccColor3B;

ccColor3B MultilineTextLayout::colorForLetter(char letter) {
    // The letter after "<c" picks one of six fixed colours.
    switch (letter) {
        case 'b': return {74, 82, 225};
        case 'g': return {64, 227, 72};
        case 'l': return {96, 171, 239};
        case 'o': return {255, 165, 75};
        case 'r': return {255, 90, 90};
        case 'y': return {255, 255, 0};
        default: return {255, 0, 0};
    }
}

std::string MultilineTextLayout::replaceNewlineEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is not followed by n, including one at the very end, is copied
        // unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string MultilineTextLayout::readColorInfo(std::string text, std::vector<ColorSpan>& spans) {
    std::size_t open;
    while ((open = text.find("<c")) != std::string::npos) {
        // A tag that reaches the end of the text has no colour letter, so the tail from the tag
        // onwards is dropped.
        if (open + 2 >= text.size()) {
            engine::CCLog("TextArea: BAD! colour tag without a colour letter at the end of \"%s\"", text.c_str());
            text.erase(open);
            break;
        }
        const ccColor3B color = colorForLetter(text[open + 2]);
        // Assumes a four-character opening tag such as "<cr>". Example: "a<cr>bc</c>d" becomes
        // "abcd", with the 'r' colour over positions 1 to 2.
        text.erase(open, 4);
        const std::size_t close = text.find("</c>");
        int end;
        if (close == std::string::npos) {
            engine::CCLog("TextArea: BAD! colour span at %d is never closed; it ends with the text",
                          static_cast<int>(open));
            // An unclosed span runs to the last character of the text as it stands now.
            end = static_cast<int>(text.size()) - 1;
        } else {
            text.erase(close, 4);
            // The end is inclusive, so an empty "<cr></c>" gives an end one before its start, and
            // takeLineColors skips such spans.
            end = static_cast<int>(close) - 1;
        }
        spans.push_back(ColorSpan{color, static_cast<int>(open), end});
    }
    return text;
}

std::string MultilineTextLayout::stringWithMaxWidth(const std::string& text, const int* fontWidths, int maxWidthPixels,
                                                    float scale) {
    std::string line;
    int width = 0;
    std::size_t i = 0;
    bool reachedLimit = false;
    while (i < text.size()) {
        // Even a zero limit lets one character through, so every line makes progress.
        if (!line.empty() && width >= 2 * maxWidthPixels) {
            reachedLimit = true;
            break;
        }
        // Bytes of multi-byte characters have no entry of their own.
        const unsigned char code = static_cast<unsigned char>(text[i]);
        const int glyph = code < 128 ? fontWidths[code] : 0;
        // The running width is truncated to a whole number after each glyph.
        width = static_cast<int>(static_cast<float>(width) + static_cast<float>(glyph) * scale);
        // A newline ends the line at once, with no word cut-back, and becomes a space so the
        // line's length still equals the characters consumed.
        if (text[i] == '\n') {
            line += ' ';
            return line;
        }
        line += text[i];
        ++i;
    }
    // With a limit of 50, scale 1 and glyphs 20 wide, "aa bbbbb" stops after "aa bb" at width 100;
    // cutting after the last space leaves "aa ". With no space, or a space only at index 0, the
    // line is kept as it is, so a single long word is split.
    if (reachedLimit) {
        const std::size_t space = line.rfind(' ');
        if (space != std::string::npos && space >= 1) {
            line.erase(space + 1);
        }
    }
    return line;
}

std::vector<std::string> MultilineTextLayout::breakLines(std::string text, const int* fontWidths, int maxWidthPixels,
                                                         float scale) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Each call takes at least one character, so the loop always ends.
        lines.push_back(stringWithMaxWidth(text, fontWidths, maxWidthPixels, scale));
        text.erase(0, lines.back().size());
    }
    return lines;
}

void MultilineTextLayout::takeLineColors(const std::vector<ColorSpan>& spans, std::size_t& next, int& cursor,
                                         int lineStart, int lineEnd, std::vector<LetterColor>& letters) {
    while (next < spans.size()) {
        const ColorSpan& span = spans[next];
        // Empty spans, whose end lies before their start, are skipped.
        if (span.end < span.start) {
            ++next;
            continue;
        }
        // A span that starts beyond this line stays at next for a later line.
        if (span.start >= lineEnd) {
            return;
        }
        // cursor keeps letters already covered by an earlier, finished span from being coloured
        // again by a later, overlapping span.
        const int from = std::max({span.start, cursor, lineStart});
        const int to = std::min(span.end, lineEnd - 1);
        for (int position = from; position <= to; ++position) {
            letters.emplace_back(position - lineStart, span.color);
        }
        // For a line covering [10,20) and a span from 12 to 25, letters 2..9 are coloured here.
        // The next line, [20,30), then gets letters 0..5, and only then does next advance.
        if (span.end >= lineEnd) {
            return;  // carries on at the start of the next line
        }
        cursor = std::max(cursor, span.end + 1);
        ++next;
    }
}
