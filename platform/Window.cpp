#include "Window.h"

#include "GLFramebufferApi.h"
#include "FileIO.h"
#include "LetterboxPresenter.h"
#include "Log.h"
#include "ProcessMemory.h"
#include "SharedGLContext.h"
#include "SwapWatch.h"
#include "WindowPlacement.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

// Keeps one frame in flight when nothing else throttles the swap: the next frame is built while
// the rasterizer finishes this one, where a glFinish would leave the CPU idle meanwhile. Fences
// are core from ES 3.0, which Mesa gives an ES 2.0 request; other contexts finish each frame.
struct Window::FrameFence {
    using Sync = struct __GLsync*;
    static constexpr GLenum kCommandsComplete = 0x9117;  // GL_SYNC_GPU_COMMANDS_COMPLETE
    static constexpr GLenum kTimeoutExpired = 0x911B;    // GL_TIMEOUT_EXPIRED
    static constexpr std::uint64_t kWaitNanoseconds = 1000000000;

    Sync (*fenceSync)(GLenum condition, GLbitfield flags) = nullptr;
    GLenum (*clientWaitSync)(Sync sync, GLbitfield flags, std::uint64_t timeout) = nullptr;
    void (*deleteSync)(Sync sync) = nullptr;
    Sync pending = nullptr;

    static std::unique_ptr<FrameFence> load() {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0;
        if (!version || std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) return nullptr;
        std::unique_ptr<FrameFence> fence(new FrameFence());
        fence->fenceSync = reinterpret_cast<decltype(fenceSync)>(SDL_GL_GetProcAddress("glFenceSync"));
        fence->clientWaitSync = reinterpret_cast<decltype(clientWaitSync)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        fence->deleteSync = reinterpret_cast<decltype(deleteSync)>(SDL_GL_GetProcAddress("glDeleteSync"));
        if (!fence->fenceSync || !fence->clientWaitSync || !fence->deleteSync) return nullptr;
        return fence;
    }

    // After a frame is presented: fences it and waits for the frame before it.
    void frameSubmitted() {
        Sync next = fenceSync(kCommandsComplete, 0);
        glFlush();
        release();
        pending = next;
        if (!next) glFinish();
    }

    // Waits for the pending frame and drops its fence; the context must be current.
    void release() {
        if (!pending) return;
        while (clientWaitSync(pending, 0, kWaitNanoseconds) == kTimeoutExpired) {
        }
        deleteSync(pending);
        pending = nullptr;
    }
};
namespace {

GLSurfaceFormat surfaceFormat(GLVersion version, int depthBits) {
    GLSurfaceFormat format = GLSurfaceFormat::forVersion(version);
    if (depthBits >= 0) format.depth = depthBits;
    return format;
}

void setContextAttributes(GLVersion version, int depthBits = -1) {
    const GLSurfaceFormat format = surfaceFormat(version, depthBits);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version == GLVersion::ES2 ? 2 : 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version == GLVersion::ES2 ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::string sdlError(const char* what) { return std::string("platform: ") + what + ": " + SDL_GetError(); }

// SDL video and the GL library stay loaded for the whole process: windows come and go cheaply
// (tests make many), and the driver is still mapped when leak reports are written at exit.
bool startVideo(GLVersion version) {
    static bool started = false;
    if (started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine(sdlError("cannot start SDL video (no display? try --headless)"));
        return false;
    }
    // The profile picks the library SDL loads: without it, desktop GL and GLX are mapped for nothing.
    setContextAttributes(version);
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        logLine(sdlError("cannot load the OpenGL ES library"));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    started = true;
    return true;
}

// A window manager decorates a window soon after it is shown; where there is none, nothing comes.
constexpr Uint32 kFrameWaitMilliseconds = 300;

FrameBorders waitForFrame(SDL_Window* window) {
    const Uint32 deadline = SDL_GetTicks() + kFrameWaitMilliseconds;
    FrameBorders frame;
    for (;;) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) == 0 &&
            (frame.top | frame.left | frame.bottom | frame.right) != 0)
            return frame;
        if (SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) return FrameBorders{};
        SDL_Delay(5);
    }
}

// Empty where the display does not say.
ScreenRect usableArea() {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0) return ScreenRect{};
    return ScreenRect{area.x, area.y, area.w, area.h};
}

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Window::Window() = default;

std::unique_ptr<Window> Window::create(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    if (!startVideo(options.glVersion)) return nullptr;
    setContextAttributes(options.glVersion, options.depthBits);

    const DeviceProfile& d = options.device;
    const int width = options.landscape ? d.heightPixels() : d.widthPixels();
    const int height = options.landscape ? d.widthPixels() : d.heightPixels();
    w->offscreen_ = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    if (w->offscreen_) {
        // No one resizes an offscreen window: the engine draws straight into it.
        const Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags);
    } else {
        // Shown once its context exists, where it fits with its frame.
        const ScreenRect place = fitWindow(width, height, usableArea(), FrameBorders{});
        w->window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    }
    if (!w->window_) {
        logLine(sdlError("cannot create the window"));
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        logLine(sdlError(options.glVersion == GLVersion::ES2 ? "cannot create an OpenGL ES 2.0 context"
                                                              : "cannot create an OpenGL ES 1.1 context"));
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    logLine(std::string("platform: ") + (version ? version : "?") + " on " + (renderer ? renderer : "?") +
            " (" + SDL_GetCurrentVideoDriver() + ")");
    if (w->offscreen_) w->frameFence_ = FrameFence::load();
    if (!w->offscreen_) w->openOnDesktop(width, height);
    w->startRefreshWait();

    w->surfaceWidth_ = d.widthPixels();
    w->surfaceHeight_ = d.heightPixels();
    if (options.landscape) {
        // Clip (x, y) goes to (-y, x) turned counter-clockwise and to (y, -x) clockwise.
        const float s = options.landscapeRotation == SurfaceRotation::TopToRight ? -1.0f : 1.0f;
        w->turn_[0] = 0;
        w->turn_[1] = s;
        w->turn_[4] = -s;
        w->turn_[5] = 0;
    }
    return w;
}

void Window::openOnDesktop(int pictureWidth, int pictureHeight) {
    presenter_ = LetterboxPresenter::create(window_, context_, options_.glVersion,
                                            surfaceFormat(options_.glVersion, options_.depthBits), pictureWidth,
                                            pictureHeight);
    if (!presenter_) {
        // The engine draws straight into the window, which must then be the picture's size.
        SDL_SetWindowResizable(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, pictureWidth, pictureHeight);
    }
    if (!options_.hidden) {
        SDL_ShowWindow(window_);
        if (presenter_) {
            const ScreenRect place = fitWindow(pictureWidth, pictureHeight, usableArea(), waitForFrame(window_));
            SDL_SetWindowSize(window_, place.width, place.height);
            SDL_SetWindowPosition(window_, place.x, place.y);
        }
    }
    if (!presenter_) return;
    presenter_->chooseTarget();
    SDL_AddEventWatch(&Window::watchEvent, this);
}

int Window::watchEvent(void* window, SDL_Event* event) {
    auto* self = static_cast<Window*>(window);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        event->window.windowID == SDL_GetWindowID(self->window_))
        self->presenter_->windowResized();
    return 1;
}

void Window::startRefreshWait() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24 &&
        mode.refresh_rate <= 1000)
        refreshInterval_ = 1.0 / mode.refresh_rate;
    pacer_.setInterval(refreshInterval_);
    if (!options_.vsync) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // Trusted only while its swaps are seen to wait; refused, the window paces frames from the start.
    if (SDL_GL_SetSwapInterval(1) == 0) swapWatch_.reset(new SwapWatch(refreshInterval_));
}

Window::~Window() {
    if (presenter_) SDL_DelEventWatch(&Window::watchEvent, this);
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        presenter_.reset();
        if (frameFence_) frameFence_->release();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logLine(sdlError("cannot make the GL context current"));
        return false;
    }
    return true;
}

std::unique_ptr<SharedGLContext> Window::createSharedContext() {
    // Another window of the process may have asked for another ES version since.
    setContextAttributes(options_.glVersion, options_.depthBits);
    SDL_Window* loaderWindow = SDL_CreateWindow("loader", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!loaderWindow) {
        logLine(sdlError("cannot create the loader's window"));
        return nullptr;
    }
    makeCurrent();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    void* shared = SDL_GL_CreateContext(loaderWindow);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!shared) {
        logLine(sdlError("cannot create a shared GL context"));
        SDL_DestroyWindow(loaderWindow);
        makeCurrent();
        return nullptr;
    }
    makeCurrent();
    return std::unique_ptr<SharedGLContext>(new SharedGLContext(loaderWindow, shared));
}

Window::PixelRect Window::windowRect(int x, int y, int width, int height) const {
    if (!options_.landscape) return PixelRect{x, y, width, height};
    if (options_.landscapeRotation == SurfaceRotation::TopToRight)
        return PixelRect{y, surfaceWidth_ - x - width, height, width};
    return PixelRect{surfaceHeight_ - y - height, x, height, width};
}

unsigned Window::renderFramebuffer() const { return presenter_ ? presenter_->framebuffer() : 0; }

void Window::present() {
    if (presenter_)
        presenter_->present();
    else
        SDL_GL_SwapWindow(window_);
    // Nothing throttles an offscreen swap: without waiting here Mesa queues frames without bound.
    if (offscreen_) {
        if (frameFence_)
            frameFence_->frameSubmitted();
        else
            glFinish();
    }
    if (options_.vsync) waitForRefresh();
}

void Window::waitForRefresh() {
    if (swapWatch_) {
        swapWatch_->swapReturned(secondsNow());
        if (swapWatch_->swapWaits()) return;
        swapWatch_.reset();
        logLine("platform: the buffer swap does not wait for the display; frames are paced to " +
                std::to_string(static_cast<int>(1.0 / refreshInterval_ + 0.5)) + " Hz");
    }
    pacer_.waitForNextFrame();
}

ViewMapping Window::viewMapping() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return ViewMapping(viewWidth(), viewHeight(), w, h,
                       options_.landscape ? options_.landscapeRotation : SurfaceRotation::None);
}

void Window::setTextInput(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void Window::hide() {
    if (window_) SDL_HideWindow(window_);
}

bool Window::readPixels(Image& out) {
    GLFramebufferApi api;
    const bool haveApi = api.load(options_.glVersion);
    const GLuint picture = renderFramebuffer();
    const GLuint previous = haveApi ? api.currentFramebuffer() : picture;
    if (previous != picture) api.bindFramebuffer(GL_FRAMEBUFFER, picture);
    const int width = options_.landscape ? surfaceHeight_ : surfaceWidth_;
    const int height = options_.landscape ? surfaceWidth_ : surfaceHeight_;
    out.resize(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    const GLenum error = glGetError();
    if (previous != picture) api.bindFramebuffer(GL_FRAMEBUFFER, previous);
    if (error != GL_NO_ERROR) {
        logLine("platform: reading the frame back failed (GL error " + std::to_string(error) + ")");
        return false;
    }
    // GL rows run bottom-up.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = out.pixel(0, y);
        std::uint8_t* b = out.pixel(0, height - 1 - y);
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return true;
}

bool Window::saveScreenshot(const std::string& path) {
    std::string png;
    {
        Image image;
        if (!readPixels(image) || !image.encodePng(png)) return false;
    }
    // The picture and the encoder's scratch are megabytes of heap the game will not ask for again:
    // given back before the file appears, so a screenshot leaves the memory it measures as it was.
    trimHeap();
    if (!writeFileAtomically(path, png, 0644)) return false;
    logLine("platform: screenshot written to " + path);
    return true;
}

}  // namespace platform
