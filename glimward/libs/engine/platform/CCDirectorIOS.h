#pragma once
// The director that draws: frames, projection in pixels, device orientation (the surface stays
// portrait and the scene is turned), touch point conversion and the content scale factor; and
// the four frame drivers. The application's loop calls mainLoop() while isAnimating().
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "director/CCDirector.h"
#include "platform/FramePacer.h"

namespace glimward {

enum ccDeviceOrientation {
    kCCDeviceOrientationPortrait = 1,
    kCCDeviceOrientationPortraitUpsideDown = 2,
    kCCDeviceOrientationLandscapeLeft = 3,
    kCCDeviceOrientationLandscapeRight = 4,
};

class CCDirectorIOS : public CCDirector {
public:
    bool init() override;
    void drawScene() override;
    void setProjection(int projection) override;
    void setOpenGLView(EAGLView* view) override;
    float contentScaleFactor() const;
    void setContentScaleFactor(float factor);
    void updateContentScaleFactor();
    bool enableRetinaDisplay(bool enabled);
    void reshapeProjection(CGSize size) override;
    CGPoint convertToGL(CGPoint point) const override;
    CGPoint convertToUI(CGPoint point) const override;
    CGSize winSize() const override;
    CGSize winSizeInPixels() const override;
    int deviceOrientation() const { return deviceOrientation_; }
    // A new orientation turns the status bar and tells the application's delegate; the current one
    // changes nothing.
    void setDeviceOrientation(int orientation);
    void applyOrientation();
    void end() override;

    virtual bool isAnimating() const = 0;
    // One pass of the driver: waits as the driver paces, then draws a frame and drains the
    // autorelease pool. Does nothing while the driver is stopped.
    virtual void mainLoop() = 0;
    // Off: no waiting between frames (headless runs with a fixed-step clock, tests).
    void setFramePacing(bool on) { framePacing_ = on; }

protected:
    void drawFrame();

    int deviceOrientation_ = kCCDeviceOrientationPortrait;
    bool isContentScaleSupported_ = false;
    bool framePacing_ = true;
};

class CCDirectorTimer : public CCDirectorIOS {
public:
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isAnimating() const override { return running_; }
    void mainLoop() override;

private:
    bool running_ = false;
    platform::FramePacer pacer_;
};

class CCDirectorFast : public CCDirectorIOS {
public:
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isAnimating() const override { return isRunning_; }
    void mainLoop() override;

private:
    bool isRunning_ = false;
};

// A worker asks the main thread (the one calling mainLoop) for each frame and waits for it.
class CCDirectorFastThreaded : public CCDirectorIOS {
public:
    ~CCDirectorFastThreaded() override;
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isAnimating() const override { return isRunning_; }
    void mainLoop() override;

private:
    void workerLoop();

    std::atomic<bool> isRunning_{false};
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool frameRequested_ = false;
};

// Paced like a display link: one frame every frameInterval refreshes of a 60 Hz display.
class CCDirectorDisplayLink : public CCDirectorIOS {
public:
    void startAnimation() override;
    void stopAnimation() override;
    void setAnimationInterval(double interval) override;
    bool isAnimating() const override { return linked_; }
    int frameInterval() const { return frameInterval_; }
    void mainLoop() override;

private:
    bool linked_ = false;
    int frameInterval_ = 1;
    platform::FramePacer pacer_;
};

}  // namespace glimward
