/*
 * Builds UIImages from a file, from bytes or from an existing picture; decoded pixels are moved
 * into the image's CGImage, while a given picture is validated and copied.
 */
#include "platform/UIImage.h"

#include "base/ccCreate.h"
#include "platform/ImageDecoder.h"

namespace glimward {

namespace {

// Swaps the decoded pixels in instead of copying them and always returns true, so it can close an
// && chain after a successful decode.
bool adopt(platform::Image& decoded, bool hasAlpha, CGImage& out) {
    out.width = decoded.width;
    out.height = decoded.height;
    out.pixels.swap(decoded.pixels);
    out.hasAlpha = hasAlpha;
    out.isMask = false;
    out.bitsPerComponent = 8;
    return true;
}

}  // namespace

UIImage* UIImage::imageWithContentsOfFile(const std::string& path) {
    UIImage* image = new UIImage();
    return ccAutoreleased(image, image->initWithContentsOfFile(path));
}

UIImage* UIImage::imageWithData(const void* bytes, size_t length) {
    UIImage* image = new UIImage();
    return ccAutoreleased(image, image->initWithData(bytes, length));
}

UIImage* UIImage::imageWithCGImage(CGImageRef picture) {
    UIImage* image = new UIImage();
    return ccAutoreleased(image, image->initWithCGImage(picture));
}

bool UIImage::initWithContentsOfFile(const std::string& path) {
    platform::Image decoded;
    bool hasAlpha = false;
    return platform::decodeImageFile(path, decoded, &hasAlpha) && adopt(decoded, hasAlpha, image_);
}

bool UIImage::initWithData(const void* bytes, size_t length) {
    platform::Image decoded;
    bool hasAlpha = false;
    return platform::decodeImage(bytes, length, decoded, &hasAlpha) && adopt(decoded, hasAlpha, image_);
}

bool UIImage::initWithCGImage(CGImageRef picture) {
    // Only RGBA8 pictures pass: a 2x3 picture needs exactly 24 pixel bytes.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->pixels.size() != static_cast<size_t>(picture->width) * picture->height * 4)
        return false;
    // The whole struct is copied, flags included, so later changes to the caller's picture do not
    // reach this image.
    image_ = *picture;
    return true;
}

}  // namespace glimward
