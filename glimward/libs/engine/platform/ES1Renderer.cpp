#include "platform/ES1Renderer.h"

#include <GLES/gl.h>

#include <cstdio>

#include "platform/Log.h"
#include "platform/Window.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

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
    if (!window || window->glVersion() != platform::GLVersion::ES11 || !window->makeCurrent()) {
        platform::logLine("ES1Renderer: no OpenGL ES 1.1 context");
        return false;
    }
    window_ = window;
    fbo_.load(platform::GLVersion::ES11);
    defaultFramebuffer_ = window->renderFramebuffer();
    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    if (depthFormat_ != 0) platform::logLine("ES1Renderer: the surface has no depth buffer; depth format ignored");
    if (multiSampling) {
        char line[120];
        std::snprintf(line, sizeof line,
                      "ES1Renderer: multisampling (%u samples asked) is not supported here; drawing without",
                      requestedSamples);
        platform::logLine(line);
    }
    multiSampling_ = false;
    logGLError("ES1Renderer::initWithWindow");
    return true;
}

bool ES1Renderer::resizeFromLayer() {
    if (fbo_.bindFramebuffer) fbo_.bindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    backingWidth_ = window_->surfaceWidth();
    backingHeight_ = window_->surfaceHeight();
    if (fbo_.checkFramebufferStatus && fbo_.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return false;
    logGLError("ES1Renderer::resizeFromLayer");
    return true;
}

std::string ES1Renderer::description() const {
    char text[120];
    std::snprintf(text, sizeof text, "<%s = %08lX | size = %ix%i>", className().c_str(),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), backingWidth_, backingHeight_);
    return text;
}

}  // namespace glimward
