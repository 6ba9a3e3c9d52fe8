/*
 * Manages ES 1.1 drawing into a window. Initialization requires an ES 1.1 context, loads the
 * framebuffer function table, binds the window's framebuffer, optionally creates a multisample
 * framebuffer, and drops a depth format it cannot serve. resizeFromLayer reads the surface size
 * and rebuilds the multisample buffers at that size. present resolves the multisample frame into
 * the window's framebuffer, discards what discardAtPresent picks, presents, and rebinds the
 * multisample framebuffer for the next frame. The destructor deletes the renderbuffers and
 * framebuffer it created, with the context made current first.
 */
#include "platform/ES1Renderer.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Window.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Reads and logs a single error flag; any others stay queued for the next call.
void logGLError(const char* where) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    char line[160];
    std::snprintf(line, sizeof line, "OpenGL error 0x%04X in %s", error, where);
    platform::logLine(line);
}

}  // namespace

ES1Renderer* ES1Renderer::rendererWithWindow(platform::Window* window, unsigned depthFormat, unsigned pixelFormat,
                                             bool multiSampling, unsigned requestedSamples) {
    auto* renderer = new ES1Renderer();
    return ccAutoreleased(renderer,
                          renderer->initWithWindow(window, depthFormat, pixelFormat, multiSampling, requestedSamples));
}

bool ES1Renderer::initWithWindow(platform::Window* window, unsigned depthFormat, unsigned pixelFormat,
                                 bool multiSampling, unsigned requestedSamples) {
    // Any missing window, a context other than ES 1.1, or a failed makeCurrent fails
    // initialization before any state is stored.
    if (!window || window->glVersion() != platform::GLVersion::ES11 || !window->makeCurrent()) {
        platform::logLine("ES1Renderer: no OpenGL ES 1.1 context");
        return false;
    }
    window_ = window;
    fbo_.load(platform::GLVersion::ES11);
    defaultFramebuffer_ = window->renderFramebuffer();
    // The function pointers may be null when the driver lacks the extension, so optional calls
    // test them first.
    if (fbo_.bindFramebuffer) fbo_.bindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    // Multisampling is on only when it was asked for and the extension's functions are present.
    multiSampling_ = multiSampling && setUpMultisampling(requestedSamples);
    // depthServed reads multiSampling_, so this check must come after it is set.
    if (depthFormat_ != 0 && !depthServed()) depthFormat_ = 0;
    logGLError("ES1Renderer::initWithWindow");
    return true;
}

ES1Renderer::~ES1Renderer() {
    // With nothing created, the context is never made current; if it cannot be made current,
    // nothing is deleted.
    if (!depthBuffer_ && !msaaColorbuffer_ && !msaaFramebuffer_) return;
    if (!window_->makeCurrent()) return;
    if (depthBuffer_) fbo_.deleteRenderbuffers(1, &depthBuffer_);
    if (msaaColorbuffer_) fbo_.deleteRenderbuffers(1, &msaaColorbuffer_);
    if (msaaFramebuffer_) fbo_.deleteFramebuffers(1, &msaaFramebuffer_);
}

bool ES1Renderer::setUpMultisampling(unsigned requestedSamples) {
    if (!fbo_.genFramebuffers || !fbo_.renderbufferStorageMultisample || !fbo_.resolveMultisampleFramebuffer) {
        // The message is logged once per process, however many renderers are made.
        static bool logged = false;
        if (!logged) {
            platform::logLine(
                "ES1Renderer: the GL driver offers no GL_APPLE_framebuffer_multisample; drawing without multisampling");
            logged = true;
        }
        return false;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &most);
    // Clamps the request to the driver's maximum, with a negative maximum taken as 0: max 4 with a
    // request of 8 gives 4.
    samplesToUse_ = std::min(static_cast<unsigned>(std::max(most, 0)), requestedSamples);
    fbo_.genFramebuffers(1, &msaaFramebuffer_);
    fbo_.bindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    return true;
}

// Multisampling brings its own depth renderbuffer; otherwise the window's depth buffer is drawn with,
// which serves a format of no more bits than it has.
bool ES1Renderer::depthServed() const {
    // needed is 0 for any format depthBitsOfFormat does not know, which is reported as not a depth
    // format.
    const int needed = depthBitsOfFormat(depthFormat_);
    GLint have = 0;
    // Only without multisampling are the window's depth bits checked: a 24-bit format on a 16-bit
    // window is refused and logged.
    if (!multiSampling_) glGetIntegerv(GL_DEPTH_BITS, &have);
    if (needed > 0 && (multiSampling_ || have >= needed)) return true;
    char line[200];
    if (needed == 0)
        std::snprintf(line, sizeof line, "ES1Renderer: 0x%04X is not a depth format; drawing without depth",
                      depthFormat_);
    else
        std::snprintf(line, sizeof line,
                      "ES1Renderer: depth format 0x%04X needs %d depth bits and the window has %d; drawing without "
                      "depth",
                      depthFormat_, needed, have);
    platform::logLine(line);
    return false;
}

bool ES1Renderer::resizeFromLayer() {
    backingWidth_ = window_->surfaceWidth();
    backingHeight_ = window_->surfaceHeight();
    defaultFramebuffer_ = window_->renderFramebuffer();
    // The multisample buffers are rebuilt at the new size before the window framebuffer is
    // checked.
    if (multiSampling_ && !resizeMultisampleBuffers()) return false;
    if (fbo_.bindFramebuffer) fbo_.bindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    if (fbo_.checkFramebufferStatus && fbo_.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    // Frames are drawn into the multisample framebuffer, from the first one on.
    if (multiSampling_) fbo_.bindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    logGLError("ES1Renderer::resizeFromLayer");
    return true;
}

bool ES1Renderer::resizeMultisampleBuffers() {
    // The window's framebuffer, which the resolve writes, is landscape when the window is.
    const platform::Window::PixelRect frame = window_->windowRect(0, 0, backingWidth_, backingHeight_);
    // The color renderbuffer is remade, while the depth renderbuffer is kept and given new
    // storage.
    if (msaaColorbuffer_) fbo_.deleteRenderbuffers(1, &msaaColorbuffer_);
    fbo_.bindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    fbo_.genRenderbuffers(1, &msaaColorbuffer_);
    fbo_.bindRenderbuffer(GL_RENDERBUFFER, msaaColorbuffer_);
    // Sized by windowRect, whose width and height match the window's framebuffer that the resolve
    // writes.
    fbo_.renderbufferStorageMultisample(GL_RENDERBUFFER, samplesToUse_, pixelFormat_, frame.width, frame.height);
    fbo_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColorbuffer_);
    if (depthFormat_ != 0) {
        if (!depthBuffer_) fbo_.genRenderbuffers(1, &depthBuffer_);
        fbo_.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        fbo_.renderbufferStorageMultisample(GL_RENDERBUFFER, samplesToUse_, depthFormat_, frame.width, frame.height);
        fbo_.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    return fbo_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void ES1Renderer::present(bool multiSampling, bool discard) {
    // A resized desktop window may have switched between its own framebuffer and the letterbox's.
    defaultFramebuffer_ = window_->renderFramebuffer();
    // Resolves only when multisampling is on and its framebuffer exists.
    const bool resolve = multiSampling && msaaFramebuffer_ != 0;
    if (resolve) {
        fbo_.bindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, msaaFramebuffer_);
        fbo_.bindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, defaultFramebuffer_);
        fbo_.resolveMultisampleFramebuffer();
    }
    // A default framebuffer of 0 means the window's own, whose buffers are named differently in a
    // discard.
    const Discard dropped = discardAtPresent(resolve, depthFormat_ != 0, discard && fbo_.discardFramebuffer,
                                             defaultFramebuffer_ == 0);
    if (dropped.count > 0) fbo_.discardFramebuffer(dropped.target, dropped.count, dropped.attachments);
    window_->present();
    // Rebinding makes the next frame draw into the multisample framebuffer again.
    if (resolve) fbo_.bindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
}

unsigned ES1Renderer::discardName(bool windowsOwnFramebuffer, bool depth) {
    // The window's own framebuffer names its buffers; a framebuffer object names attachment points.
    if (windowsOwnFramebuffer) return depth ? GL_DEPTH_EXT : GL_COLOR_EXT;
    return depth ? GL_DEPTH_ATTACHMENT_OES : GL_COLOR_ATTACHMENT0_OES;
}

// With multisampling and depth, the read framebuffer's color and depth attachments are discarded
// (count 2). Without multisampling, only depth is discarded, since the color is what gets shown.
// With neither, the count stays 0 and nothing is discarded.
ES1Renderer::Discard ES1Renderer::discardAtPresent(bool multiSampling, bool depth, bool discardSupported,
                                                   bool windowsOwnFramebuffer) {
    Discard discard;
    if (!discardSupported) return discard;
    if (multiSampling) {
        // The multisample framebuffer is always an object of ours.
        discard.target = GL_READ_FRAMEBUFFER_APPLE;
        discard.attachments[discard.count++] = discardName(false, false);
        if (depth) discard.attachments[discard.count++] = discardName(false, true);
    } else if (depth) {
        discard.target = GL_FRAMEBUFFER_OES;
        discard.attachments[discard.count++] = discardName(windowsOwnFramebuffer, true);
    }
    return discard;
}

// The packed depth-stencil format counts its 24 depth bits; unknown formats give 0.
int ES1Renderer::depthBitsOfFormat(unsigned depthFormat) {
    switch (depthFormat) {
        case GL_DEPTH_COMPONENT16_OES: return 16;
        case GL_DEPTH_COMPONENT24_OES:
        case GL_DEPTH24_STENCIL8_OES: return 24;
        case GL_DEPTH_COMPONENT32_OES: return 32;
        default: return 0;
    }
}

// Gives the class name, the object's address and the backing size in pixels.
std::string ES1Renderer::description() const {
    char text[120];
    std::snprintf(text, sizeof text, "<%s = %08lX | size = %ix%i>", className().c_str(),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), backingWidth_, backingHeight_);
    return text;
}

}  // namespace glimward
