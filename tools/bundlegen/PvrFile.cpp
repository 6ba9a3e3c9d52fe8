#include "tools/bundlegen/PvrFile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bundlegen {

namespace {

constexpr uint32_t kPvrTag = 0x21525650;  // "PVR!"

void putLittle(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void putBig(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

bool parsePvrPixels(const std::string& text, PvrPixels& out) {
    if (text == "8888") out = PvrPixels::RGBA8888;
    else if (text == "4444") out = PvrPixels::RGBA4444;
    else return false;
    return true;
}

std::vector<uint8_t> encodePvr(const Image& image, PvrPixels pixels) {
    const bool wide = pixels == PvrPixels::RGBA8888;
    const uint32_t bpp = wide ? 32 : 16;
    const uint32_t dataLength = uint32_t(image.width()) * image.height() * bpp / 8;
    std::vector<uint8_t> out;
    out.reserve(52 + dataLength);
    putLittle(out, 52);
    putLittle(out, uint32_t(image.height()));
    putLittle(out, uint32_t(image.width()));
    putLittle(out, 0);                  // mipmaps beyond the first level
    putLittle(out, wide ? 0x12 : 0x10);  // pixel type
    putLittle(out, dataLength);
    putLittle(out, bpp);
    if (wide) {
        for (uint32_t mask : {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}) putLittle(out, mask);
    } else {
        for (uint32_t mask : {0xF000u, 0x0F00u, 0x00F0u, 0x000Fu}) putLittle(out, mask);
    }
    putLittle(out, kPvrTag);
    putLittle(out, 1);  // surfaces
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Color c = image.pixel(x, y);  // already premultiplied
            const uint8_t r = toByte(c.r), g = toByte(c.g), b = toByte(c.b), a = toByte(c.a);
            if (wide) {
                out.insert(out.end(), {r, g, b, a});
            } else {
                const uint16_t packed = uint16_t(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
                out.insert(out.end(), {uint8_t(packed & 0xFF), uint8_t(packed >> 8)});
            }
        }
    return out;
}

std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& bytes) {
    uLongf packedLength = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(packedLength);
    if (compress2(packed.data(), &packedLength, bytes.data(), uLong(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    std::vector<uint8_t> out = {'C', 'C', 'Z', '!'};
    putBig(out, 0, 2);  // zlib
    putBig(out, 2, 2);  // version
    putBig(out, 0, 4);  // reserved
    putBig(out, uint32_t(bytes.size()), 4);
    out.insert(out.end(), packed.begin(), packed.begin() + long(packedLength));
    return out;
}

bool writePvrCcz(const Image& image, PvrPixels pixels, const std::string& path, std::string& error,
                 bool trimmedHeight) {
    const bool heightFits = trimmedHeight ? image.height() > 0 && image.height() % 8 == 0 : isPowerOfTwo(image.height());
    if (!isPowerOfTwo(image.width()) || !heightFits) {
        error = path + ": a PVR texture needs power-of-two sides, not " + std::to_string(image.width()) + "x" +
                std::to_string(image.height());
        return false;
    }
    const std::vector<uint8_t> ccz = encodeCcz(encodePvr(image, pixels));
    std::ofstream file(path, std::ios::binary);
    if (ccz.empty() || !file.write(reinterpret_cast<const char*>(ccz.data()), std::streamsize(ccz.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace bundlegen
