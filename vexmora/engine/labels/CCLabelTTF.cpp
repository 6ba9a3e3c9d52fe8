/*
 * Renders the label's text into a texture with the platform's text drawing and shows it as the
 * sprite's texture. setString calls updateTexture only when the text differs from the stored one,
 * so setting the same text again renders nothing.
 */
#include "CCLabelTTF.h"

#include "CCApplication.h"
#include "CCDirector.h"

namespace engine {

CCLabelTTF* CCLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    return create(text, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop, fontName, fontSize);
}

CCLabelTTF* CCLabelTTF::create(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                               CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize) {
    CCLabelTTF* label = new CCLabelTTF();
    if (label->initWithString(text, dimensions, hAlignment, vAlignment, fontName, fontSize)) {
        label->autorelease();
        return label;
    }
    // When initialisation fails, the new label is released rather than autoreleased, and the
    // caller gets NULL.
    label->release();
    return nullptr;
}

bool CCLabelTTF::init() {
    return initWithString("", CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, "Helvetica", 12);
}

bool CCLabelTTF::initWithString(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize) {
    if (!CCSprite::init()) {
        return false;
    }
    // CCSprite::init already draws with the textured, coloured program the label needs.
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    // m_string starts empty, so empty or null text leaves the label with no rendered texture until
    // a different text is set.
    setString(text);
    return true;
}

void CCLabelTTF::setString(const char* text) {
    const std::string value = text ? text : "";
    if (value != m_string) {
        m_string = value;
        updateTexture();
    }
}

void CCLabelTTF::updateTexture() {
    // Font size and box are multiplied by the content scale factor so the texture is drawn in
    // pixels: size 12 at factor 2 renders at 24.
    const float cs = CCDirector::sharedDirector()->getContentScaleFactor();
    CCTexture2D* texture = new CCTexture2D();
    if (m_tDimensions.width == 0 || m_tDimensions.height == 0) {
        texture->initWithString(m_string.c_str(), m_pFontName.c_str(), m_fFontSize * cs);
    } else {
        texture->initWithString(m_string.c_str(), CCSize(m_tDimensions.width * cs, m_tDimensions.height * cs),
                                m_hAlignment, m_vAlignment, m_pFontName.c_str(), m_fFontSize * cs);
    }
    CCApplication* application = CCApplication::sharedApplication();
    const bool pad = application && application->getTargetPlatform() == kTargetIpad;
    // The resolution type depends on the iPad target and on whether the factor is exactly 2: iPad
    // gives 4 or 3, any other platform 2 or 1.
    texture->setResolutionType(pad ? (cs == 2 ? 4 : 3) : (cs == 2 ? 2 : 1));
    setTexture(texture);
    texture->release();
    const CCSize size = texture->getContentSize();
    // The rectangle spans the whole rendered texture, so the sprite's size follows the text.
    setTextureRect(CCRect(0, 0, size.width, size.height));
}

}  // namespace engine
