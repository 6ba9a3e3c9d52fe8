/*
 * Builds a CCImage's RGBA pixels from one of three sources: encoded bytes through the platform
 * decoder, raw RGBA bytes copied as they are, or text drawn by the platform text renderer. Each
 * path fills a temporary vector and passes it to adopt, which swaps it into the image. The image
 * therefore changes only after a path has fully succeeded.
 */
#include "CCImage.h"

#include "CCFileUtils.h"
#include "platform/TextRenderer.h"

#include <cstring>
#include <new>

namespace engine {

namespace {

// Low nibble of the align code: 2 is right, 3 is centre, and any other value is left. For example,
// kAlignTopRight 0x12 gives Right.
platform::TextAlign horizontalAlign(int align) {
    switch (align & 0x0F) {
    case 2:
        return platform::TextAlign::Right;
    case 3:
        return platform::TextAlign::Center;
    default:
        return platform::TextAlign::Left;
    }
}

// High nibble: 1 is top, 3 is middle, and anything else is bottom. For example, kAlignBottomRight
// 0x22 has 2 and gives Bottom.
platform::TextVerticalAlign verticalAlign(int align) {
    switch ((align >> 4) & 0x0F) {
    case 1:
        return platform::TextVerticalAlign::Top;
    case 3:
        return platform::TextVerticalAlign::Middle;
    default:
        return platform::TextVerticalAlign::Bottom;
    }
}

// A system font by that name first; then a font file of the bundle, named with or without ".ttf".
platform::Font findFont(const char* fontName, float fontSize) {
    // A null fontName becomes an empty name, and then no bundle paths are tried.
    const std::string name = fontName ? fontName : "";
    std::vector<std::string> bundleFiles;
    if (!name.empty()) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        bundleFiles = {files->resolveFullPath(name.c_str()), files->resolveFullPath((name + ".ttf").c_str())};
    }
    return platform::TextRenderer::shared().findFont(name, fontSize, bundleFiles);
}

}  // namespace

void CCImage::adopt(std::vector<unsigned char>& data, int width, int height, bool premultiplied) {
    // Swaps instead of copying, so the caller's vector is left holding the image's previous
    // pixels.
    m_data.swap(data);
    m_nWidth = static_cast<unsigned short>(width);
    m_nHeight = static_cast<unsigned short>(height);
    m_nBitsPerComponent = 8;
    // Every pixel source here gives four bytes per pixel, so alpha is always reported.
    m_bHasAlpha = true;
    m_bPreMulti = premultiplied;
}

bool CCImage::initWithImageData(const void* data, int length, EImageFormat format, int width, int height,
                                int bitsPerComponent) {
    if (!data || length <= 0) {
        return false;
    }
    if (format == kFmtRawData) {
        return initWithRawData(data, length, width, height, bitsPerComponent);
    }
    platform::Image decoded;
    bool hadAlpha = false;
    // The width, height and bitsPerComponent arguments are used only for raw data; decoded images
    // take their size from the decoder.
    if (!platform::decodeImage(data, static_cast<std::size_t>(length), decoded, &hadAlpha)) {
        return false;
    }
    // Only images that had alpha are premultiplied, so the flag passed to adopt matches the
    // pixels. Here size / 4 is the pixel count.
    if (hadAlpha) {
        platform::premultiplyAlpha(decoded.pixels.data(), decoded.pixels.size() / 4);
    }
    adopt(decoded.pixels, decoded.width, decoded.height, hadAlpha);
    return true;
}

bool CCImage::initWithRawData(const void* data, int, int width, int height, int bitsPerComponent) {
    if (!data || width <= 0 || height <= 0 ||
        !platform::imageSizeAllowed(static_cast<unsigned long>(width), static_cast<unsigned long>(height))) {
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::vector<unsigned char> copy;
    try {
        // If the allocation fails, the image is left unchanged and false is returned.
        copy.assign(bytes, bytes + static_cast<std::size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Keeps the image's current premultiplied flag. bitsPerComponent is set after adopt because
    // adopt resets it to 8.
    adopt(copy, width, height, m_bPreMulti);
    m_nBitsPerComponent = bitsPerComponent;
    return true;
}

bool CCImage::initWithString(const char* text, int width, int height, ETextAlign align, const char* fontName,
                             float fontSize) {
    if (!text) {
        return false;
    }
    const platform::Font font = findFont(fontName, fontSize);
    platform::TextBitmap bitmap;
    if (!font || !platform::TextRenderer::shared().render(font, text, width, height, horizontalAlign(align),
                                                           verticalAlign(align), bitmap)) {
        return false;
    }
    // White text, premultiplied: every channel carries the coverage.
    std::vector<unsigned char> pixels;
    try {
        pixels.resize(bitmap.coverage.size() * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
        // A coverage of 128 gives the pixel 128,128,128,128, which is white at half opacity,
        // already premultiplied.
        std::memset(&pixels[i * 4], bitmap.coverage[i], 4);
    }
    adopt(pixels, bitmap.width, bitmap.height, true);
    return true;
}

}  // namespace engine
