#pragma once
// Redirects drawing into a texture: between beforeRender and afterRender everything drawn lands
// in the texture grabbed, and afterwards the previous framebuffer and clear colour are back.
// Textures are plain GL texture names here.
#include "CCObject.h"

#include <GLES2/gl2.h>

namespace engine {

class CCGrabber : public CCObject {
public:
    CCGrabber();
    ~CCGrabber() override;

    // Attaches `texture` as the colour buffer of the grabber's framebuffer; false (logged) when
    // the driver will not render into it.
    bool grab(GLuint texture);
    void beforeRender(GLuint texture);
    void afterRender(GLuint texture);

    GLuint getFBO() const { return m_fbo; }

protected:
    GLuint m_fbo = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {0, 0, 0, 0};
};

}  // namespace engine
