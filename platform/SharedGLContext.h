#pragma once
// A GL context for a loader thread, sharing textures and buffers with a window's context.
// It has a tiny hidden window of its own, since one surface cannot be current on two threads.
#include <memory>

struct SDL_Window;

namespace platform {

class SharedGLContext {
public:
    ~SharedGLContext();
    SharedGLContext(const SharedGLContext&) = delete;
    SharedGLContext& operator=(const SharedGLContext&) = delete;

    // On the loader thread: makes the context current there. Finish with glFinish before
    // handing GL objects over, then call release().
    bool makeCurrent();
    void release();

private:
    friend class Window;
    SharedGLContext(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_;
    void* context_;
};

}  // namespace platform
