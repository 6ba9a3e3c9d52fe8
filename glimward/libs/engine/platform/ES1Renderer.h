#pragma once
// The framebuffer side of the GL view: the window's ES 1.1 context and its framebuffer, which the
// engine draws into with the portrait surface's size. Multisampling (and the resolve it needs) is not offered by Mesa's ES 1.1,
// so a request for it is logged and drawing goes on without.
#include <string>

#include "base/CGGeometry.h"
#include "platform/GLFramebufferApi.h"
#include "base/NSObject.h"

namespace platform {
class Window;
}

namespace glimward {

class ES1Renderer : public NSObject {
public:
    // Null (logged) when the context cannot be made current.
    static ES1Renderer* rendererWithWindow(platform::Window* window, unsigned depthFormat, unsigned pixelFormat,
                                           bool multiSampling, unsigned requestedSamples);
    bool initWithWindow(platform::Window* window, unsigned depthFormat, unsigned pixelFormat, bool multiSampling,
                        unsigned requestedSamples);
    // Re-reads the surface size; false when the framebuffer is not complete.
    bool resizeFromLayer();
    CGSize backingSize() const { return CGSize{float(backingWidth_), float(backingHeight_)}; }
    platform::Window* context() const { return window_; }
    unsigned defaultFrameBuffer() const { return defaultFramebuffer_; }
    unsigned msaaFrameBuffer() const { return 0; }
    unsigned msaaColorBuffer() const { return 0; }
    bool multiSampling() const { return multiSampling_; }
    std::string description() const override;

private:
    platform::Window* window_ = nullptr;
    platform::GLFramebufferApi fbo_;
    int backingWidth_ = 0, backingHeight_ = 0;
    unsigned depthFormat_ = 0, pixelFormat_ = 0;
    bool multiSampling_ = false;
    unsigned defaultFramebuffer_ = 0;
};

}  // namespace glimward
