/*
 * Renders text into a texture that the sprite shows. initWithFont stores the dimensions and font
 * size scaled by the content scale factor. Each setString builds a new texture from the stored
 * settings and swaps it in. When both dimensions are zero, the texture fits the text; otherwise it
 * gets the stored box, alignment and line break mode. The shorter forms default to word wrap, and
 * the shortest also to zero dimensions with left alignment.
 */
#include "labels/CCLabelTTF.h"

#include <cinttypes>
#include <cstdio>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                        UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize) {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->initWithString(string, dimensions, alignment, lineBreakMode, fontName, fontSize));
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                        const std::string& fontName, float fontSize) {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->initWithString(string, dimensions, alignment, fontName, fontSize));
}

CCLabelTTF* CCLabelTTF::labelWithString(const std::string& string, const std::string& fontName, float fontSize) {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->initWithString(string, fontName, fontSize));
}

bool CCLabelTTF::init() {
    // With assertions off, this still refuses by returning false.
    NSAssert(false, "CCLabelTTF: Init not supported. Use initWithString");
    return false;
}

bool CCLabelTTF::initWithFont(CGSize dimensions, UITextAlignment alignment, UILineBreakMode lineBreakMode,
                              const std::string& fontName, float fontSize) {
    if (!CCSprite::init()) return false;
    // For example, a factor of 2 turns a 100x40 box into 200x80 pixels and size 12 into 24.
    const float factor = __ccContentScaleFactor;
    dimensions_ = CGSize{dimensions.width * factor, dimensions.height * factor};
    alignment_ = alignment;
    lineBreakMode_ = lineBreakMode;
    fontName_ = fontName;
    fontSize_ = fontSize * factor;
    return true;
}

bool CCLabelTTF::initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize) {
    // Must come first, because setString reads the font settings it stores.
    if (!initWithFont(dimensions, alignment, lineBreakMode, fontName, fontSize)) return false;
    setString(string);
    return true;
}

bool CCLabelTTF::initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                const std::string& fontName, float fontSize) {
    return initWithString(string, dimensions, alignment, UILineBreakModeWordWrap, fontName, fontSize);
}

bool CCLabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize) {
    return initWithString(string, CGSizeZero, UITextAlignmentLeft, UILineBreakModeWordWrap, fontName, fontSize);
}

std::string CCLabelTTF::description() const {
    // snprintf cuts a result longer than the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "<%s = %08" PRIXPTR " | FontSize = %.1f>", className().c_str(),
                  reinterpret_cast<std::uintptr_t>(this), fontSize_);
    return text;
}

void CCLabelTTF::setString(const std::string& string) {
    string_ = string;
    // An empty text is common (counters before their first value) and has nothing to render.
    auto* texture = string_.empty() ? nullptr : new CCTexture2D();
    // Only when both sides are zero does the texture fit the text. A width of 200 with a height of
    // 0 still takes the boxed form.
    const bool made = texture && (dimensions_.width == 0 && dimensions_.height == 0
                                      ? texture->initWithString(string_, fontName_, fontSize_)
                                      : texture->initWithString(string_, dimensions_, alignment_, lineBreakMode_,
                                                                fontName_, fontSize_));
    // A texture that fails to render is dropped, and the label ends with no texture, as for empty
    // text.
    if (texture && !made) {
        texture->release();
        texture = nullptr;
    }
    setTexture(texture);
    // The reference from new is given up once the sprite has been handed the texture.
    if (texture) texture->release();
    CGRect rect = CGRectZero;
    if (texture) rect.size = texture->contentSize();
    // With no texture, the rect is zero and nothing shows. Otherwise it covers the texture's whole
    // content size.
    setTextureRect(rect);
}

}  // namespace glimward
