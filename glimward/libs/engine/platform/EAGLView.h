#pragma once
// The view the engine draws into, over the platform window: its ES 1.1 context (RGB565, no depth
// unless asked), the renderer's framebuffer, the present at the end of each frame, and the touches,
// which it turns from input events into touch objects and hands to its touch delegate.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/CCTouchDelegateProtocol.h"
#include "base/CGGeometry.h"
#include "platform/InputEvent.h"
#include "platform/InputTranslator.h"
#include "base/NSObject.h"

namespace platform {
class Window;
}

namespace glimward {

class ES1Renderer;

extern const char* const kEAGLColorFormatRGB565;
extern const char* const kEAGLColorFormatRGBA8;

class EAGLView : public NSObject {
public:
    // The window is not owned and must outlive the view. What a shorter form leaves out is RGB565,
    // no depth buffer, no retained backing, no multisampling and 0 samples.
    // A depth format (GL_DEPTH_COMPONENT16_OES, ...) is drawn with the window's depth buffer: the
    // window is made with at least its bits (WindowOptions::depthBits), else the view has none.
    static EAGLView* viewWithWindow(platform::Window* window);
    static EAGLView* viewWithWindow(platform::Window* window, const std::string& pixelFormat);
    static EAGLView* viewWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat);
    static EAGLView* viewWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat,
                                    bool preserveBackbuffer, bool multiSampling, unsigned numberOfSamples);
    bool initWithWindow(platform::Window* window);
    bool initWithWindow(platform::Window* window, const std::string& pixelFormat);
    bool initWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat);
    bool initWithWindow(platform::Window* window, const std::string& pixelFormat, unsigned depthFormat,
                        bool preserveBackbuffer, bool multiSampling, unsigned numberOfSamples);
    ~EAGLView() override;

    platform::Window* window() const { return window_; }
    ES1Renderer* renderer() const { return renderer_; }
    // In points, portrait.
    CGRect bounds() const;
    CGSize surfaceSize() const { return size_; }
    const std::string& pixelFormat() const { return pixelFormat_; }
    // The depth format drawn with; 0 when none was asked or it could not be served.
    unsigned depthFormat() const { return depthFormat_; }
    bool multiSampling() const { return multiSampling_; }
    void setMultiSampling(bool on) { multiSampling_ = on; }
    EAGLTouchDelegate* touchDelegate() const { return touchDelegate_; }
    void setTouchDelegate(EAGLTouchDelegate* delegate) { touchDelegate_ = delegate; }
    // The surface has the window's pixels per point; the factor is taken as the drawing scale.
    bool setContentScaleFactor(float factor);

    void layoutSubviews();
    void swapBuffers();

    static unsigned convertPixelFormat(const std::string& name);
    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    CGRect convertRectFromViewToSurface(CGRect rect) const;

    void touchesBegan(const NSSet& touches, UIEvent* event);
    void touchesMoved(const NSSet& touches, UIEvent* event);
    void touchesEnded(const NSSet& touches, UIEvent* event);
    void touchesCancelled(const NSSet& touches, UIEvent* event);
    // A touch event of the window (view points): keeps one touch object per finger. Events carry
    // the frame clock's time as their timestamp.
    void handleInputEvent(const platform::InputEvent& event);

    // Keys that hold touches at view points, installed in the platform layer's input translator
    // (when one is attached); a new set cancels the key touches held under the old one.
    void setKeyBindings(const std::vector<platform::KeyTouchBinding>& bindings);
    const std::vector<platform::KeyTouchBinding>& keyBindings() const { return keyBindings_; }
    // Not owned; null detaches it.
    void setInputTranslator(platform::InputTranslator* translator);
    // Each key touch held now, unless `keep` says so, begins again where it is (its old touch
    // cancelled): a key held while an overlay or a cinematic took it acts as pressed now.
    void pressKeyTouchesAgain(const std::function<bool(UITouch*)>& keep);

private:
    bool setupSurface();

    platform::Window* window_ = nullptr;
    ES1Renderer* renderer_ = nullptr;
    std::string pixelFormat_;
    unsigned depthFormat_ = 0;
    bool preserveBackbuffer_ = false;
    CGSize size_{0, 0};
    bool discardFramebufferSupported_ = false;
    EAGLTouchDelegate* touchDelegate_ = nullptr;
    unsigned requestedSamples_ = 0;
    bool multiSampling_ = false;
    void cancelKeyTouches();

    std::map<int, UITouch*> touches_;
    std::vector<platform::KeyTouchBinding> keyBindings_;
    platform::InputTranslator* translator_ = nullptr;
    NSSet phaseTouches_;
};

}  // namespace glimward
