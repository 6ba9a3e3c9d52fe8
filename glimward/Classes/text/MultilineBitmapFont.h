#pragma once
// A block of bitmap-font text: markup stripped, broken into lines by the font's width table and
// shown as one engine label per line (its children). Immutable once built.
//
// Markup: "<cX>text</c>" colours text by the letter X (b g l o r y, any other red); "<i>text</i>"
// is removed and changes nothing. A tag without its partner, "<c" without a letter and ">",
// and a colour tag inside an open colour span stay plain text.
// Lines: a line takes characters while its width in font pixels x scale is below twice the width
// given (the width is in pixels); a newline ends a line as a space; a line cut by the width goes
// back to its last space, or breaks inside a word wider than the line. The widths are an estimate:
// a line whose glyphs would reach past the width gives up words until they do not (a single word
// wider than the line stays). U+2019 shows as "'", codes
// from 2048 (beyond the label's font table) as spaces.
#include <cstdint>
#include <string>
#include <string_view>

#include "sprites/CCSprite.h"
#include "FontObject.h"

namespace glimward {

class CCArray;
class CCLabelBMFont;

class MultilineBitmapFont : public CCSprite {
public:
    static constexpr char32_t kRightSingleQuote = 0x2019;
    static constexpr char32_t kFirstUnshownCode = 2048;

    // Autoreleased; width in points; align is every line's anchor point (x: 0 left, 0.5 centre,
    // 1 right).
    static MultilineBitmapFont* fontWithFont(const std::string& fntFile, const std::string& text, float scale,
                                             float width, CGPoint align, int32_t lineSpace);
    bool initWithFont(const std::string& fntFile, const std::string& text, float scale, float width, CGPoint align,
                      int32_t lineSpace);

    // ---- the layout rules, callable without a font or GL ----
    static ccColor3B colorForLetter(char32_t letter);
    // The text without markup; the spans found go into the arrays (ColoredSection, InstantSection).
    static std::u32string readColorInfo(const std::u32string& text, CCArray* colorDescArray,
                                        CCArray* instantDescArray);
    // The next line of `remaining`; width already in pixels (points x content scale).
    static std::u32string stringWithMaxWidth(std::u32string_view remaining, float width, float scale,
                                             const FontObject::Measures& measures);

    // Every line, then itself.
    void setOpacity(uint8_t opacity) override;
    // Draws nothing itself: its lines are its children.
    void draw() override {}

    // The line labels in line order.
    CCArray* objectArray() const { return objectArray_; }
    int32_t textWidth() const { return textWidth_; }
    int32_t textHeight() const { return textHeight_; }
    CGPoint textPos() const { return textPos_; }
    const FontObject::Measures& fontWidths() const { return fontWidths_; }

    ~MultilineBitmapFont() override;

private:
    static CCLabelBMFont* lineLabel(const std::u32string& line, const std::string& fntFile);
    void layOutLine(CCLabelBMFont* label, const std::u32string& line, int lineIndex, int32_t firstPosition, float scale,
                    CGPoint align, int32_t lineSpace, CCArray* colorDescArray);

    FontObject::Measures fontWidths_{};
    CCArray* objectArray_ = nullptr;  // retained
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    CGPoint textPos_;
};

}  // namespace glimward
