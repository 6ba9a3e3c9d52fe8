#pragma once
// PNG and JPEG bytes to an RGBA8 picture, for both engines' texture loaders. The kind of picture
// is told by its bytes, never by a file name.
#include "Image.h"
#include "PixelConversion.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// Bytes that a resize leaves unset: a decode writes every byte it keeps, and zeroing them first
// would fault in and clear each page once more.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBuffer = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// A picture decoded straight into a texture's upload layout, rows top first and packed.
struct ConvertedImage {
    PixelBuffer pixels;  // storedRows * width * bytesPerPixel(layout); the capacity may be larger
    int width = 0;
    int height = 0;
    int storedRows = 0;       // the rows kept in `pixels`, from the top
    bool hasAlpha = false;    // when true, the colours were multiplied by alpha
    int lastCoveredRow = -1;  // the lowest row with a pixel that is not fully transparent; -1 when none is
};

// How many rows, from the top, to keep of a picture `height` rows tall whose lowest visible row
// is `lastCoveredRow`; rows past them are never converted or written.
using RowsToKeep = int (*)(int height, int lastCoveredRow);

// As decodeImage, then multiplied by alpha (when the file carries alpha) and converted to `layout`
// in the same pass over each row; the pixels are exactly what decodeImage and convertPixels give.
// Without `keep` every row is kept. A caller decoding several pictures in a row passes the same
// `scratch` each time, so each reuses the memory the last one already faulted in.
bool decodeImageConverted(const void* bytes, std::size_t length, PixelLayout layout, ConvertedImage& out,
                          RowsToKeep keep = nullptr, PixelBuffer* scratch = nullptr);

// Multiplies each colour by its alpha (rounded), as GPU blending of premultiplied textures wants.
void premultiplyAlpha(std::uint8_t* rgba, std::size_t pixelCount);

}  // namespace platform
