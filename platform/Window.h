#pragma once
// The game's window and its OpenGL ES context over SDL2. With SDL_VIDEODRIVER=offscreen (--headless,
// tests) the same code runs without a display on Mesa's software rasteriser.
//
// A landscape window keeps a portrait GL surface: the engine lays its scene out in the surface's
// pixels and draws it into the window's picture through `surfaceTurn()` and `windowRect()`.
//
// The picture always has the device's full resolution. Offscreen the window is the picture. On a
// desktop the window opens as large as fits the display with its frame (at most the picture's
// size) and the user may resize it: the engine then draws into `renderFramebuffer()`, which each
// present shows letterboxed at the window's size (LetterboxPresenter). A resize is painted as soon
// as the game's loop takes its events, before its next frame is drawn.
#include "DeviceProfile.h"
#include "FramePacer.h"
#include "GLSurfaceFormat.h"
#include "Image.h"
#include "ViewMapping.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

class LetterboxPresenter;
class SharedGLContext;
class SwapWatch;

struct WindowOptions {
    std::string title = "game";
    DeviceProfile device = DeviceProfile::defaultProfile();
    GLVersion glVersion = GLVersion::ES2;
    bool landscape = false;
    SurfaceRotation landscapeRotation = SurfaceRotation::TopToLeft;
    bool hidden = false;
    // One frame per display refresh: present() waits for it (see hasVsync()).
    bool vsync = true;
    // Bits of the window's depth buffer; -1 keeps the GL version's own (GLSurfaceFormat).
    int depthBits = -1;
};

class Window {
public:
    // Null (logged) when SDL, the window or the context cannot be had.
    static std::unique_ptr<Window> create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool makeCurrent();
    // A context sharing textures and buffers with this one, for a loader thread. Call on the
    // thread that owns the window; the window's context stays current here.
    std::unique_ptr<SharedGLContext> createSharedContext();

    // Framebuffer the engine draws into: the window's own, or on a desktop while the window is not
    // the picture's size, the picture's. Bound between frames as the window's size asks.
    unsigned renderFramebuffer() const;
    // Clip-space matrix (column-major 4x4) that turns the portrait surface into the window, the
    // identity unless landscape: a projection starting from it draws the surface turned.
    const float* surfaceTurn() const { return turn_; }
    // A rectangle of the surface in GL pixels (origin bottom left) as the window's, for glViewport
    // and glScissor.
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelRect windowRect(int x, int y, int width, int height) const;
    // Swaps the frame. Offscreen, it also waits for the frame to be drawn, as a display's swap would.
    void present();
    // True when present() waits for the display's next refresh (asked for with `vsync`): the swap
    // does, or, where it has not been seen to wait, the window paces frames to the refresh rate.
    // Otherwise pace frames with a FramePacer.
    bool hasVsync() const { return options_.vsync; }
    // Seconds between two refreshes of the window's display (1/60 when it does not say).
    double refreshInterval() const { return refreshInterval_; }

    // The portrait GL surface in pixels and the view in points.
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }
    float viewWidth() const { return static_cast<float>(options_.device.widthPoints); }
    float viewHeight() const { return static_cast<float>(options_.device.heightPoints); }
    float scale() const { return static_cast<float>(options_.device.scale); }
    const WindowOptions& options() const { return options_; }
    GLVersion glVersion() const { return options_.glVersion; }
    SDL_Window* sdlWindow() const { return window_; }

    // Window points to view points, kept current with the window's size and letterbox.
    ViewMapping viewMapping() const;

    // Typed and composed text from the keyboard, on or off: what stands in for an on-screen keyboard.
    void setTextInput(bool on);
    // Takes the window off the screen at once; its context lives on until the window is destroyed.
    void hide();

    // The picture at its full resolution, top row first. Call after drawing and before present();
    // the window's context must be current.
    bool readPixels(Image& out);
    bool saveScreenshot(const std::string& path);

private:
    struct FrameFence;
    Window();
    void openOnDesktop(int pictureWidth, int pictureHeight);
    void startRefreshWait();
    void waitForRefresh();
    // SDL's watch over each event as it is queued: a resize of this window is painted there.
    static int watchEvent(void* window, SDL_Event* event);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    double refreshInterval_ = 1.0 / 60.0;
    // While the swap is trusted to wait for the display: how its returns are timed. Null when the
    // window paces frames itself.
    std::unique_ptr<SwapWatch> swapWatch_;
    FramePacer pacer_;
    std::unique_ptr<LetterboxPresenter> presenter_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    float turn_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Offscreen, on contexts with fences: the fence after the last presented frame.
    std::unique_ptr<FrameFence> frameFence_;
};

}  // namespace platform
