/*
 * Turns an Image into an uncompressed PVR texture and wraps it in a zlib-compressed CCZ container
 * on disk. writePvrCcz checks the sides and, for RGB565, that every pixel is opaque, then passes
 * encodePvr's bytes through encodeCcz and writes the result. encodePvr takes the header type, bit
 * depth and channel masks from layoutOf, and either copies four bytes per pixel or packs each
 * pixel into 16 bits through narrow, optionally with the ordered-dither threshold from
 * ditherThreshold.
 */
#include "tools/bundlegen/PvrFile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bundlegen {

namespace {

constexpr uint32_t kPvrTag = 0x21525650;  // "PVR!"

// Least significant byte first, the order of the PVR header's fields.
void putLittle(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Most significant byte first, for the CCZ header; `bytes` sets the field width, 2 or 4 here.
void putBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// Zero and negatives are refused; v & (v - 1) clears the lowest set bit, so it is 0 only when
// exactly one bit was set.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Clamps to [0, 1] first, so out-of-range floats saturate; 0.5 becomes lround(127.5) = 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Bayer thresholds in (0, 1): 0 and full stay exact, and one threshold for all of a pixel's channels
// keeps premultiplied colour at or under its alpha.
float ditherThreshold(int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (float(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
}

// A byte to `bits` bits: rounded down after adding the threshold when dithering, otherwise the top bits.
uint32_t narrow(uint8_t byte, int bits, float threshold, bool dither) {
    if (!dither) return uint32_t(byte >> (8 - bits));
    // Worked case with 4 bits: byte 128 scales to 7.53, so threshold 1/32 floors to 7 while
    // threshold 31/32 gives 8.5 and floors to 8, and the pattern's average follows the true value.
    // Byte 255 reaches 15 plus the threshold and the min holds it at 15.
    const float top = float((1 << bits) - 1);
    return uint32_t(std::min(top, std::floor(float(byte) / 255.0f * top + threshold)));
}

// Header type code, bits per pixel, each channel's bit mask as written into the header, and each
// channel's width in bits; a width of 0 drops that channel.
struct PixelLayout {
    uint32_t type, bpp;
    uint32_t masks[4];  // r, g, b, a
    int bits[4];
};

PixelLayout layoutOf(PvrPixels pixels) {
    switch (pixels) {
    case PvrPixels::RGBA4444: return {0x10, 16, {0xF000u, 0x0F00u, 0x00F0u, 0x000Fu}, {4, 4, 4, 4}};
    case PvrPixels::RGBA5551: return {0x11, 16, {0xF800u, 0x07C0u, 0x003Eu, 0x0001u}, {5, 5, 5, 1}};
    case PvrPixels::RGB565: return {0x13, 16, {0xF800u, 0x07E0u, 0x001Fu, 0}, {5, 6, 5, 0}};
    case PvrPixels::RGBA8888: break;
    }
    // RGBA8888, and any value the switch does not name, gets the 32-bit layout; its masks put red
    // in the lowest byte, matching the r, g, b, a byte order encodePvr writes.
    return {0x12, 32, {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}, {8, 8, 8, 8}};
}

// Compares alpha as it would be stored, so an alpha a hair under 1 that still rounds to 255 counts
// as opaque.
bool isOpaque(const Image& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (toByte(image.alpha(x, y)) != 255) return false;
    return true;
}

}  // namespace

bool parsePvrPixels(const std::string& text, PvrPixels& out) {
    if (text == "8888") out = PvrPixels::RGBA8888;
    else if (text == "4444") out = PvrPixels::RGBA4444;
    else if (text == "5551") out = PvrPixels::RGBA5551;
    else if (text == "565") out = PvrPixels::RGB565;
    else return false;
    return true;
}

std::vector<uint8_t> encodePvr(const Image& image, PvrPixels pixels, bool dither) {
    const PixelLayout layout = layoutOf(pixels);
    const bool wide = pixels == PvrPixels::RGBA8888;
    // Pixel data size, written into the header and used to reserve; a 256x128 RGBA4444 image gives
    // 256*128*16/8 = 65536 bytes.
    const uint32_t dataLength = uint32_t(image.width()) * image.height() * layout.bpp / 8;
    std::vector<uint8_t> out;
    out.reserve(52 + dataLength);
    // Header length 52: thirteen 4-byte fields in the order below, with the height before the
    // width.
    putLittle(out, 52);
    putLittle(out, uint32_t(image.height()));
    putLittle(out, uint32_t(image.width()));
    putLittle(out, 0);  // mipmaps beyond the first level
    putLittle(out, layout.type);
    putLittle(out, dataLength);
    putLittle(out, layout.bpp);
    for (uint32_t mask : layout.masks) putLittle(out, mask);
    putLittle(out, kPvrTag);
    putLittle(out, 1);  // surfaces
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Color c = image.pixel(x, y);  // already premultiplied
            const uint8_t channels[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
            if (wide) {
                out.insert(out.end(), std::begin(channels), std::end(channels));
                continue;
            }
            const float threshold = ditherThreshold(x, y);
            uint32_t packed = 0;
            // Channels fill the 16 bits from the top down: in RGBA4444 a red of 15 lands at shift
            // 12 as 0xF000; in RGB565 alpha's width of 0 is skipped, so red, green and blue take
            // 5+6+5 bits.
            int shift = 16;
            for (int i = 0; i < 4; ++i) {
                if (layout.bits[i] == 0) continue;
                shift -= layout.bits[i];
                packed |= narrow(channels[i], layout.bits[i], threshold, dither) << shift;
            }
            // Little-endian 16-bit word, low byte first.
            out.insert(out.end(), {uint8_t(packed & 0xFF), uint8_t(packed >> 8)});
        }
    return out;
}

std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& bytes) {
    // compressBound gives the worst-case output size; compress2 then lowers packedLength to the
    // bytes actually produced.
    uLongf packedLength = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(packedLength);
    // A compression failure returns an empty vector, which writePvrCcz reports as a failed write.
    if (compress2(packed.data(), &packedLength, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    std::vector<uint8_t> out = {'C', 'C', 'Z', '!'};
    putBig(out, 0, 2);  // zlib
    putBig(out, 2, 2);  // version
    putBig(out, 0, 4);  // reserved
    // Inflated length, so a reader can size its buffer before decompressing.
    putBig(out, uint32_t(bytes.size()), 4);
    out.insert(out.end(), packed.begin(), packed.begin() + long(packedLength));
    return out;
}

bool writePvrCcz(const Image& image, PvrPixels pixels, const std::string& path, std::string& error,
                 bool trimmedHeight, bool dither) {
    // With trimmedHeight the height only needs to be a positive multiple of 8, the form
    // storedSheetHeight returns; the width must still be a power of two.
    const bool heightFits = trimmedHeight ? image.height() > 0 && image.height() % 8 == 0 : isPowerOfTwo(image.height());
    if (!isPowerOfTwo(image.width()) || !heightFits) {
        error = path + ": a PVR texture needs power-of-two sides, not " + std::to_string(image.width()) + "x" +
                std::to_string(image.height());
        return false;
    }
    if (pixels == PvrPixels::RGB565 && !isOpaque(image)) {
        error = path + ": RGB565 keeps no alpha, but the picture has see-through pixels";
        return false;
    }
    const std::vector<uint8_t> ccz = encodeCcz(encodePvr(image, pixels, dither));
    std::ofstream file(path, std::ios::binary);
    if (ccz.empty() || !file.write(reinterpret_cast<const char*>(ccz.data()), std::streamsize(ccz.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace bundlegen
