/*
 * Builds and drives the turned display. create stores the window, contexts and size, loads the
 * framebuffer-object calls, and makes an offscreen colour texture (with optional depth) in the
 * engine's context. It then creates a second context sharing that texture and prepares one
 * textured quad there once. Between presents the engine draws into framebuffer(). Each present
 * flushes, switches to the second context, draws the quad over the window's drawable, swaps, and
 * restores the engine's context. The two contexts share only objects such as the texture, so
 * neither disturbs the other's state.
 */
#include "RotatedPresenter.h"

#include "Log.h"

#include <SDL.h>

namespace platform {

std::unique_ptr<RotatedPresenter> RotatedPresenter::create(SDL_Window* window, void* engineContext,
                                                           GLVersion version, const GLSurfaceFormat& format,
                                                           int surfaceWidth, int surfaceHeight,
                                                           SurfaceRotation rotation) {
    // The constructor is private, so create is the only way in, and it returns nullptr on any
    // failure.
    std::unique_ptr<RotatedPresenter> p(new RotatedPresenter());
    p->window_ = window;
    p->engineContext_ = engineContext;
    p->version_ = version;
    p->rotation_ = rotation;
    p->surfaceWidth_ = surfaceWidth;
    p->surfaceHeight_ = surfaceHeight;
    if (!p->api_.load(version)) {
        logLine("platform: no framebuffer objects in this GL context; cannot show the surface turned");
        return nullptr;
    }
    // On failure p is destroyed here, and its destructor frees whatever contexts and GL objects
    // were already made.
    if (!p->createFramebuffer(format) || !p->setUpDrawing()) return nullptr;
    return p;
}

RotatedPresenter::~RotatedPresenter() {
    // The presenting context is deleted first. The engine's context is then made current so the
    // framebuffer, depth buffer and texture are deleted in the context that created them.
    if (presentContext_) SDL_GL_DeleteContext(presentContext_);
    SDL_GL_MakeCurrent(window_, engineContext_);
    if (framebuffer_) api_.deleteFramebuffers(1, &framebuffer_);
    if (depthBuffer_) api_.deleteRenderbuffers(1, &depthBuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool RotatedPresenter::createFramebuffer(const GLSurfaceFormat& format) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGB 565 is tried only for a surface with no alpha and at most 5 red bits. For example,
    // 5/6/5/0 tries 565 first, while 8/8/8/8 goes straight to RGBA.
    const bool rgb565 = format.alpha == 0 && format.red <= 5;
    api_.genFramebuffers(1, &framebuffer_);
    api_.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Each attempt re-specifies the texture storage at the surface size, attaches it, and asks
    // whether the driver accepts that combination.
    auto attachColour = [&](GLenum fmt, GLenum type) {
        glTexImage2D(GL_TEXTURE_2D, 0, fmt, surfaceWidth_, surfaceHeight_, 0, fmt, type, nullptr);
        api_.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        return api_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    bool complete = rgb565 ? attachColour(GL_RGB, GL_UNSIGNED_SHORT_5_6_5) : false;
    // A rejected or skipped 565 texture falls back to RGBA with one byte per channel.
    if (!complete) complete = attachColour(GL_RGBA, GL_UNSIGNED_BYTE);
    // A 16-bit depth renderbuffer is added only when the format wants depth and the colour
    // attachment already works. Its own check can still leave the framebuffer incomplete.
    if (complete && format.depth > 0) {
        api_.genRenderbuffers(1, &depthBuffer_);
        api_.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        api_.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, surfaceWidth_, surfaceHeight_);
        api_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        complete = api_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Only the texture is unbound. The framebuffer stays bound, so the engine's drawing lands in
    // it from the start.
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        logLine("platform: the portrait framebuffer for the landscape window is incomplete");
        return false;
    }
    // The engine's viewport is the portrait surface size, not the window's.
    glViewport(0, 0, surfaceWidth_, surfaceHeight_);
    return true;
}

bool RotatedPresenter::setUpDrawing() {
    // Corners of the window (top-left based fractions u, v) and the surface texel shown there.
    static const float corners[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // The corners come in the order bottom-left, bottom-right, top-left, top-right of the window,
    // which is the order a four-vertex triangle strip needs to cover the rectangle.
    for (int i = 0; i < 4; ++i) {
        float u = corners[i][0], v = corners[i][1];
        // Clip space has y pointing up. For example, u = 0, v = 1 gives (-1, -1), the bottom-left
        // corner.
        positions_[i * 2] = u * 2.0f - 1.0f;
        positions_[i * 2 + 1] = 1.0f - v * 2.0f;
        // Texture rows run bottom-up, so t = 1 - (surface y / height).
        ViewPoint s = ViewMapping(1.0f, 1.0f, 1, 1, rotation_).normalizedToView(u, v);
        texCoords_[i * 2] = s.x;
        texCoords_[i * 2 + 1] = 1.0f - s.y;
    }
    // The attribute makes the next context share objects with the current one (the engine's),
    // which is how the presenting context reaches texture_. It is reset at once so later contexts
    // are unaffected.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    // SDL makes the new context current, so the drawing set-up below runs in it.
    presentContext_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!presentContext_) {
        logLine(std::string("platform: cannot create the presenting GL context: ") + SDL_GetError());
        // The engine's context is restored on this failure too, as create promises its caller.
        SDL_GL_MakeCurrent(window_, engineContext_);
        return false;
    }
    // Attribute arrays and render state are set once in the presenting context and persist,
    // because nothing else draws there; present only binds and draws.
    bool ok = version_ == GLVersion::ES11 ? setUpDrawingES1() : setUpDrawingES2();
    SDL_GL_MakeCurrent(window_, engineContext_);
    return ok;
}

void RotatedPresenter::present() {
    // Flushed so the presenting context sees the finished frame in the shared texture.
    glFlush();
    // If the switch fails, the frame is not shown, but the engine's context is still restored
    // below.
    if (SDL_GL_MakeCurrent(window_, presentContext_) == 0) {
        int w = 0, h = 0;
        // This is the window's drawable size, not the surface's. With nearest filtering, a 320x480
        // surface on a 480x320 drawable maps one texel to one pixel, and other sizes scale it.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glViewport(0, 0, w, h);
        // Texture bindings belong to each context, so the shared texture is bound here in the
        // presenting one.
        glBindTexture(GL_TEXTURE_2D, texture_);
        if (version_ == GLVersion::ES11) drawES1();
        else drawES2();
        SDL_GL_SwapWindow(window_);
    }
    SDL_GL_MakeCurrent(window_, engineContext_);
}

namespace {
// On a failed compile the shader is deleted and 0 returned, and its info log is never read.
GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

bool RotatedPresenter::setUpDrawingES2() {
    static const char* vertexSource =
        "attribute vec2 a_position; attribute vec2 a_texCoord; varying vec2 v_texCoord;\n"
        "void main() { v_texCoord = a_texCoord; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    static const char* fragmentSource =
        "precision mediump float; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
        "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        logLine("platform: the presenting shader does not compile");
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations bind at link time, so these calls must come before glLinkProgram for attributes 0
    // and 1 to match the pointers set below.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_texCoord");
    glLinkProgram(program_);
    // Deleting shaders after the link only marks them, and they are freed along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        logLine("platform: the presenting shader does not link");
        return false;
    }
    glUseProgram(program_);
    // The sampler reads texture unit 0, where present binds texture_.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    // These are client-side arrays with no buffer object, so each draw reads positions_ and
    // texCoords_ from this presenter.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions_);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // With blending and depth testing off, the quad overwrites every pixel of the drawable.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return true;
}

// Four vertices as a strip make the two triangles of the full-window quad.
void RotatedPresenter::drawES2() { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }

}  // namespace platform
