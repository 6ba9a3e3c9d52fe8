#pragma once
// Text drawn with a bitmap font: a batch node over the font's page texture whose children are one
// sprite per character (tag = index of the character, line feeds included). Optional wrapping at a
// width and per-line centre or right alignment. A text longer than kMaxTextLength bytes is cut at
// a character boundary, with a log line.
#include "CCBMFontConfiguration.h"
#include "CCLabelProtocol.h"
#include "CCProtocols.h"
#include "CCSpriteBatchNode.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum { kCCLabelAutomaticWidth = -1 };

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    static constexpr std::size_t kMaxTextLength = 8192;

    CCLabelBMFont() = default;
    ~CCLabelBMFont() override;

    // Autoreleased, or NULL (with a log line) when the font or its page image cannot be loaded.
    // width <= 0 wraps nothing; alignment 0 left, 1 centre, 2 right.
    static CCLabelBMFont* create(const char* text, const char* fntFile, float width = kCCLabelAutomaticWidth,
                                 int alignment = 0, const CCPoint& imageOffset = CCPointZero);
    bool initWithString(const char* text, const char* fntFile, float width, int alignment,
                        const CCPoint& imageOffset);
    // Empties the shared font configuration cache.
    static void purgeCachedData();

    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    const ccColor3B& getColor() override { return m_tColor; }
    void setColor(const ccColor3B& color) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool value) override;

    void setString(const char* text) override { setString(text, false); }
    virtual void setString(const char* text, bool fromUpdate);
    virtual void updateString(bool fromUpdate);
    // The text last set, never the wrapped one.
    const char* getString() override { return m_sInitialString.c_str(); }
    virtual void setCString(const char* text) { setString(text); }
    virtual void updateLabel();
    virtual void setAlignment(int alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    virtual void setScale(float scale);
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const CCPoint& point) override;

    void createFontChars();

    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    const std::u16string& getLaidOutString() const { return m_sString; }
    const char* getFntFile() const { return m_sFntFile.c_str(); }

    // The 16-bit code units of UTF-8 text; malformed sequences give 0xFFFF, never a read past the end.
    static std::u16string utf8ToUtf16(const char* text);

private:
    void wrapString();
    void alignLines();
    // The sprite of the character at index, while it is still this label's child; else NULL.
    CCSprite* glyphAt(std::size_t index) const;

    unsigned char m_cOpacity = 0;
    ccColor3B m_tColor = {255, 255, 255};
    bool m_bIsOpacityModifyRGB = false;
    std::u16string m_sString;
    std::string m_sFntFile;
    std::string m_sInitialString;
    int m_pAlignment = 0;
    float m_fWidth = kCCLabelAutomaticWidth;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    bool m_bLineBreakWithoutSpace = false;
    CCPoint m_tImageOffset;
    bool m_bMissingGlyphLogged = false;
    // Retained; the index is the character's, so no child list is searched per character.
    std::vector<CCSprite*> m_glyphs;
};

}  // namespace engine
