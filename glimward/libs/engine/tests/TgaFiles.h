/*
 * A test builds a TgaHeader with the fields it wants to vary. tgaBytes lays those fields into the
 * header bytes, then appends the ID text and the given pixel data unchanged. writeFile stores the
 * result and returns the path as a string for loaders that take a file name.
 */
#pragma once
// TGA files built byte by byte for tests: an 18-byte header, an optional image ID, the data.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace glimward::test {

struct TgaHeader {
    TgaHeader(uint8_t type, int16_t width, int16_t height, uint8_t bitsPerPixel, uint8_t descriptor = 0,
              std::string id = "")
        : type(type), width(width), height(height), bitsPerPixel(bitsPerPixel), descriptor(descriptor), id(std::move(id)) {}
    uint8_t type;
    int16_t width, height;
    uint8_t bitsPerPixel;
    uint8_t descriptor;
    std::string id;
};

inline std::vector<uint8_t> tgaBytes(const TgaHeader& h, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[0] = static_cast<uint8_t>(h.id.size());
    bytes[2] = h.type;
    // Width and height are written little-endian, low byte first: a width of 300 (0x012C) gives
    // byte 12 = 0x2C and byte 13 = 0x01. Every byte not set here stays zero.
    bytes[12] = static_cast<uint8_t>(h.width & 0xFF);
    bytes[13] = static_cast<uint8_t>((h.width >> 8) & 0xFF);
    bytes[14] = static_cast<uint8_t>(h.height & 0xFF);
    bytes[15] = static_cast<uint8_t>((h.height >> 8) & 0xFF);
    bytes[16] = h.bitsPerPixel;
    bytes[17] = h.descriptor;
    bytes.insert(bytes.end(), h.id.begin(), h.id.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

inline std::string writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
}

}  // namespace glimward::test
