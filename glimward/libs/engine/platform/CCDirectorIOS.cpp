/*
 * Creates and holds the single director, draws each frame on a portrait surface with the scene
 * turned for the device orientation, converts touch points between UIKit and GL coordinates, and
 * keeps the window size in points and pixels in step with the content scale factor.
 * setDirectorType builds one of four drivers on first use and installs the window-size and
 * conversion services, which purgeSharedDirector removes again. Each driver's mainLoop paces, then
 * calls drawFrame, which runs drawScene and drains the autorelease pool. The threaded driver hands
 * each frame to the thread calling mainLoop through a mutex and condition variable it shares with
 * its worker.
 */
#include "platform/CCDirectorIOS.h"

#include <GLES/gl.h>

#include <chrono>
#include <cmath>

#include "director/CCConfiguration.h"
#include "support/CCFileUtils.h"
#include "nodes/CCScene.h"
#include "director/CCScheduler.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/EAGLView.h"
#include "platform/ES1Renderer.h"
#include "platform/UIApplication.h"
#include "platform/Log.h"
#include "platform/SystemVersion.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Window.h"
#include "director/ccDirectorServices.h"
#include "support/ccGLMatrix.h"
#include "support/ccGLU.h"
#include "base/ccMacros.h"
#include "support/ccMainQueue.h"
#include "base/ccTypes.h"

namespace glimward {

namespace {

// The one director; sharedDirector makes it on demand and purgeSharedDirector releases it and sets
// it back to null.
CCDirector* sharedDirector_ = nullptr;

// Each service reads the shared director at call time, so it creates the timer director if none
// exists yet.
CGSize servicesWinSize() { return CCDirector::sharedDirector()->winSize(); }
CGPoint servicesToUI(CGPoint p) { return CCDirector::sharedDirector()->convertToUI(p); }
CGPoint servicesToGL(CGPoint p) { return CCDirector::sharedDirector()->convertToGL(p); }
const ccDirectorServices kServices{servicesWinSize, servicesToUI, servicesToGL};

// Forwards the ccGL matrix calls to the fixed-function GL stack; setOpenGLView installs it.
void glPush() { glPushMatrix(); }
void glPop() { glPopMatrix(); }
void glMultiply(const float m[16]) { glMultMatrixf(m); }
void glTranslate(float x, float y, float z) { glTranslatef(x, y, z); }
const ccGLMatrixBackend kGLBackend{glPush, glPop, glMultiply, glTranslate};

// Column-major turn about z; e.g. 90 degrees gives c 0, s 1, so the x axis maps to (0, 1). It
// multiplies onto the current ccGL matrix.
void rotateZ(float degrees) {
    const float r = degrees * static_cast<float>(M_PI) / 180;
    const float c = std::cos(r), s = std::sin(r);
    const float m[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ccGLMultMatrix(m);
}

template <class Driver>
CCDirector* makeDirector() {
    auto* director = new Driver();
    director->init();
    return director;
}

}  // namespace

CCDirector* CCDirector::sharedDirector() {
    // A first call with no director made picks the NSTimer driver.
    if (!sharedDirector_) setDirectorType(kCCDirectorTypeNSTimer);
    return sharedDirector_;
}

bool CCDirector::setDirectorType(int type) {
    NSAssert(type >= 0 && type <= 3, "Unknown director type");
    // Compared as numbers, component by component: "10.0" is newer than "3.1", "3.0.1" older.
    if (type == kCCDirectorTypeDisplayLink &&
        CCConfiguration::packSystemVersion(platform::systemVersion()) < CCConfiguration::packSystemVersion("3.1"))
        return false;
    // Once a director exists, any later type is accepted and ignored; the display-link version
    // check above still runs first and can return false.
    if (sharedDirector_) return true;
    switch (type) {
        case kCCDirectorTypeNSTimer: sharedDirector_ = makeDirector<CCDirectorTimer>(); break;
        case kCCDirectorTypeMainLoop: sharedDirector_ = makeDirector<CCDirectorFast>(); break;
        case kCCDirectorTypeThreadMainLoop: sharedDirector_ = makeDirector<CCDirectorFastThreaded>(); break;
        // Any other type the assertion lets through builds the display-link driver.
        default: sharedDirector_ = makeDirector<CCDirectorDisplayLink>(); break;
    }
    // Services are installed only when a director is made here.
    ccSetDirectorServices(&kServices);
    return true;
}

CCDirector* CCDirector::existingDirector() { return sharedDirector_; }

void CCDirector::purgeSharedDirector() {
    CCDirector* director = sharedDirector_;
    if (!director) return;
    // Services and the matrix backend are cleared before release, so nothing reaches the released
    // director through them; the backend only when a view had installed it.
    ccSetDirectorServices(nullptr);
    if (director->openGLView_) ccGLSetMatrixBackend(nullptr);
    director->release();
    sharedDirector_ = nullptr;
}

// Starts portrait at scale 1 and records the calling thread as the running one.
bool CCDirectorIOS::init() {
    if (!CCDirector::init()) return false;
    deviceOrientation_ = kCCDeviceOrientationPortrait;
    __ccContentScaleFactor = 1;
    isContentScaleSupported_ = false;
    runningThread_ = std::this_thread::get_id();
    return true;
}

void CCDirectorIOS::drawScene() {
    // A pop that emptied the stack during the previous frame.
    if (takePendingEnd()) {
        // end() takes the whole frame: no tick, no draw, no swap.
        end();
        return;
    }
    // Measured first, so the tick gets the time since the previous frame.
    calculateDeltaTime();
    // Background loads finished since the last frame call their targets here.
    ccMainQueue().drain();
    // Paused: the scheduler does not tick, but the scene is still drawn.
    if (!isPaused_) CCScheduler::sharedScheduler()->tick(dt_);
    const bool gl = openGLView_ != nullptr;
    // Without a view no GL call is made; only the ccGL matrix calls run.
    if (gl) glClear(GL_COLOR_BUFFER_BIT);
    // A pending scene is switched in before drawing, so it shows this frame.
    if (nextScene_) setNextScene();

    // The orientation turn wraps the whole scene and is popped before the swap.
    ccGLPushMatrix();
    applyOrientation();
    if (gl) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnable(GL_TEXTURE_2D);
    }
    if (runningScene_) runningScene_->visit();
    // The notification node draws over the scene, the FPS display over both.
    if (notificationNode_) notificationNode_->visit();
    if (displayFPS_) showFPS();
    if (gl) {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    ccGLPopMatrix();
    ++totalFrames_;
    if (openGLView_) openGLView_->swapBuffers();
}

void CCDirectorIOS::drawFrame() {
    drawScene();
    // Frees what was autoreleased during this frame.
    NSAutoreleasePool::currentPool()->drain();
}

void CCDirectorIOS::setProjection(int kind) {
    if (openGLView_) {
        const float factor = __ccContentScaleFactor;
        // The viewport is the surface itself; the projection covers the window in pixels, so a
        // factor above the surface's own scale (iPad at 2) shows the scene shrunk to fit.
        CGSize surface = openGLView_->renderer()->backingSize();
        // Viewport in backing pixels; projections in window pixels.
        const int w = static_cast<int>(surface.width), h = static_cast<int>(surface.height);
        const float pw = winSizeInPixels_.width, ph = winSizeInPixels_.height;
        switch (kind) {
            case kCCDirectorProjection2D:
                setSurfaceViewport(0, 0, w, h);
                glMatrixMode(GL_PROJECTION);
                loadSurfaceTurn();
                // The depth range grows with the factor; factor 2 gives -2048 to 2048.
                glOrthof(0, pw, 0, ph, -1024 * factor, 1024 * factor);
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                break;
            case kCCDirectorProjection3D: {
                // The eye sits at zeye over the window centre, looking at its middle with y up,
                // through a 60-degree field.
                const float zeye = getZEye();
                setSurfaceViewport(0, 0, w, h);
                glMatrixMode(GL_PROJECTION);
                loadSurfaceTurn();
                gluPerspective(60, pw / ph, 0.5f, 1500.0f);
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                gluLookAt(pw / 2, ph / 2, zeye, pw / 2, ph / 2, 0, 0, 1, 0);
                break;
            }
            case kCCDirectorProjectionCustom:
                // Custom leaves the matrices to the delegate; without one nothing changes.
                if (projectionDelegate_) projectionDelegate_->updateProjection();
                break;
            default: break;
        }
    }
    // Recorded even without a view, so setOpenGLView applies it later.
    projection_ = kind;
}

void CCDirectorIOS::setOpenGLView(EAGLView* view) {
    // The same view again redoes nothing.
    if (view == openGLView_) return;
    ccGLSetMatrixBackend(&kGLBackend);
    // The iPad flag is set before the base class takes the view.
    CCFileUtils::setIsIpad(view && view->window()->options().device.isPad);
    CCDirector::setOpenGLView(view);
    winSizeInPixels_ = CGSize{winSizeInPoints_.width * __ccContentScaleFactor,
                              winSizeInPoints_.height * __ccContentScaleFactor};
    // A factor chosen before the view existed is handed to it now.
    if (__ccContentScaleFactor != 1) updateContentScaleFactor();
    setProjection(projection_);
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    // Touches from the view go to the shared dispatcher, which starts dispatching here.
    view->setTouchDelegate(dispatcher);
    dispatcher->setDispatchEvents(true);
}

float CCDirectorIOS::contentScaleFactor() const { return __ccContentScaleFactor; }

void CCDirectorIOS::setContentScaleFactor(float factor) {
    // The same factor recomputes nothing.
    if (factor == __ccContentScaleFactor) return;
    __ccContentScaleFactor = factor;
    winSizeInPixels_ = CGSize{winSizeInPoints_.width * factor, winSizeInPoints_.height * factor};
    if (openGLView_) updateContentScaleFactor();
    setProjection(projection_);
}

void CCDirectorIOS::updateContentScaleFactor() {
    // isContentScaleSupported_ only ever turns true here; a failed set leaves it as it was.
    if (openGLView_ && openGLView_->setContentScaleFactor(__ccContentScaleFactor)) isContentScaleSupported_ = true;
}

bool CCDirectorIOS::enableRetinaDisplay(bool enabled) {
    // Already at the asked scale: true with no change.
    if (enabled && __ccContentScaleFactor == 2) return true;
    if (!enabled && __ccContentScaleFactor == 1) return true;
    // Either way the view must accept scale 2 first, even when asking for 1.
    if (!openGLView_ || !openGLView_->setContentScaleFactor(2)) return false;
    const platform::Window* window = openGLView_->window();
    // An iPad takes the double-size art whatever its screen's scale.
    if (!CCFileUtils::isIpad() && window->scale() == 1) return false;
    // The final call sets the view's scale to the chosen value through updateContentScaleFactor.
    setContentScaleFactor(enabled ? 2 : 1);
    return true;
}

void CCDirectorIOS::reshapeProjection(CGSize size) {
    // Without a view there are no bounds to re-read: the size given stands for them.
    winSizeInPoints_ = openGLView_ ? openGLView_->bounds().size : size;
    winSizeInPixels_ = CGSize{winSizeInPoints_.width * __ccContentScaleFactor,
                              winSizeInPoints_.height * __ccContentScaleFactor};
    setProjection(projection_);
}

// Portrait flips y: with h 480, a touch at (10, 30) becomes (10, 450). Values outside 1..4 give
// the origin.
CGPoint CCDirectorIOS::convertToGL(CGPoint p) const {
    const float w = winSizeInPoints_.width, h = winSizeInPoints_.height;
    switch (deviceOrientation_) {
        case 1: return CGPoint{p.x, h - p.y};
        case 2: return CGPoint{w - p.x, p.y};
        case 3: return CGPoint{p.y, p.x};
        case 4: return CGPoint{h - p.y, w - p.x};
        default: return CGPoint{0, 0};
    }
}

// Portrait and upside down round the flipped coordinate toward zero.
CGPoint CCDirectorIOS::convertToUI(CGPoint p) const {
    const float w = winSizeInPoints_.width, h = winSizeInPoints_.height;
    switch (deviceOrientation_) {
        case 1: return CGPoint{p.x, std::trunc(h - p.y)};
        case 2: return CGPoint{std::trunc(w - p.x), p.y};
        case 3: return CGPoint{p.y, p.x};
        case 4: return CGPoint{w - p.y, h - p.x};
        default: return CGPoint{0, 0};
    }
}

// Landscape swaps width and height; winSizeInPoints_ stays the portrait bounds.
CGSize CCDirectorIOS::winSize() const {
    if (deviceOrientation_ == 3 || deviceOrientation_ == 4)
        return CGSize{winSizeInPoints_.height, winSizeInPoints_.width};
    return winSizeInPoints_;
}

// Follows the turned size, unlike winSizeInPixels_, which stays portrait.
CGSize CCDirectorIOS::winSizeInPixels() const {
    CGSize size = winSize();
    return CGSize{size.width * __ccContentScaleFactor, size.height * __ccContentScaleFactor};
}

void CCDirectorIOS::setDeviceOrientation(int orientation) {
    if (orientation == deviceOrientation_) return;
    deviceOrientation_ = orientation;
    UIApplication* application = UIApplication::sharedApplication();
    // Only the four known values turn the status bar; any other is stored anyway and logged.
    if (orientation >= kCCDeviceOrientationPortrait && orientation <= kCCDeviceOrientationLandscapeRight)
        application->setStatusBarOrientation(orientation, false);
    else
        platform::logLine("Director: Unknown device orientation");
    // The delegate is told even for an unknown value.
    if (UIApplicationDelegate* delegate = application->delegate()) delegate->updateHUDOrientation();
}

void CCDirectorIOS::applyOrientation() {
    // Turns about the centre, then moves back by the swapped half sizes for landscape so the
    // turned scene fills the portrait surface; e.g. 320x480 pixels gives w 160, h 240 and a move
    // back of (-240, -160). Portrait adds nothing.
    const float w = winSizeInPixels_.width / 2, h = winSizeInPixels_.height / 2;
    switch (deviceOrientation_) {
        case 2:
            ccGLTranslate(w, h, 0);
            rotateZ(180);
            ccGLTranslate(-w, -h, 0);
            break;
        case 3:
            ccGLTranslate(w, h, 0);
            rotateZ(-90);
            ccGLTranslate(-h, -w, 0);
            break;
        case 4:
            ccGLTranslate(w, h, 0);
            rotateZ(90);
            ccGLTranslate(-h, -w, 0);
            break;
        default: break;
    }
}

void CCDirectorIOS::end() {
    // Touch delegates are dropped before the base class ends.
    CCTouchDispatcher::sharedDispatcher()->removeAllDelegates();
    CCDirector::end();
}

// Timer

void CCDirectorTimer::startAnimation() {
    NSAssert(!running_, "animationTimer must be nil. Calling startAnimation twice?");
    resetLastUpdate();
    // The pacer is rebuilt from the current interval at each start.
    pacer_ = platform::FramePacer(animationInterval_);
    running_ = true;
}

void CCDirectorTimer::stopAnimation() { running_ = false; }

void CCDirectorTimer::setAnimationInterval(double interval) {
    animationInterval_ = interval;
    // A new interval reaches the pacer while running too.
    pacer_.setInterval(interval);
}

void CCDirectorTimer::mainLoop() {
    if (!running_) return;
    // Pacing off: frames run back to back.
    if (framePacing_) pacer_.waitForNextFrame();
    drawFrame();
}

// Fast

void CCDirectorFast::startAnimation() {
    NSAssert(!isRunning_, "isRunning must be NO. Calling startAnimation twice?");
    resetLastUpdate();
    isRunning_ = true;
}

void CCDirectorFast::stopAnimation() { isRunning_ = false; }

// No interval here: the frame rate follows the caller's loop.
void CCDirectorFast::setAnimationInterval(double) {
    platform::logLine("FastDirectory doesn't support setAnimationInterval, yet");
}

void CCDirectorFast::mainLoop() {
    if (!isRunning_) return;
    // Only while paused and pacing, a quarter-second sleep a pass keeps a paused loop from
    // spinning; running frames are never held back.
    if (isPaused_ && framePacing_) std::this_thread::sleep_for(std::chrono::microseconds(250000));
    drawFrame();
}

// Fast, threaded

CCDirectorFastThreaded::~CCDirectorFastThreaded() {
    {
        // cancelled_ is set under the lock, so a worker cannot miss it between its check and its
        // wait; the worker is joined after the wake.
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CCDirectorFastThreaded::startAnimation() {
    NSAssert(!isRunning_, "isRunning must be NO. Calling startAnimation twice?");
    resetLastUpdate();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        isRunning_ = true;
    }
    changed_.notify_all();
    // The worker is made at the first start and kept across stops; later starts only wake it.
    if (!worker_.joinable()) worker_ = std::thread(&CCDirectorFastThreaded::workerLoop, this);
}

void CCDirectorFastThreaded::stopAnimation() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        isRunning_ = false;
    }
    changed_.notify_all();
}

void CCDirectorFastThreaded::setAnimationInterval(double) {
    platform::logLine("FastDirector doesn't support setAnimationInterval, yet");
}

// Each pass sets frameRequested_ and waits until mainLoop clears it after drawing, or a stop or
// cancel ends the wait; the worker never draws itself.
void CCDirectorFastThreaded::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!cancelled_) {
        if (!isRunning_) {
            // Stopped: sleep until started again or the director goes away.
            changed_.wait(lock, [this] { return isRunning_ || cancelled_; });
            continue;
        }
        frameRequested_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !frameRequested_ || cancelled_ || !isRunning_; });
        // Paused with pacing: waits a quarter second, cut short only by cancel, before asking for
        // the next frame.
        if (isPaused_ && framePacing_)
            changed_.wait_for(lock, std::chrono::microseconds(250000), [this] { return bool(cancelled_); });
    }
}

void CCDirectorFastThreaded::mainLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!isRunning_) return;
    // Waits at most 100 ms, so the caller's loop keeps returning while the worker is slow; no
    // request means no frame.
    changed_.wait_for(lock, std::chrono::milliseconds(100), [this] { return frameRequested_ || !isRunning_; });
    if (!frameRequested_) return;
    // The lock is dropped while drawing, so the worker and stopAnimation are not blocked for the
    // whole frame.
    lock.unlock();
    drawFrame();
    lock.lock();
    // Clearing under the lock, then notifying, releases the worker's wait for this frame.
    frameRequested_ = false;
    lock.unlock();
    changed_.notify_all();
}

// Display link

void CCDirectorDisplayLink::startAnimation() {
    NSAssert(!linked_, "displayLink must be nil. Calling startAnimation twice?");
    resetLastUpdate();
    // Refreshes a frame at 60 Hz, truncated, at least 1; e.g. interval 0.05 gives 3 and a 0.05 s
    // pacer, and any interval under 1/60 gives 1.
    frameInterval_ = std::max(1, static_cast<int>(animationInterval_ * 60.0));
    pacer_ = platform::FramePacer(frameInterval_ / 60.0);
    linked_ = true;
}

void CCDirectorDisplayLink::stopAnimation() { linked_ = false; }

void CCDirectorDisplayLink::setAnimationInterval(double interval) {
    animationInterval_ = interval;
    // Restarting rebuilds frameInterval_ and the pacer; while stopped the new value waits for the
    // next start.
    if (linked_) {
        stopAnimation();
        startAnimation();
    }
}

void CCDirectorDisplayLink::mainLoop() {
    if (!linked_) return;
    // A swap that waits for the display already paces single refreshes.
    const bool vsync = openGLView_ && openGLView_->window()->hasVsync();
    // The pacer waits unless pacing is off or vsync already gives one frame a refresh; above one
    // refresh a frame it waits on top of vsync.
    if (framePacing_ && !(vsync && frameInterval_ == 1)) pacer_.waitForNextFrame();
    drawFrame();
}

}  // namespace glimward
