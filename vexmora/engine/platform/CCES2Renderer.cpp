/*
 * Wraps a platform window's OpenGL ES 2.0 context. create checks that context and adopts the
 * window's render framebuffer instead of making one. resizeFromLayer refreshes the backing size
 * and checks the framebuffer is complete, and present hands the frame back to the window.
 */
#include "CCES2Renderer.h"

#include "CCLog.h"
#include "platform/Window.h"

#include <cstdint>
#include <cstdio>

namespace engine {

std::unique_ptr<CCES2Renderer> CCES2Renderer::create(platform::Window& window, GLenum depthFormat, GLenum pixelFormat,
                                                     bool multiSampling, unsigned int samples) {
    // makeCurrent is only tried once the window reports ES2.
    if (window.glVersion() != platform::GLVersion::ES2 || !window.makeCurrent()) {
        CCLog("ES2Renderer: no OpenGL ES 2.0 context could be made current");
        return nullptr;
    }
    if (multiSampling)
        CCLog("ES2Renderer: multisampling (%u samples) is not available here; drawing without it", samples);
    std::unique_ptr<CCES2Renderer> renderer(new CCES2Renderer(window, depthFormat, pixelFormat));
    renderer->m_uDefaultFramebuffer = window.renderFramebuffer();
    // Binding it sends later drawing into the window's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, renderer->m_uDefaultFramebuffer);
    // A GL error here is only logged; the renderer is still returned.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        CCLog("OpenGL error 0x%04X in %s %d", error, "CCES2Renderer::create", __LINE__);
    return renderer;
}

CCES2Renderer::CCES2Renderer(platform::Window& window, GLenum depthFormat, GLenum pixelFormat)
    : m_window(window), m_eDepthFormat(depthFormat), m_ePixelFormat(pixelFormat) {}

// Only logs; no GL objects are deleted here.
CCES2Renderer::~CCES2Renderer() { CCLog("engine: deallocing %s", description().c_str()); }

bool CCES2Renderer::resizeFromLayer() {
    // The size is stored before the completeness check, so it is updated even when false is
    // returned.
    m_nBackingWidth = m_window.surfaceWidth();
    m_nBackingHeight = m_window.surfaceHeight();
    CCLog("engine: surface size: %dx%d", m_nBackingWidth, m_nBackingHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uDefaultFramebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

void CCES2Renderer::present() { m_window.present(); }

std::string CCES2Renderer::description() const {
    char text[96];
    std::snprintf(text, sizeof(text), "<CCES2Renderer = %08lX | size = %ix%i>",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(this)), m_nBackingWidth, m_nBackingHeight);
    return text;
}

}  // namespace engine
