#pragma once
// Uncompressed PVR version 2 textures (one level, premultiplied colour, power-of-two sides) in a
// CCZ container: what the platformer's engine loads as name + ".pvr.ccz".
#include <cstdint>
#include <string>
#include <vector>

#include "tools/bundlegen/Image.h"

namespace bundlegen {

enum class PvrPixels { RGBA8888, RGBA4444, RGBA5551, RGB565 };

// "8888", "4444", "5551" or "565"; false for anything else.
bool parsePvrPixels(const std::string& text, PvrPixels& out);
// The PVR file's bytes: the 52-byte header, then the pixels top row first. With `dither`, the
// 16-bit forms spread their rounding over a 4x4 ordered pattern so that gradients do not band.
std::vector<uint8_t> encodePvr(const Image& image, PvrPixels pixels, bool dither = false);
// The 16-byte CCZ header ("CCZ!", zlib, version 2, inflated length) and the zlib stream.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& bytes);
// False (error set) when a side is not a power of two (with `trimmedHeight`, the height need only be
// a multiple of 8: a sheet's page cut below its last frame), when RGB565 is asked of a picture that
// is not opaque, or when the file cannot be written.
bool writePvrCcz(const Image& image, PvrPixels pixels, const std::string& path, std::string& error,
                 bool trimmedHeight = false, bool dither = false);

}  // namespace bundlegen
