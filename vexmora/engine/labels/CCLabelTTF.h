#pragma once
// Text in a system font (or a font file of the bundle), rendered whole into a texture and shown as
// a sprite. Renders again only when the text changes.
#include "CCLabelProtocol.h"
#include "CCSprite.h"
#include "CCTexture2D.h"

#include <string>

namespace engine {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF() = default;
    ~CCLabelTTF() override = default;

    // Centred horizontally, top-aligned, sized to the text.
    static CCLabelTTF* create(const char* text, const char* fontName, float fontSize);
    // A zero width or height of dimensions sizes the box to the text.
    static CCLabelTTF* create(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                              CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize);

    bool init() override;
    bool initWithString(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                        CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize);

    void setString(const char* text) override;
    const char* getString() override { return m_string.c_str(); }

    const CCSize& getDimensions() const { return m_tDimensions; }
    const std::string& getFontName() const { return m_pFontName; }
    float getFontSize() const { return m_fFontSize; }
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }

private:
    void updateTexture();

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0;
    std::string m_string;
};

}  // namespace engine
