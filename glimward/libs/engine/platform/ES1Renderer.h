#pragma once
// The framebuffer side of the GL view: the window's ES 1.1 context and its framebuffer, which the
// engine draws into with the portrait surface's size. A depth format is served by the window's own
// depth buffer (made with WindowOptions::depthBits); multisampling draws into a multisample
// framebuffer resolved into the window's at each present, where the driver offers
// GL_APPLE_framebuffer_multisample, and is refused (logged once) where it does not.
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
    ~ES1Renderer() override;
    // Re-reads the surface size (and sizes the multisample buffers to it); false when a framebuffer is
    // not complete.
    bool resizeFromLayer();
    // Ends a frame: resolves the multisample framebuffer (when `multiSampling` and there is one),
    // discards what the next frame does not need (when `discard`), presents, and binds the
    // multisample framebuffer again for the next frame.
    void present(bool multiSampling, bool discard);

    CGSize backingSize() const { return CGSize{float(backingWidth_), float(backingHeight_)}; }
    platform::Window* context() const { return window_; }
    // The framebuffer presented: the window's own (0) or its letterbox's, as of the last resize or present.
    unsigned defaultFrameBuffer() const { return defaultFramebuffer_; }
    unsigned msaaFrameBuffer() const { return msaaFramebuffer_; }
    unsigned msaaColorBuffer() const { return msaaColorbuffer_; }
    // The depth format drawn with: 0 when none was asked or the window's depth buffer cannot serve it.
    unsigned depthFormat() const { return depthFormat_; }
    bool multiSampling() const { return multiSampling_; }
    unsigned samplesToUse() const { return samplesToUse_; }
    std::string description() const override;

    // Depth bits of a GL depth renderbuffer format; 0 for a format that is not one.
    static int depthBitsOfFormat(unsigned depthFormat);
    // The attachments a present discards, of `target`; none when `count` is 0. Without multisampling
    // they belong to the framebuffer presented: the window's own, or the letterbox's (an object).
    struct Discard {
        unsigned target = 0;
        int count = 0;
        unsigned attachments[2] = {0, 0};
    };
    static Discard discardAtPresent(bool multiSampling, bool depth, bool discardSupported,
                                    bool windowsOwnFramebuffer);

private:
    // The name the discard takes for the colour or depth buffer of such a framebuffer.
    static unsigned discardName(bool windowsOwnFramebuffer, bool depth);
    bool setUpMultisampling(unsigned requestedSamples);
    bool depthServed() const;
    bool resizeMultisampleBuffers();

    platform::Window* window_ = nullptr;
    platform::GLFramebufferApi fbo_;
    int backingWidth_ = 0, backingHeight_ = 0;
    unsigned samplesToUse_ = 0;
    bool multiSampling_ = false;
    unsigned depthFormat_ = 0, pixelFormat_ = 0;
    unsigned defaultFramebuffer_ = 0, depthBuffer_ = 0, msaaFramebuffer_ = 0, msaaColorbuffer_ = 0;
};

}  // namespace glimward
