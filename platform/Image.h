#pragma once
// An RGBA8 picture, top row first: what a screenshot reads back and writes as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    const std::uint8_t* pixel(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t* pixel(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

    // Both log one line and return false on failure; a bad PNG leaves the image empty.
    bool savePng(const std::string& path) const;
    // The PNG file's bytes, in memory; without alpha the file is RGB (the alpha bytes are dropped).
    bool encodePng(std::string& out, bool withAlpha = true) const;
    // JPEG bytes at a quality of 1 to 100 (90 and above without chroma subsampling); alpha is
    // dropped. False (logged) when it fails.
    bool encodeJpeg(std::string& out, int quality) const;
    bool loadPng(const std::string& path);
};

}  // namespace platform
