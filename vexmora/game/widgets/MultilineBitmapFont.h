#pragma once
// Bitmap-font text broken into lines at a width, one label per line, with the letters of colour
// spans recoloured. Lines are measured with the glyph-width cache, before any label exists.
#include "CCArray.h"
#include "CCSprite.h"

#include <string>

class MultilineBitmapFont : public engine::CCSprite {
public:
    MultilineBitmapFont() = default;
    ~MultilineBitmapFont() override;

    // Autoreleased, or NULL when a line label cannot be made (the font is missing or broken).
    static MultilineBitmapFont* create(const char* fontFile, const char* text, float scale, float width,
                                       const engine::CCPoint& align, int lineSpace);
    bool initWithFont(const char* fontFile, const char* text, float scale, float width, const engine::CCPoint& align,
                      int lineSpace);

    virtual int getTextHeight() { return m_textHeight; }
    virtual int getTextWidth() { return m_textWidth; }
    virtual engine::CCPoint getTextPos() { return m_textPos; }
    virtual float getLongestLineWidth() { return m_longestLineWidth; }
    // Every letter, then the sprite itself; the line labels keep theirs.
    void setOpacity(unsigned char opacity) override;

    // The text without markup; one ColoredSection per span goes to the section list.
    std::string readColorInfo(const std::string& text);
    // The next line from the start of text, measured with this font's width table.
    std::string stringWithMaxWidth(const std::string& text, int maxWidthPixels, float scale);

    // Every letter sprite of every line, in line order.
    engine::CCArray* getLetters() { return m_objectArray; }

private:
    int m_fontWidths[300] = {};
    engine::CCArray* m_colorDescArray = nullptr;
    engine::CCArray* m_objectArray = nullptr;
    int m_textHeight = 0;
    int m_textWidth = 0;
    engine::CCPoint m_textPos;
    float m_longestLineWidth = 0;
};
