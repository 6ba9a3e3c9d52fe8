/*
 * Turns window events into the game's lifecycle moments, using three flags that make each
 * transition happen once. deliver routes each event type to one transition. enterBackground
 * resigns active first, and returnToForeground wakes the sleepers before telling
 * will-enter-foreground and then becoming active. A process-wide, mutex-guarded list of background
 * sleepers is put to sleep on entering the background and woken on return. The list is shared by
 * every lifecycle.
 */
#include "AppLifecycle.h"

#include "Log.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Sleepers {
    std::mutex mutex;
    std::vector<std::pair<int, BackgroundSleeper>> list;
    int nextId = 1;
    bool asleep = false;
};

// Never destroyed: a sound engine may still remove itself while the process exits.
Sleepers& sleepers() {
    static Sleepers* s = new Sleepers;
    return *s;
}

// Called under the lock, so a sleeper being removed is never called after its removal returns.
void setSleepersAsleep(bool asleep) {
    Sleepers& s = sleepers();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A repeated call with the same state does nothing, so each sleeper only ever sees sleep and
    // wake calls alternate.
    if (s.asleep == asleep) return;
    s.asleep = asleep;
    for (auto& entry : s.list) entry.second(asleep);
}

void logFrames(const char* move, const AppMoments& moments) {
    const long long frames = moments.framesDrawn();
    // A negative count means the game does not count frames, so nothing is logged.
    if (frames < 0) return;
    logLine(std::string("lifecycle: ") + move + " after " + std::to_string(frames) + " frames drawn");
}

}  // namespace

int addBackgroundSleeper(BackgroundSleeper sleeper) {
    Sleepers& s = sleepers();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int id = s.nextId++;
    // The new sleeper is told to sleep while the lock is held, so it cannot miss a wake that
    // happens between that call and its listing.
    if (s.asleep) sleeper(true);
    s.list.emplace_back(id, std::move(sleeper));
    return id;
}

void removeBackgroundSleeper(int id) {
    Sleepers& s = sleepers();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An id that is unknown or was already removed is ignored.
    for (auto it = s.list.begin(); it != s.list.end(); ++it)
        if (it->first == id) {
            s.list.erase(it);
            return;
        }
}

AppLifecycle::~AppLifecycle() {
    if (inBackground_) setSleepersAsleep(false);
}

bool AppLifecycle::deliver(const InputEvent& event, AppMoments& moments) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::FocusLost: resignActive(moments); return true;
        case Type::Minimised: enterBackground(moments); return true;
        case Type::FocusGained:
        case Type::Restored: returnToForeground(moments); return true;
        case Type::LowMemory: moments.applicationDidReceiveMemoryWarning(); return true;
        default: return false;
    }
}

void AppLifecycle::resignActive(AppMoments& moments) {
    if (!active_) return;
    active_ = false;
    moments.applicationWillResignActive();
}

void AppLifecycle::becomeActive(AppMoments& moments) {
    if (active_) return;
    active_ = true;
    moments.applicationDidBecomeActive();
}

void AppLifecycle::enterBackground(AppMoments& moments) {
    if (inBackground_) return;
    // Resigning first keeps the order will-resign-active then did-enter-background. When focus was
    // already lost, resigning again does nothing.
    resignActive(moments);
    inBackground_ = true;
    moments.applicationDidEnterBackground();
    logFrames("entered the background", moments);
    setSleepersAsleep(true);
}

void AppLifecycle::returnToForeground(AppMoments& moments) {
    if (inBackground_) {
        setSleepersAsleep(false);
        logFrames("returning to the foreground", moments);
    }
    // Regaining focus after only losing it skips will-enter-foreground and just becomes active.
    // After a minimise, the sleepers wake, will-enter-foreground is told, and then
    // did-become-active.
    if (inBackground_ || awayAtURL_) {
        inBackground_ = false;
        awayAtURL_ = false;
        moments.applicationWillEnterForeground();
    }
    becomeActive(moments);
}

}  // namespace platform
