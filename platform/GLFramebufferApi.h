#pragma once
// Framebuffer object calls for the current context: core in ES 2.0, the OES extension in ES 1.1.
// The enum values are the same in both, so callers use the ES 2.0 names.
#include "GLSurfaceFormat.h"

#include <GLES2/gl2.h>

namespace platform {

struct GLFramebufferApi {
    void(GL_APIENTRY* genFramebuffers)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* bindFramebuffer)(GLenum, GLuint) = nullptr;
    void(GL_APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    GLenum(GL_APIENTRY* checkFramebufferStatus)(GLenum) = nullptr;
    void(GL_APIENTRY* genRenderbuffers)(GLsizei, GLuint*) = nullptr;
    void(GL_APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
    void(GL_APIENTRY* bindRenderbuffer)(GLenum, GLuint) = nullptr;
    void(GL_APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    void(GL_APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    // Of the same extension in ES 1.1; not needed for load() to succeed.
    void(GL_APIENTRY* generateMipmap)(GLenum) = nullptr;
    // Extension calls, null where the driver's extension string lacks GL_EXT_discard_framebuffer,
    // respectively GL_APPLE_framebuffer_multisample.
    void(GL_APIENTRY* discardFramebuffer)(GLenum, GLsizei, const GLenum*) = nullptr;
    void(GL_APIENTRY* renderbufferStorageMultisample)(GLenum, GLsizei, GLenum, GLsizei, GLsizei) = nullptr;
    void(GL_APIENTRY* resolveMultisampleFramebuffer)() = nullptr;

    // Loads the calls for a context of `version` (which must be current); false when one is missing.
    bool load(GLVersion version);
    // The framebuffer bound now, or 0 when the calls are not available.
    GLuint currentFramebuffer() const;
};

}  // namespace platform
