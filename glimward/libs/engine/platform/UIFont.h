#pragma once
// A font by name and point size, drawn by the platform's text renderer (FreeType, fontconfig).
// A name no installed font carries falls back to DejaVu Sans. One point is one pixel of the
// bitmap the text is drawn into.
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "platform/TextRenderer.h"

namespace glimward {

// The platform's text alignment and line-break codes.
enum UITextAlignment : int { UITextAlignmentLeft = 0, UITextAlignmentCenter = 1, UITextAlignmentRight = 2 };
enum UILineBreakMode : int {
    UILineBreakModeWordWrap = 0,
    UILineBreakModeCharacterWrap = 1,
    UILineBreakModeClip = 2,
    UILineBreakModeHeadTruncation = 3,
    UILineBreakModeTailTruncation = 4,
    UILineBreakModeMiddleTruncation = 5,
};

class UIFont : public NSObject {
public:
    // Autoreleased; null only when no font at all can be had.
    static UIFont* fontWithName(const std::string& name, float pointSize);
    bool initWithName(const std::string& name, float pointSize);

    const std::string& fontName() const { return name_; }
    float pointSize() const { return font_.size; }
    const platform::Font& font() const { return font_; }

    // The size of a string on one line per "\n", rounded up to whole pixels.
    CGSize sizeWithString(const std::string& text) const;
    // Draws white text into an 8-bit coverage canvas of canvasWidth x canvasHeight (top row first),
    // inside the rectangle (0, 0, width, height) from its top, wrapped to its width and clipped
    // to it. False when nothing could be drawn.
    bool drawInRect(const std::string& text, CGSize rect, UITextAlignment alignment, UILineBreakMode lineBreakMode,
                    uint8_t* canvas, int canvasWidth, int canvasHeight) const;

private:
    std::string name_;
    platform::Font font_;
};

}  // namespace glimward
