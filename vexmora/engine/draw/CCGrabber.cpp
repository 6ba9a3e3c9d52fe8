/*
 * Sends GL drawing into a texture through one framebuffer object, made in the constructor and
 * deleted in the destructor. grab attaches the texture once, and beforeRender and afterRender then
 * bracket each frame. The old binding and clear colour are saved in members, so the two calls must
 * pair up and must not nest.
 */
#include "CCGrabber.h"

#include "CCLog.h"

namespace engine {

CCGrabber::CCGrabber() { glGenFramebuffers(1, &m_fbo); }

CCGrabber::~CCGrabber() {
    if (m_fbo)
        glDeleteFramebuffers(1, &m_fbo);
}

// The previous binding is restored before returning, so grab leaves nothing bound; only the
// attachment stays on m_fbo.
bool CCGrabber::grab(GLuint texture) {
    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("CCGrabber: cannot render into texture %u (framebuffer status 0x%x)", texture, status);
        return false;
    }
    return true;
}

// The texture is cleared to transparent black, and depth is cleared too, before the node draws
// into it.
void CCGrabber::beforeRender(GLuint) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(GLuint) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

}  // namespace engine
