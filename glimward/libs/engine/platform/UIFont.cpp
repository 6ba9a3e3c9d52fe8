/*
 * Looks fonts up through the shared text renderer, measures strings with it, and copies rendered
 * coverage rows into a caller's one-byte-per-pixel canvas.
 */
#include "platform/UIFont.h"

#include <algorithm>
#include <cstring>

#include "base/ccCreate.h"

namespace glimward {

UIFont* UIFont::fontWithName(const std::string& name, float pointSize) {
    UIFont* font = new UIFont();
    return ccAutoreleased(font, font->initWithName(name, pointSize));
}

bool UIFont::initWithName(const std::string& name, float pointSize) {
    name_ = name;
    font_ = platform::TextRenderer::shared().findFont(name, pointSize);
    // Succeeds only when the lookup yields a font whose own bool test passes.
    return static_cast<bool>(font_);
}

CGSize UIFont::sizeWithString(const std::string& text) const {
    int width = 0, height = 0;
    // A failed measurement gives CGSizeZero rather than a partial size.
    if (!platform::TextRenderer::shared().measure(font_, text, 0, width, height)) return CGSizeZero;
    return CGSize{static_cast<float>(width), static_cast<float>(height)};
}

bool UIFont::drawInRect(const std::string& text, CGSize rect, UITextAlignment alignment, UILineBreakMode,
                        uint8_t* canvas, int canvasWidth, int canvasHeight) const {
    // The rectangle's size is truncated to whole pixels, so 10.9 wide gives 10.
    const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
    if (text.empty() || width <= 0 || height <= 0) return false;
    platform::TextAlign align = platform::TextAlign::Left;
    if (alignment == UITextAlignmentCenter) align = platform::TextAlign::Center;
    else if (alignment == UITextAlignmentRight) align = platform::TextAlign::Right;
    platform::TextBitmap bitmap;
    // Every line-break mode wraps words; text beyond the rectangle is clipped.
    if (!platform::TextRenderer::shared().render(font_, text, width, height, align, platform::TextVerticalAlign::Top,
                                                 bitmap))
        return false;
    // Copies only the overlap of bitmap, rectangle and canvas: a 120x40 bitmap, 100x30 rectangle
    // and 128x32 canvas give 30 rows of 100 bytes, each written at a row stride of canvasWidth;
    // the rest of the canvas is left untouched.
    const int rows = std::min({bitmap.height, height, canvasHeight});
    const int columns = std::min({bitmap.width, width, canvasWidth});
    for (int y = 0; y < rows; ++y)
        std::memcpy(canvas + static_cast<size_t>(y) * canvasWidth, &bitmap.coverage[static_cast<size_t>(y) * bitmap.width],
                    static_cast<size_t>(columns));
    return true;
}

}  // namespace glimward
