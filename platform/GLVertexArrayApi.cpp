#include "GLVertexArrayApi.h"

#include <SDL.h>

namespace platform {
namespace {

template <typename Fn>
bool loadCall(Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    return fn != nullptr;
}

}  // namespace

bool GLVertexArrayApi::load() {
    // Every call is looked up, not only up to the first one missing.
    const bool gen = loadCall(genVertexArrays, "glGenVertexArraysOES");
    const bool bind = loadCall(bindVertexArray, "glBindVertexArrayOES");
    const bool remove = loadCall(deleteVertexArrays, "glDeleteVertexArraysOES");
    const bool ok = gen && bind && remove;
    if (!ok) *this = GLVertexArrayApi();
    return ok;
}

}  // namespace platform
