#pragma once
// PNG and JPEG bytes to an RGBA8 picture, for both engines' texture loaders. The kind of picture
// is told by its bytes, never by a file name.
#include "Image.h"
#include "PixelConversion.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Pictures (and text bitmaps) above this many pixels are refused: 64 MiB of RGBA.
constexpr unsigned long kMaxImagePixels = 4096ul * 4096ul;

// Both sides at least 1, neither above 65535, and no more than kMaxImagePixels in all.
bool imageSizeAllowed(unsigned long width, unsigned long height);

// Straight (not premultiplied) RGBA8, top row first. hasAlpha tells whether the file carried an
// alpha channel; an opaque picture's alpha bytes are 255. A damaged, unknown or oversized
// picture returns false with one log line and leaves out as it was.
bool decodeImage(const void* bytes, std::size_t length, Image& out, bool* hasAlpha = nullptr);
// The same for a whole file; an unreadable file is one log line too.
bool decodeImageFile(const std::string& path, Image& out, bool* hasAlpha = nullptr);

// A picture decoded straight into a texture's upload layout, rows top first and packed.
struct ConvertedImage {
    std::vector<std::uint8_t> pixels;  // width * height * bytesPerPixel(layout); the capacity may be larger
    int width = 0;
    int height = 0;
    bool hasAlpha = false;   // when true, the colours were multiplied by alpha
    int lastCoveredRow = -1;  // the lowest row with a pixel that is not fully transparent; -1 when none is
};

// As decodeImage, then multiplied by alpha (when the file carries alpha) and converted to `layout`
// in the same pass over each row; the pixels are exactly what decodeImage and convertPixels give.
bool decodeImageConverted(const void* bytes, std::size_t length, PixelLayout layout, ConvertedImage& out);

// Multiplies each colour by its alpha (rounded), as GPU blending of premultiplied textures wants.
void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount);

}  // namespace platform
