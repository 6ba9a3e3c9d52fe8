#pragma once
// Owns the frame for the GL view: the window's OpenGL ES 2.0 context made current, the
// framebuffer the engine draws into and its backing size in pixels. Multisampling is not
// offered by the drivers we run on, so a request for it is logged and drawing goes on without.
#include "CCGeometry.h"

#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace platform {
class Window;
}

namespace engine {

class CCES2Renderer {
public:
    // Null (logged) when the window's context cannot be made current.
    static std::unique_ptr<CCES2Renderer> create(platform::Window& window, GLenum depthFormat, GLenum pixelFormat,
                                                 bool multiSampling, unsigned int samples);
    ~CCES2Renderer();

    // Rereads the backing size from the window's surface; false when the framebuffer is incomplete.
    bool resizeFromLayer();
    void present();

    CCSize backingSize() const { return CCSize(static_cast<float>(m_nBackingWidth), static_cast<float>(m_nBackingHeight)); }
    int backingWidth() const { return m_nBackingWidth; }
    int backingHeight() const { return m_nBackingHeight; }
    GLuint defaultFrameBuffer() const { return m_uDefaultFramebuffer; }
    GLuint msaaFrameBuffer() const { return 0; }
    GLenum depthFormat() const { return m_eDepthFormat; }
    GLenum pixelFormat() const { return m_ePixelFormat; }
    bool multiSampling() const { return false; }
    platform::Window& window() { return m_window; }
    std::string description() const;

private:
    CCES2Renderer(platform::Window& window, GLenum depthFormat, GLenum pixelFormat);

    platform::Window& m_window;
    GLenum m_eDepthFormat;
    GLenum m_ePixelFormat;
    GLuint m_uDefaultFramebuffer = 0;
    int m_nBackingWidth = 0;
    int m_nBackingHeight = 0;
};

}  // namespace engine
