#pragma once
// Stands in for the display link: runs the director's main loop once per frame. A frame comes
// from a vsync'd buffer swap, or from a timer when the swap does not wait (or the interval is
// longer than one refresh). The run loop also delivers window and scripted input and honours
// the launch options (--frames, --fixed-step, --input, --screenshot, --screenshot-at).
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
    void deliver(const platform::InputEvent& event);
    void pace();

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
};

}  // namespace engine
