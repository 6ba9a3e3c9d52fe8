#include "LetterboxPresenter.h"

#include "Log.h"
#include "WindowPlacement.h"

#include <SDL.h>

#include <string>

namespace platform {
namespace {

// The whole clip space, drawn as a strip, and the whole picture on it (GL rows run bottom-up in both).
const GLfloat kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
const GLfloat kPictureCorners[] = {0, 0, 1, 0, 0, 1, 1, 1};

const char* const kVertexShader =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_texCoord = a_texCoord; }\n";
const char* const kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D u_picture;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_picture, v_texCoord); }\n";

// ES 1.1 names the shared headers lack; platform links only the library of calls both APIs share.
constexpr GLenum kVertexArray = 0x8074;        // GL_VERTEX_ARRAY
constexpr GLenum kTextureCoordArray = 0x8078;  // GL_TEXTURE_COORD_ARRAY
constexpr GLenum kDepthComponent24 = 0x81A6;   // GL_DEPTH_COMPONENT24_OES

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    glDeleteShader(shader);
    return 0;
}

// The presenting context's fixed state for ES 2.0: one program drawing the picture over the quad.
bool setUpShaderDrawing() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_texCoord");
        glLinkProgram(program);
    }
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) return false;
    // The program lives as long as the context; deleting it then frees it.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_picture"), 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kPictureCorners);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    return true;
}

// The same for ES 1.1: a textured quad with identity matrices, as a fresh context has them.
bool setUpFixedFunctionDrawing() {
    using EnableClientState = void(GL_APIENTRY*)(GLenum);
    using Pointer = void(GL_APIENTRY*)(GLint, GLenum, GLsizei, const void*);
    auto enableClientState = reinterpret_cast<EnableClientState>(SDL_GL_GetProcAddress("glEnableClientState"));
    auto vertexPointer = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress("glVertexPointer"));
    auto texCoordPointer = reinterpret_cast<Pointer>(SDL_GL_GetProcAddress("glTexCoordPointer"));
    if (!enableClientState || !vertexPointer || !texCoordPointer) return false;
    glEnable(GL_TEXTURE_2D);
    enableClientState(kVertexArray);
    enableClientState(kTextureCoordArray);
    vertexPointer(2, GL_FLOAT, 0, kCorners);
    texCoordPointer(2, GL_FLOAT, 0, kPictureCorners);
    return true;
}

}  // namespace

std::unique_ptr<LetterboxPresenter> LetterboxPresenter::create(SDL_Window* window, void* context, GLVersion version,
                                                               const GLSurfaceFormat& format, int pictureWidth,
                                                               int pictureHeight) {
    std::unique_ptr<LetterboxPresenter> presenter(new LetterboxPresenter());
    presenter->window_ = window;
    presenter->context_ = context;
    presenter->pictureWidth_ = pictureWidth;
    presenter->pictureHeight_ = pictureHeight;
    if (!presenter->makePicture(version, format, pictureWidth, pictureHeight)) {
        logLine("platform: no framebuffer for the picture; the window shows it at its own size");
        return nullptr;
    }
    if (!presenter->makePresentingContext(version)) {
        logLine(std::string("platform: no context to show the picture scaled (") + SDL_GetError() +
                "); the window shows it at its own size");
        return nullptr;
    }
    return presenter;
}

LetterboxPresenter::~LetterboxPresenter() {
    if (presentingContext_) SDL_GL_DeleteContext(presentingContext_);
    SDL_GL_MakeCurrent(window_, context_);
    if (framebuffer_) {
        if (api_.currentFramebuffer() == framebuffer_) api_.bindFramebuffer(GL_FRAMEBUFFER, 0);
        api_.deleteFramebuffers(1, &framebuffer_);
    }
    if (depthBuffer_) api_.deleteRenderbuffers(1, &depthBuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool LetterboxPresenter::makePicture(GLVersion version, const GLSurfaceFormat& format, int width, int height) {
    GLFramebufferApi& api = api_;
    if (!api.load(version)) return false;
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // What the window's own framebuffer would have held: alpha only where the engine asks for it.
    const GLenum layout = format.alpha > 0 ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, layout, width, height, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    api.genFramebuffers(1, &framebuffer_);
    api.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    api.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (format.depth > 0) {
        api.genRenderbuffers(1, &depthBuffer_);
        api.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        api.renderbufferStorage(GL_RENDERBUFFER, format.depth > 16 ? kDepthComponent24 : GL_DEPTH_COMPONENT16, width,
                                height);
        api.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        api.bindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const bool complete = api.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Cleared once, so a present before the engine's first frame shows black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    api.bindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete && glGetError() == GL_NO_ERROR;
}

bool LetterboxPresenter::makePresentingContext(GLVersion version) {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    presentingContext_ = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!presentingContext_) {
        SDL_GL_MakeCurrent(window_, context_);
        return false;
    }
    // Current now: its state is set once and never changes.
    const bool ready = version == GLVersion::ES2 ? setUpShaderDrawing() : setUpFixedFunctionDrawing();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    SDL_GL_MakeCurrent(window_, context_);
    return ready;
}

void LetterboxPresenter::present() {
    // The engine may have bound either since the last choice: the frame is where it drew.
    if (api_.currentFramebuffer() == framebuffer_) {
        // Another context reads the picture: it must be complete, not only queued.
        glFinish();
        showWindow(true);
    } else {
        SDL_GL_SwapWindow(window_);
    }
    chooseTarget();
}

void LetterboxPresenter::windowResized() {
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    void* previousContext = SDL_GL_GetCurrentContext();
    if (previousContext != context_) SDL_GL_MakeCurrent(window_, context_);
    // Between frames the picture's framebuffer holds the last frame whenever the engine draws there.
    const bool withPicture = target_ == framebuffer_;
    if (withPicture) glFinish();
    showWindow(withPicture);
    chooseTarget();
    if (previousContext != context_) SDL_GL_MakeCurrent(previousWindow, previousContext);
}

void LetterboxPresenter::chooseTarget() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // At the picture's own size a copy would cost a frame's worth of drawing on a software renderer.
    target_ = width == pictureWidth_ && height == pictureHeight_ ? 0 : framebuffer_;
    if (api_.currentFramebuffer() != target_) api_.bindFramebuffer(GL_FRAMEBUFFER, target_);
}

void LetterboxPresenter::showWindow(bool withPicture) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    SDL_GL_MakeCurrent(window_, presentingContext_);
    const ScreenRect shown = letterbox(pictureWidth_, pictureHeight_, width, height);
    glViewport(0, 0, width, height);
    if (!withPicture || shown.width != width || shown.height != height) glClear(GL_COLOR_BUFFER_BIT);
    if (withPicture) {
        glViewport(shown.x, height - shown.y - shown.height, shown.width, shown.height);
        // Bound again each frame: what the other context drew is only certain to be seen after a bind.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    SDL_GL_SwapWindow(window_);
    SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace platform
