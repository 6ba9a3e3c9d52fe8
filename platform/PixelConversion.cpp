/*
 * Converts a run of RGBA8 pixels into one packed layout, optionally multiplying colours by alpha
 * in the same pass. convertPixels chooses the premultiplied or plain instance of convert, which
 * switches on the layout and runs a loop written for that layout alone. Loops with __restrict
 * pointers must not see overlapping input and output. Same-buffer calls therefore go to
 * premultiplyInPlace for RGBA8888, or through convertPixels' stack strip for every other layout.
 */
#include "PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// c * a / 255 rounded to nearest, without a division: exact for every pair of bytes.
inline unsigned int scaleByAlpha(unsigned int c, unsigned int a) {
    // Example: c = 200, a = 100 gives t = 20128 and t >> 8 = 78, then (20128 + 78) >> 8 = 78,
    // matching 20000 / 255 = 78.4 rounded.
    const unsigned int t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Shared loop for the 16-bit layouts: it reads four bytes, premultiplies when asked and stores the
// pack result cast to Out. Premultiply is a template constant, so the branch vanishes from each
// instance.
template <bool Premultiply, typename Pack, typename Out>
void convertLoop(const std::uint8_t* __restrict rgba, std::size_t count, Out* __restrict out, Pack pack) {
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned int a = rgba[i * 4 + 3];
        unsigned int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        if (Premultiply) {
            r = scaleByAlpha(r, a);
            g = scaleByAlpha(g, a);
            b = scaleByAlpha(b, a);
        }
        out[i] = static_cast<Out>(pack(r, g, b, a));
    }
}

// Alpha is copied unchanged. Input and output must be separate buffers because of __restrict, and
// convert checks this before calling.
template <bool Premultiply>
void convertRgba8888(const std::uint8_t* __restrict rgba, std::size_t count, std::uint8_t* __restrict out) {
    for (std::size_t i = 0; i < count * 4; i += 4) {
        const unsigned int a = rgba[i + 3];
        const unsigned int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        out[i] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(r, a) : r);
        out[i + 1] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(g, a) : g);
        out[i + 2] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(b, a) : b);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
}

// One pointer for reading and writing, so the compiler sees each pixel read just before it is written.
void premultiplyInPlace(std::uint8_t* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count * 4; i += 4) {
        const unsigned int a = rgba[i + 3];
        rgba[i] = static_cast<std::uint8_t>(scaleByAlpha(rgba[i], a));
        rgba[i + 1] = static_cast<std::uint8_t>(scaleByAlpha(rgba[i + 1], a));
        rgba[i + 2] = static_cast<std::uint8_t>(scaleByAlpha(rgba[i + 2], a));
    }
}

// Alpha is read only to premultiply and is then dropped, so each pixel shrinks from four bytes to
// three.
template <bool Premultiply>
void convertRgb888(const std::uint8_t* __restrict rgba, std::size_t count, std::uint8_t* __restrict out) {
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned int a = rgba[i * 4 + 3];
        const unsigned int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        out[i * 3] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(r, a) : r);
        out[i * 3 + 1] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(g, a) : g);
        out[i * 3 + 2] = static_cast<std::uint8_t>(Premultiply ? scaleByAlpha(b, a) : b);
    }
}

template <bool Premultiply>
void convert(const std::uint8_t* rgba, std::size_t count, PixelLayout layout, std::uint8_t* out) {
    auto* out16 = reinterpret_cast<std::uint16_t*>(out);
    switch (layout) {
    case PixelLayout::RGBA8888:
        // Same buffer: an unpremultiplied RGBA8888 conversion is the identity, so nothing is
        // written.
        if (out != rgba)
            convertRgba8888<Premultiply>(rgba, count, out);
        else if (Premultiply)
            premultiplyInPlace(out, count);
        break;
    case PixelLayout::RGB888:
        convertRgb888<Premultiply>(rgba, count, out);
        break;
    case PixelLayout::RGB565:
        // Example: white (255, 255, 255) packs to 31 << 11 | 63 << 5 | 31 = 0xFFFF.
        convertLoop<Premultiply>(rgba, count, out16, [](unsigned int r, unsigned int g, unsigned int b, unsigned int) {
            return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        });
        break;
    case PixelLayout::RGBA4444:
        convertLoop<Premultiply>(rgba, count, out16, [](unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
            return ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4);
        });
        break;
    case PixelLayout::RGB5A1:
        // One alpha bit: a >> 7 is 1 for alpha 128 and above, 0 below.
        convertLoop<Premultiply>(rgba, count, out16, [](unsigned int r, unsigned int g, unsigned int b, unsigned int a) {
            return ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7);
        });
        break;
    // Only alpha is kept, so premultiplying has no effect on this layout.
    case PixelLayout::A8:
        for (std::size_t i = 0; i < count; ++i) out[i] = rgba[i * 4 + 3];
        break;
    }
}

}  // namespace

std::size_t bytesPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::RGBA8888: return 4;
    case PixelLayout::RGB888: return 3;
    case PixelLayout::A8: return 1;
    // RGB565, RGBA4444 and RGB5A1 all pack into 16 bits.
    default: return 2;
    }
}

void convertPixels(const std::uint8_t* rgba, std::size_t count, PixelLayout layout, bool premultiply,
                   std::uint8_t* out) {
    const auto run = premultiply ? convert<true> : convert<false>;
    // Separate buffers, or RGBA8888 in place, which convert handles itself without the strip.
    if (out != rgba || layout == PixelLayout::RGBA8888) {
        run(rgba, count, layout, out);
        return;
    }
    // In place, a strip at a time through a small buffer: a strip's output never reaches past its
    // own input, so no pixel is overwritten before it is read, and the loops keep their vector form.
    constexpr std::size_t kStrip = 1024;
    alignas(16) std::uint8_t strip[kStrip * 4];
    const std::size_t size = bytesPerPixel(layout);
    // Example: 2500 pixels to RGB565 run as strips of 1024, 1024 and 452; the last reads from byte
    // 8192 and writes bytes 4096 to 4999.
    for (std::size_t first = 0; first < count; first += kStrip) {
        const std::size_t n = std::min(kStrip, count - first);
        run(rgba + first * 4, n, layout, strip);
        std::memmove(out + first * size, strip, n * size);
    }
}

}  // namespace platform
