/*
 * Wraps one framebuffer object, made at init through the ES 1.1 framebuffer entry points and
 * deleted with the grabber. grab attaches a texture and tests completeness without leaving the
 * framebuffer bound. beforeRender and afterRender go in pairs, because afterRender puts back the
 * binding and clear colour that beforeRender stored.
 */
#include "grids/CCGrabber.h"

#include <GLES/gl.h>

#include "textures/CCTexture2D.h"
#include "platform/Log.h"

namespace glimward {

bool CCGrabber::init() {
    if (!NSObject::init()) return false;
    if (!api_.load(platform::GLVersion::ES11)) {
        platform::logLine("CCGrabber: the GL has no framebuffer objects");
        return false;
    }
    api_.genFramebuffers(1, &fbo_);
    // A zero name means no framebuffer was made, so init fails.
    return fbo_ != 0;
}

CCGrabber::~CCGrabber() {
    if (fbo_) api_.deleteFramebuffers(1, &fbo_);
}

bool CCGrabber::grab(CCTexture2D* texture) {
    const GLuint old = api_.currentFramebuffer();
    api_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    api_.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    const GLenum status = api_.checkFramebufferStatus(GL_FRAMEBUFFER);
    api_.bindFramebuffer(GL_FRAMEBUFFER, old);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void CCGrabber::beforeRender(CCTexture2D*) {
    // A second beforeRender before afterRender overwrites the saved binding.
    oldFBO_ = static_cast<int>(api_.currentFramebuffer());
    api_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClearColor_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D*) {
    api_.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO_));
    glClearColor(oldClearColor_[0], oldClearColor_[1], oldClearColor_[2], oldClearColor_[3]);
}

}  // namespace glimward
