#pragma once
// The platform's image classes as the texture code sees them: a decoded picture (CGImage) and
// the object that carries one (UIImage). Pictures are decoded by the platform layer from PNG or
// JPEG bytes; the kind is told by the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "base/NSObject.h"

namespace glimward {

// RGBA8, top row first, colours not multiplied by alpha.
struct CGImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // The file carried an alpha channel; an opaque picture's alpha bytes are 255.
    bool hasAlpha = false;
    // A mask has no colour space: only its alpha counts.
    bool isMask = false;
    int bitsPerComponent = 8;
};
using CGImageRef = const CGImage*;

class UIImage : public NSObject {
public:
    // Autoreleased; null (one log line) when the file cannot be read or decoded.
    static UIImage* imageWithContentsOfFile(const std::string& path);
    static UIImage* imageWithData(const void* bytes, size_t length);
    // A copy of the picture; null for a missing picture.
    static UIImage* imageWithCGImage(CGImageRef image);

    bool initWithContentsOfFile(const std::string& path);
    bool initWithData(const void* bytes, size_t length);
    bool initWithCGImage(CGImageRef image);

    // Null when the image holds no picture.
    CGImageRef CGImage() const { return image_.width > 0 ? &image_ : nullptr; }

private:
    ::glimward::CGImage image_;
};

}  // namespace glimward
