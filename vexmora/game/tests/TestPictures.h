#pragma once
// Real PNG files made in memory for the network tests: downloads are decoded and written again,
// so only a picture the engine can read counts as one.
#include "platform/Image.h"

#include <cstddef>
#include <random>
#include <string>

// A 2 x 2 opaque red picture.
inline std::string tinyPng() {
    platform::Image picture;
    picture.resize(2, 2);
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) picture.pixels[i] = picture.pixels[i + 3] = 255;
    std::string png;
    picture.encodePng(png);
    return png;
}

// A picture of noise, which does not compress: its file is a little over width x height x 4 bytes.
inline std::string noisePng(int width, int height, unsigned seed) {
    platform::Image picture;
    picture.resize(width, height);
    std::mt19937 generator(seed);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : generator() & 0xff);
    std::string png;
    picture.encodePng(png);
    return png;
}
