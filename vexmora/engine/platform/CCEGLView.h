#pragma once
// The engine's GL view on this platform: everything forwards to the shared EAGLView.
#include "CCEGLViewProtocol.h"

namespace engine {

class CCEGLView : public CCEGLViewProtocol {
public:
    static CCEGLView* sharedOpenGLView();

    // Stops the frame loop and closes the view's window.
    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    // The view's bounds in points; the design resolution is not consulted.
    CCSize getSize() override;
    CCSize getFrameSize() override { return CCSize(0, 0); }
    bool canSetContentScaleFactor() override;
    void setContentScaleFactor(float factor) override;
    float getMainScreenScale() override;

private:
    CCEGLView() = default;
};

}  // namespace engine
