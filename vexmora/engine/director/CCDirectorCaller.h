#pragma once
// Stands in for the display link: runs the director's main loop once per frame. A frame comes
// from a vsync'd buffer swap, or from a timer when the swap does not wait (or the interval is
// longer than one refresh). The run loop also delivers window and scripted input and honours
// the launch options (--frames, --fixed-step, --input, --screenshot, --screenshot-at). While the
// director's animation is stopped (in the background) the loop sleeps until a window event comes.
#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/FramePacer.h"
#include "platform/InputEvent.h"
#include "platform/InputScript.h"
#include "platform/InputTranslator.h"
#include "platform/LaunchOptions.h"

#include <csignal>
#include <memory>
#include <vector>

namespace engine {

// The platform side of the application (the game's controller) answers the window's life-cycle
// moments. The defaults are the least the engine needs: the director pauses and resumes, the
// application object leaves for the background and comes back, and a memory warning is let be.
class CCApplicationLifecycle : public platform::AppMoments {
public:
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override {}
    // The director's frames, as the log of each move to and from the background gives them.
    long long framesDrawn() const override;
};

class CCDirectorCaller {
public:
    static CCDirectorCaller* sharedDirectorCaller();
    // Invalidates the display link and stops the run loop after the current frame.
    static void destroy();

    // Display refreshes per frame: the integer part of seconds x 60 (at least 1).
    void setAnimationInterval(double seconds);
    // Builds the display link anew.
    void startMainLoop();
    // One display-link callback.
    void doCaller();

    int getInterval() const { return m_nInterval; }
    bool hasDisplayLink() const { return m_bDisplayLink; }

    // Input scripts, frame limit, fixed step and screenshot come from here; call before run().
    void setLaunchOptions(const platform::LaunchOptions& options);
    // Null gives the defaults back. Not owned.
    void setLifecycle(CCApplicationLifecycle* lifecycle);
    CCApplicationLifecycle* getLifecycle() const { return m_pLifecycle; }
    // The game has handed an address to another application: the window's focus coming back is a
    // return to the foreground, as when it is restored.
    void applicationOpenedURL() { m_lifecycleState.openedURL(); }
    // What one event of the window or the script does; run() delivers each frame's in order.
    // Focus and minimising become the life-cycle moments, each told once and in the phone's order:
    // a return runs will-enter-foreground, then did-become-active. Low memory is the memory warning.
    void deliver(const platform::InputEvent& event);
    // Runs frames until quit(), the window is closed, the director ends or --frames is reached.
    // Returns the number of frames run.
    long long run();
    void quit() { m_bQuit = true; }
    // Async-signal-safe: only sets a flag, which the loop reads before each frame and then stops
    // as when the window is closed. For SIGINT / SIGTERM handlers.
    static void requestQuitFromSignal();
    long long frameCount() const { return m_llFrame; }
    platform::Clock& clock() { return *m_pClock; }

private:
    CCDirectorCaller();
    void pace();
    // Nothing is drawn while the director's animation is stopped (in the background).
    bool animationStopped() const;

    int m_nInterval = 1;
    bool m_bDisplayLink = false;
    bool m_bQuit = false;
    long long m_llFrame = 0;
    platform::LaunchOptions m_options;
    std::unique_ptr<platform::Clock> m_pClock;
    platform::FramePacer m_pacer;
    platform::InputTranslator m_translator;
    std::unique_ptr<platform::InputScript> m_pScript;
    std::size_t m_nextTimedShot = 0;
    std::vector<platform::InputEvent> m_events;
    CCApplicationLifecycle m_defaultLifecycle;
    CCApplicationLifecycle* m_pLifecycle = &m_defaultLifecycle;
    platform::AppLifecycle m_lifecycleState;
};

}  // namespace engine
