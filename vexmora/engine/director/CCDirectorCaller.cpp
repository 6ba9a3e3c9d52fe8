/*
 * Drives the frames of the program. Each pass of run() gathers the window's events and any
 * scripted events for the frame, delivers them in order, and polls the accelerometer. It then
 * arranges screenshots, ticks the clock and calls the director's main loop while the display link
 * is on, counts the frame, and finally paces or sleeps. The default life-cycle moments forward to
 * the director and the application object. A file-scope flag lets a signal handler stop the loop.
 */
#include "CCDirectorCaller.h"

#include "CCApplication.h"
#include "CCDirector.h"
#include "AccelerometerDispatcher.h"
#include "CCKeypadDispatcher.h"
#include "CCLog.h"
#include "EAGLView.h"

namespace engine {

namespace {
// Written only by requestQuitFromSignal. Being volatile sig_atomic_t lets a handler set it while
// run() reads it before and after input delivery.
volatile std::sig_atomic_t quitSignalled = 0;
// Longest sleep of a loop with nothing to draw: a quit signal is seen within it.
constexpr double kStoppedWaitSeconds = 0.25;
}  // namespace

void CCApplicationLifecycle::applicationWillResignActive() { CCDirector::sharedDirector()->pause(); }

void CCApplicationLifecycle::applicationDidBecomeActive() { CCDirector::sharedDirector()->resume(); }

void CCApplicationLifecycle::applicationDidEnterBackground() {
    // A null application object means the moment is skipped.
    if (CCApplication* application = CCApplication::sharedApplication())
        application->applicationDidEnterBackground();
}

void CCApplicationLifecycle::applicationWillEnterForeground() {
    if (CCApplication* application = CCApplication::sharedApplication())
        application->applicationWillEnterForeground();
}

long long CCApplicationLifecycle::framesDrawn() const { return CCDirector::sharedDirector()->getTotalFrames(); }

void CCDirectorCaller::requestQuitFromSignal() { quitSignalled = 1; }

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    // Created on the first call and never deleted; every later call returns the same object.
    static CCDirectorCaller* caller = new CCDirectorCaller();
    return caller;
}

// Frames are timed by a monotonic clock until setLaunchOptions replaces it, and 16 events fit
// before the buffer must grow.
CCDirectorCaller::CCDirectorCaller() : m_pClock(new platform::MonotonicClock()) { m_events.reserve(16); }

void CCDirectorCaller::destroy() {
    CCDirectorCaller* caller = sharedDirectorCaller();
    // Dropping the display link first means that any further pass draws nothing, and m_bQuit then
    // ends run() at its next check.
    caller->m_bDisplayLink = false;
    caller->m_bQuit = true;
}

void CCDirectorCaller::setAnimationInterval(double seconds) {
    m_bDisplayLink = false;
    // Truncates: 0.1 s gives 6, 0.02 s gives 1.2 and so 1, and 0.01 s gives 0, which is raised to
    // 1.
    m_nInterval = static_cast<int>(seconds * 60.0);
    if (m_nInterval < 1)
        m_nInterval = 1;
    startMainLoop();
}

void CCDirectorCaller::startMainLoop() {
    m_bDisplayLink = true;
    // The pacer period is m_nInterval refreshes at 60 Hz; interval 2 gives about 0.0333 s.
    m_pacer.setInterval(m_nInterval / 60.0);
}

void CCDirectorCaller::doCaller() { CCDirector::sharedDirector()->mainLoop(); }

void CCDirectorCaller::setLaunchOptions(const platform::LaunchOptions& options) {
    m_options = options;
    if (options.fixedStep)
        m_pClock.reset(new platform::FixedStepClock(1.0 / 60.0));
    else
        m_pClock.reset(new platform::MonotonicClock());
    // m_pClock owns the clock, and the director is handed the new one right after the old one is
    // freed.
    CCDirector::sharedDirector()->setClock(m_pClock.get());
    m_nextTimedShot = 0;
    m_pScript.reset();
    if (!options.inputFile.empty()) {
        m_pScript.reset(new platform::InputScript());
        // A script that fails to load is dropped, so the run goes on with window input only.
        if (!m_pScript->loadFile(options.inputFile))
            m_pScript.reset();
    }
}

long long CCDirectorCaller::run() {
    m_bQuit = false;
    while (!m_bQuit && !quitSignalled) {
        m_events.clear();
        EAGLView* view = EAGLView::sharedEGLView();
        if (view) {
            m_translator.setViewMapping(view->window().viewMapping());
            m_translator.pollEvents(m_events);
        }
        // Scripted events come after the window's, so they are delivered after them within the
        // same frame.
        if (m_pScript)
            m_pScript->eventsForFrame(m_llFrame, m_events);
        for (const platform::InputEvent& event : m_events)
            deliver(event);
        AccelerometerDispatcher::sharedAccelerometerDispather()->pollSensor();
        // A quit from delivery or from a signal ends the loop before this frame is drawn.
        if (m_bQuit || quitSignalled)
            break;

        // With --frames 3, frame 2 is the last, and run() returns 3. A value of 0 or less sets no
        // limit.
        const bool lastFrame = m_options.frames > 0 && m_llFrame + 1 >= m_options.frames;
        const auto& timed = m_options.timedScreenshots;
        // Shots whose frame has already passed are skipped and never taken.
        while (m_nextTimedShot < timed.size() && timed[m_nextTimedShot].frame < m_llFrame)
            ++m_nextTimedShot;
        const bool timedShot = m_nextTimedShot < timed.size() && timed[m_nextTimedShot].frame == m_llFrame;
        if (view && (timedShot || (lastFrame && !m_options.screenshotFile.empty()))) {
            // A frame the director did not draw leaves its picture pending: it shows what was on screen.
            if (view->hasPendingScreenshot())
                view->saveScreenshotNow();
            if (timedShot)
                view->requestScreenshot(timed[m_nextTimedShot++].file);
            if (lastFrame && !m_options.screenshotFile.empty())
                view->requestScreenshot(m_options.screenshotFile);
        }
        m_pClock->tick();
        if (m_bDisplayLink)
            doCaller();
        ++m_llFrame;
        // Breaking here skips the pace wait after the final frame.
        if (lastFrame)
            break;
        // Under fixed step the loop never blocks on window events, so a scripted run keeps going.
        if (!m_options.fixedStep && animationStopped())
            platform::InputTranslator::waitForEvents(kStoppedWaitSeconds);
        else
            pace();
    }
    // A last frame the director did not draw still leaves a picture behind.
    EAGLView* view = EAGLView::sharedEGLView();
    if (view && view->hasPendingScreenshot())
        view->saveScreenshotNow();
    return m_llFrame;
}

void CCDirectorCaller::pace() {
    // Fixed-step runs go as fast as frames can be made.
    if (m_options.fixedStep)
        return;
    EAGLView* view = EAGLView::sharedEGLView();
    // A vsync'd swap already waited for the refresh.
    if (view && view->window().hasVsync() && m_nInterval == 1 && m_bDisplayLink)
        return;
    m_pacer.waitForNextFrame();
}

bool CCDirectorCaller::animationStopped() const {
    // Only the display-link director can report a stop; any other director gives false, and the
    // loop keeps pacing.
    auto* director = dynamic_cast<CCDisplayLinkDirector*>(CCDirector::sharedDirector());
    return director && director->isInvalid();
}

void CCDirectorCaller::setLifecycle(CCApplicationLifecycle* lifecycle) {
    m_pLifecycle = lifecycle ? lifecycle : &m_defaultLifecycle;
}

void CCDirectorCaller::deliver(const platform::InputEvent& event) {
    using Type = platform::InputEvent::Type;
    CCDirector* director = CCDirector::sharedDirector();
    switch (event.type) {
    case Type::TouchBegan:
    case Type::TouchMoved:
    case Type::TouchEnded:
    case Type::TouchCancelled:
    case Type::Text:
    case Type::TextEditing:
    case Type::BackspaceKey:
        if (EAGLView* view = EAGLView::sharedEGLView())
            view->handleInputEvent(event);
        break;
    case Type::BackKey:
        // Back and menu keys go to the keypad dispatcher as its own messages.
        director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
        break;
    case Type::MenuKey:
        director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeMenuClicked);
        break;
    case Type::FocusLost:
    case Type::Minimised:
    case Type::FocusGained:
    case Type::Restored:
    case Type::LowMemory:
        // m_lifecycleState turns these events into the moments called on m_pLifecycle.
        m_lifecycleState.deliver(event, *m_pLifecycle);
        break;
    case Type::QuitRequested:
        m_bQuit = true;
        break;
    case Type::ReturnKey:
    case Type::KeyDown:
    case Type::KeyUp:
        // Other keys are not acted on here.
        break;
    }
}

}  // namespace engine
