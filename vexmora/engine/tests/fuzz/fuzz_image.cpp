// Textures and particle images are decoded from files: any bytes must give an image or false.
#include "CCImage.h"

#include "platform/Log.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogToStderr(false);
    engine::CCImage image;
    if (image.initWithImageData(data, static_cast<int>(size))) {
        if (image.getDataLen() <= 0 || !image.getData() || !image.hasAlpha() ||
            static_cast<unsigned int>(image.getWidth()) * image.getHeight() > engine::CCImage::kMaxPixels) {
            std::abort();
        }
        // Touch the last pixel: the buffer must be as large as the size says.
        volatile unsigned char last = image.getData()[image.getDataLen() - 1];
        (void)last;
    }
    return 0;
}
