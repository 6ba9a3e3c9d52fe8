#pragma once
// RGBA8 pixels into the layouts textures are uploaded in, for both engines' texture loaders. Each
// layout has its own tight loop with no choice left inside it, so the compiler can vectorise it,
// and multiplying colours by alpha happens in the same pass rather than in one of its own.
#include <cstddef>
#include <cstdint>

namespace platform {

enum class PixelLayout { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8 };

std::size_t bytesPerPixel(PixelLayout layout);

// Converts `count` RGBA8 pixels into `out` (count * bytesPerPixel bytes). With `premultiply` each
// colour is first multiplied by its alpha, rounded to nearest. Any layout may convert in place
// (out == rgba), packing the result at the start of the buffer.
void convertPixels(const std::uint8_t* rgba, std::size_t count, PixelLayout layout, bool premultiply,
                   std::uint8_t* out);

}  // namespace platform
