#pragma once
// Redirects drawing into a texture: a framebuffer object with the texture as its colour
// attachment. Between beforeRender and afterRender everything drawn lands in the texture; the
// framebuffer bound before (the screen's, or an outer grabber's) is bound again afterwards.
#include "base/NSObject.h"
#include "platform/GLFramebufferApi.h"

namespace glimward {

class CCTexture2D;

class CCGrabber : public NSObject {
public:
    // Makes the framebuffer; false (logged) when the GL has no framebuffer objects.
    bool init() override;
    ~CCGrabber() override;

    // Attaches the texture; false when the framebuffer is then not complete (the caller logs it).
    bool grab(CCTexture2D* texture);
    // Binds the framebuffer and clears it (colour and depth) to transparent black.
    void beforeRender(CCTexture2D* texture);
    // Binds the framebuffer that was bound at beforeRender; the clear colour comes back too.
    void afterRender(CCTexture2D* texture);

private:
    platform::GLFramebufferApi api_;
    unsigned fbo_ = 0;
    int oldFBO_ = 0;
    float oldClearColor_[4] = {0, 0, 0, 0};
};

}  // namespace glimward
