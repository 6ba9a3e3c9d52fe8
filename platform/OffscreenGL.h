#pragma once
// For GL tests of every module: an offscreen window and context of a chosen ES version and size,
// current on the calling thread. Forces SDL's offscreen video driver, so no display is needed.
//
//   auto gl = platform::OffscreenGL::create(platform::GLVersion::ES2, 64, 48);
//   ASSERT_TRUE(gl);
//   ... draw ...
//   EXPECT_EQ(gl->pixel(10, 10), (platform::Rgba{255, 0, 0, 255}));
#include "Window.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

using Rgba = std::array<std::uint8_t, 4>;

class OffscreenGL {
public:
    // Null (logged) when no such context can be had.
    static std::unique_ptr<OffscreenGL> create(GLVersion version, int width, int height);
    static std::unique_ptr<OffscreenGL> create(WindowOptions options);

    Window& window() { return *window_; }
    // What the window shows now, top row first.
    Image image();
    // One pixel of image(), x and y from the top left.
    Rgba pixel(int x, int y);

private:
    std::unique_ptr<Window> window_;
};

}  // namespace platform
