// Textures and particle images are decoded from files: any bytes must give a picture or false.
#include "platform/ImageDecoder.h"
#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    platform::Image image;
    if (platform::decodeImage(data, size, image)) {
        if (!platform::imageSizeAllowed(static_cast<unsigned long>(image.width), static_cast<unsigned long>(image.height)) ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
            std::abort();
        }
        platform::premultiplyAlpha(image.pixels.data(), image.pixels.size() / 4);
    }
    return 0;
}
