/*
 * Opens a hidden window with vsync off on SDL's offscreen video driver and reads back its pixels
 * for tests.
 */
#include "OffscreenGL.h"

#include <cstdlib>

namespace platform {

std::unique_ptr<OffscreenGL> OffscreenGL::create(GLVersion version, int width, int height) {
    WindowOptions options;
    options.title = "offscreen";
    options.glVersion = version;
    options.device = DeviceProfile{"offscreen", width, height, 1, false};
    return create(options);
}

std::unique_ptr<OffscreenGL> OffscreenGL::create(WindowOptions options) {
    // Overwrites the driver for the whole process, and has to happen before the window exists.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    options.hidden = true;
    options.vsync = false;
    std::unique_ptr<OffscreenGL> gl(new OffscreenGL());
    gl->window_ = Window::create(options);
    if (!gl->window_) return nullptr;
    return gl;
}

Image OffscreenGL::image() {
    Image img;
    window_->readPixels(img);
    return img;
}

Rgba OffscreenGL::pixel(int x, int y) {
    // Each call reads back the whole window, so many samples are cheaper from one image().
    Image img = image();
    // Coordinates outside the image give all-zero channels instead of reading past it.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return Rgba{0, 0, 0, 0};
    const std::uint8_t* p = img.pixel(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

}  // namespace platform
