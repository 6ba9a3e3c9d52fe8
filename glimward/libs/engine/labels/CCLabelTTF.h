#pragma once
// Text drawn with a font into a texture that a sprite shows; the texture is drawn again whenever
// the string changes. Sizes are stored in pixels (points x the content scale factor), so the text
// is drawn at pixel size and shown at its point size. A font name no installed font carries
// falls back to DejaVu Sans; a name of a font file in the bundle uses that file.
#include <string>

#include "sprites/CCSprite.h"
#include "platform/UIFont.h"

namespace glimward {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    // Dimensions and size in points; autoreleased.
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                       UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize);
    static CCLabelTTF* labelWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                       const std::string& fontName, float fontSize);
    // Sized to fit the text.
    static CCLabelTTF* labelWithString(const std::string& string, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                        UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                        const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize);
    // A label needs its text: a programming error.
    bool init() override;
    // "<CCLabelTTF = ADDRESS | FontSize = N.N>"
    std::string description() const override;

    void setString(const std::string& string) override;
    const std::string& string() const override { return string_; }
    // In pixels.
    CGSize dimensions() const { return dimensions_; }
    float fontSize() const { return fontSize_; }
    const std::string& fontName() const { return fontName_; }

private:
    bool initWithFont(CGSize dimensions, UITextAlignment alignment, UILineBreakMode lineBreakMode,
                      const std::string& fontName, float fontSize);

    CGSize dimensions_;
    UITextAlignment alignment_ = UITextAlignmentLeft;
    std::string fontName_;
    float fontSize_ = 0;
    UILineBreakMode lineBreakMode_ = UILineBreakModeWordWrap;
    std::string string_;
};

}  // namespace glimward
