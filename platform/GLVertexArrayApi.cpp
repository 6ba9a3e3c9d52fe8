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
    const bool ok = loadCall(genVertexArrays, "glGenVertexArraysOES") &
                    loadCall(bindVertexArray, "glBindVertexArrayOES") &
                    loadCall(deleteVertexArrays, "glDeleteVertexArraysOES");
    if (!ok) *this = GLVertexArrayApi();
    return ok;
}

}  // namespace platform
