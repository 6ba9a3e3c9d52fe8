/*
 * Keeps process-wide hook state behind two mutexes: the path resolver and the observer list share
 * one, and the main-thread work queue has its own. Resolving and posting copy their state under
 * the lock and call out only after releasing it, so a resolver or observer may itself call back
 * into these functions. Work queued from any thread by runOnMainThread is run only by tick, in the
 * order it was queued.
 */
#include "AudioHooks.h"

#include <mutex>
#include <utility>
#include <vector>

namespace audio {

const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";
const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

namespace {
// Never destroyed: the audio manager is a static too, and its destructor still removes its observers
// when the process exits without ending the engine first.
std::mutex& hookMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
PathResolver& resolver() {
    static PathResolver* r = new PathResolver;
    return *r;
}
std::vector<std::pair<const void*, NotificationObserver>>& observers() {
    static auto* list = new std::vector<std::pair<const void*, NotificationObserver>>;
    return *list;
}
std::mutex& queueMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
std::vector<std::function<void()>>& pending() {
    static auto* q = new std::vector<std::function<void()>>;
    return *q;
}
}  // namespace

void setPathResolver(PathResolver r) {
    std::lock_guard<std::mutex> lock(hookMutex());
    resolver() = std::move(r);
}

std::string resolvePath(const std::string& name) {
    PathResolver r;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        // Copied so the resolver runs unlocked; a resolver that called setPathResolver would
        // otherwise block on this non-recursive mutex.
        r = resolver();
    }
    return r ? r(name) : name;
}

void addNotificationObserver(const void* owner, NotificationObserver observer) {
    std::lock_guard<std::mutex> lock(hookMutex());
    observers().emplace_back(owner, std::move(observer));
}

void removeNotificationObservers(const void* owner) {
    std::lock_guard<std::mutex> lock(hookMutex());
    auto& list = observers();
    // Walks from the back so each erase shifts only entries already checked, and removes every
    // entry of this owner, not just the first.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].first == owner) list.erase(list.begin() + static_cast<long>(i));
}

void postNotification(const std::string& name) {
    // Copied so an observer may add or remove observers while being called.
    std::vector<std::pair<const void*, NotificationObserver>> copy;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        copy = observers();
    }
    for (auto& entry : copy) entry.second(name);
}

void runOnMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(queueMutex());
    pending().push_back(std::move(work));
}

void tick(float) {
    static std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(queueMutex());
        if (pending().empty()) return;
        // Swapping takes the whole queue in one step: work queued while these run lands in the
        // emptied queue and waits for the next tick, and other threads are not held while work
        // runs.
        running.swap(pending());
    }
    for (auto& work : running) work();
    running.clear();
}

}  // namespace audio
