/*
 * Owns a hidden window and a GL context that Window creates; a loader thread binds them with
 * makeCurrent, unbinds with release, and destruction frees both.
 */
#include "SharedGLContext.h"

#include "Log.h"

#include <SDL.h>

namespace platform {

SharedGLContext::~SharedGLContext() {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

bool SharedGLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        logLine(std::string("platform: cannot make the loader GL context current: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SharedGLContext::release() { SDL_GL_MakeCurrent(window_, nullptr); }

}  // namespace platform
