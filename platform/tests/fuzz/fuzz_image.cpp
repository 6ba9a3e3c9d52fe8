// Textures and particle images are decoded from files: any bytes must give a picture or false,
// and a PNG must give exactly what libpng alone makes of it, straight and converted for upload.
#include "platform/ImageDecoder.h"
#include "platform/Log.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// libpng's own answer for the bytes, or false when it refuses them (or they are over the size limit).
bool libpngPixels(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, bool& hasAlpha) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (!platform::imageSizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    platform::Image image;
    bool hasAlpha = false;
    const bool decoded = platform::decodeImage(data, size, image, &hasAlpha);
    if (decoded) {
        if (!platform::imageSizeAllowed(static_cast<unsigned long>(image.width), static_cast<unsigned long>(image.height)) ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
            std::abort();
        }
    }
    const auto layout = static_cast<platform::PixelLayout>(size % 6);
    platform::ConvertedImage converted;
    if (platform::decodeImageConverted(data, size, layout, converted) != decoded) std::abort();
    if (decoded) {
        const std::size_t count = image.pixels.size() / 4;
        platform::convertPixels(image.pixels.data(), count, layout, hasAlpha, image.pixels.data());
        image.pixels.resize(count * platform::bytesPerPixel(layout));
        if (converted.width != image.width || converted.height != image.height || converted.hasAlpha != hasAlpha ||
            !std::equal(converted.pixels.begin(), converted.pixels.end(), image.pixels.begin(), image.pixels.end()))
            std::abort();
    }
    // Cut below the art, through a scratch buffer every input shares: the same rows, the rest left out.
    static platform::PixelBuffer scratch;
    platform::ConvertedImage cut;
    const auto artOnly = [](int height, int last) { return last < height ? last + 1 : height; };
    if (platform::decodeImageConverted(data, size, layout, cut, artOnly, &scratch) != decoded) std::abort();
    if (decoded && (cut.storedRows != cut.lastCoveredRow + 1 ||
                    cut.pixels.size() > converted.pixels.size() ||
                    !std::equal(cut.pixels.begin(), cut.pixels.end(), converted.pixels.begin())))
        std::abort();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        std::vector<uint8_t> reference;
        bool referenceAlpha = false;
        const bool accepted = libpngPixels(data, size, reference, referenceAlpha);
        platform::Image straight;
        if (platform::decodeImage(data, size, straight) != accepted) std::abort();
        if (accepted && straight.pixels != reference) std::abort();
    }
    return 0;
}
