#pragma once
// The phone's application moments, made from what a desktop window reports. Focus lost is
// will-resign-active; a minimise is will-resign-active (when still active), then
// did-enter-background; coming back (focus gained or restored) is will-enter-foreground (only after
// a minimise, or after the game handed an address to another program), then did-become-active.
// Each moment is told once, in that order, whatever order the window system sends its events in,
// so a game never starts its frame loop twice. The system's low-memory notice is the memory warning.
//
// While the game is in the background the process's background sleepers (the sound device) sleep
// too: put to sleep after the game's own did-enter-background, woken before its will-enter-foreground.
// Each move logs how many frames the game had drawn, so a run's log shows that none were drawn between.
#include "InputEvent.h"

#include <functional>

namespace platform {

// What the game does at each moment.
class AppMoments {
public:
    virtual ~AppMoments() = default;
    virtual void applicationWillResignActive() = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationDidReceiveMemoryWarning() = 0;
    // Frames the game has drawn so far, for the log; negative when it does not count them.
    virtual long long framesDrawn() const { return -1; }
};

class AppLifecycle {
public:
    AppLifecycle() = default;
    // A lifecycle that goes while in the background wakes the sleepers it put to sleep.
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Tells `moments` what a focus, minimise or low-memory event means; false (and nothing told) for
    // any other event.
    bool deliver(const InputEvent& event, AppMoments& moments);
    // The game handed an address to another program: the window's focus coming back is a return to
    // the foreground, as when it is restored.
    void openedURL() { awayAtURL_ = true; }

    bool active() const { return active_; }
    bool inBackground() const { return inBackground_; }

private:
    void resignActive(AppMoments& moments);
    void becomeActive(AppMoments& moments);
    void enterBackground(AppMoments& moments);
    void returnToForeground(AppMoments& moments);

    bool active_ = true;
    bool inBackground_ = false;
    bool awayAtURL_ = false;
};

// Something of the process's own that sleeps while the game is in the background: called with true
// to sleep, false to wake, on the thread that delivers the game's moments. One added while the game
// is in the background is put to sleep at once. Returns the id that removes it; once removal returns
// it is never called again. Thread-safe.
using BackgroundSleeper = std::function<void(bool asleep)>;
int addBackgroundSleeper(BackgroundSleeper sleeper);
void removeBackgroundSleeper(int id);

}  // namespace platform
