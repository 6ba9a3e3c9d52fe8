/*
 * Fills the framebuffer call table through SDL's GL loader for the current context. ES 1.1 looks
 * up the same names with an "OES" suffix and needs the OES extension first. The three
 * extension-only calls are looked up only when their extension is listed.
 */
#include "GLFramebufferApi.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace {
template <typename Fn>
bool loadCall(Fn& fn, const char* name, bool oes) {
    std::string full = std::string(name) + (oes ? "OES" : "");
    fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(full.c_str()));
    return fn != nullptr;
}

// An entry point is looked up only when the extension string names its extension.
template <typename Fn>
void loadExtensionCall(Fn& fn, const char* extension, const char* name) {
    fn = SDL_GL_ExtensionSupported(extension) ? reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name)) : nullptr;
}
}  // namespace

bool GLFramebufferApi::load(GLVersion version) {
    const bool oes = version == GLVersion::ES11;
    // For ES 1.1 without the OES extension, load() fails before any lookup, so every pointer keeps
    // whatever it held before.
    if (oes && !SDL_GL_ExtensionSupported("GL_OES_framebuffer_object")) return false;
    // Each later lookup is placed before "&& ok", so every call is still loaded after one fails,
    // and ok ends false if any of the ten required calls is null.
    bool ok = loadCall(genFramebuffers, "glGenFramebuffers", oes);
    ok = loadCall(deleteFramebuffers, "glDeleteFramebuffers", oes) && ok;
    ok = loadCall(bindFramebuffer, "glBindFramebuffer", oes) && ok;
    ok = loadCall(framebufferTexture2D, "glFramebufferTexture2D", oes) && ok;
    ok = loadCall(checkFramebufferStatus, "glCheckFramebufferStatus", oes) && ok;
    ok = loadCall(genRenderbuffers, "glGenRenderbuffers", oes) && ok;
    ok = loadCall(deleteRenderbuffers, "glDeleteRenderbuffers", oes) && ok;
    ok = loadCall(bindRenderbuffer, "glBindRenderbuffer", oes) && ok;
    ok = loadCall(renderbufferStorage, "glRenderbufferStorage", oes) && ok;
    ok = loadCall(framebufferRenderbuffer, "glFramebufferRenderbuffer", oes) && ok;
    loadCall(generateMipmap, "glGenerateMipmap", oes);
    loadExtensionCall(discardFramebuffer, "GL_EXT_discard_framebuffer", "glDiscardFramebufferEXT");
    loadExtensionCall(renderbufferStorageMultisample, "GL_APPLE_framebuffer_multisample",
                      "glRenderbufferStorageMultisampleAPPLE");
    loadExtensionCall(resolveMultisampleFramebuffer, "GL_APPLE_framebuffer_multisample",
                      "glResolveMultisampleFramebufferAPPLE");
    return ok;
}

GLuint GLFramebufferApi::currentFramebuffer() const {
    // The bound framebuffer is queried only once the table is loaded; an unloaded table answers 0,
    // the default framebuffer.
    if (!bindFramebuffer) return 0;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

}  // namespace platform
