#pragma once
// Once-per-frame callbacks. An update registration calls a target's update(dt) every frame in
// priority order (lower first; ties in order of registration); a timer calls one of a target's
// operations whenever its interval has passed. Both can be paused per target. Callbacks may
// schedule and unschedule anything, themselves included: removals during a tick are deferred or
// salvaged so that no list is changed under the walk. Main thread only: a registration, pause or
// removal asked on another thread (a level built on its loader thread) is queued, with its target
// held, and applied in order at the start of the next tick once no thread holds the queue.
#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "base/NSObject.h"
#include "base/ccCArray.h"
#include "base/ccIdentityTable.h"
#include "platform/TaskQueue.h"

namespace glimward {

// A target's operation taking the delta time in seconds, resolved once at registration.
using ccTimeSelector = void (NSObject::*)(float);

template <class T>
ccTimeSelector ccSelector(void (T::*selector)(float)) {
    static_assert(std::is_base_of<NSObject, T>::value, "a selector's class must derive from NSObject");
    return static_cast<ccTimeSelector>(selector);
}

class CCTimer : public NSObject {
public:
    // Autoreleased.
    static CCTimer* timerWithTarget(NSObject* target, ccTimeSelector selector, float interval = 0);

    // A timer needs a target and a selector.
    bool init() override;
    bool initWithTarget(NSObject* target, ccTimeSelector selector, float interval = 0);

    // The first step only starts the clock; the callback gets the time since its previous call.
    void update(float dt);

    float interval() const { return interval_; }
    void setInterval(float interval) { interval_ = interval; }
    NSObject* target() const { return target_; }
    ccTimeSelector selector() const { return selector_; }
    std::string description() const override;

private:
    NSObject* target_ = nullptr;  // not owned
    ccTimeSelector selector_ = nullptr;
    float elapsed_ = -1;
    float interval_ = 0;
};

class CCScheduler : public NSObject {
public:
    static CCScheduler* sharedScheduler();
    // Unschedules everything and drops the shared scheduler; the next use makes a new one.
    static void purgeSharedScheduler();

    // Becomes the shared scheduler; a second one is a programming error.
    CCScheduler();
    ~CCScheduler() override;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float timeScale) { timeScale_ = timeScale; }

    // Runs one frame: what other threads queued, updates by priority, then every target's timers
    // in registration order.
    void tick(float dt);

    // Applies what other threads queued so far, unless a thread holds the queue; for the main
    // thread before it takes over nodes a loader built (their schedules and actions must be in
    // place before they run or go).
    void applyQueuedRequests();
    // A thread building nodes for the main thread holds the queue until it hands them over, so
    // that no action starts on a node it is still setting up. Thread-safe; calls pair up.
    void holdQueuedRequests() { ++holds_; }
    void releaseQueuedRequests() { --holds_; }
    // For the action manager: on another thread, queues the work (the objects held until then) and
    // answers true; on the main thread answers false and the caller goes on.
    bool deferredFromOtherThread(std::initializer_list<NSObject*> keep, std::function<void()> work);

    // Adds a timer, or changes the interval of the target's timer with that selector.
    void scheduleSelector(ccTimeSelector selector, NSObject* target, float interval, bool paused);
    template <class T>
    void scheduleSelector(void (T::*selector)(float), typename std::common_type<T>::type* target, float interval,
                          bool paused) {
        scheduleSelector(ccSelector(selector), target, interval, paused);
    }
    void unscheduleSelector(ccTimeSelector selector, NSObject* target);
    template <class T>
    void unscheduleSelector(void (T::*selector)(float), typename std::common_type<T>::type* target) {
        unscheduleSelector(ccSelector(selector), target);
    }

    // Calls target->update(dt) every frame. A target already registered keeps its registration.
    template <class T>
    void scheduleUpdateForTarget(T* target, int priority, bool paused) {
        scheduleUpdateForTarget(target, ccSelector(&T::update), priority, paused);
    }
    void scheduleUpdateForTarget(NSObject* target, ccTimeSelector update, int priority, bool paused);
    void unscheduleUpdateForTarget(NSObject* target);

    void unscheduleAllSelectorsForTarget(NSObject* target);
    void unscheduleAllSelectors();

    void pauseTarget(NSObject* target);
    void resumeTarget(NSObject* target);
    // Whether the target's timers are paused; false for a target without timers.
    bool isTargetPaused(NSObject* target) const;

private:
    struct _listEntry {
        _listEntry* prev;
        _listEntry* next;
        ccTimeSelector impMethod;
        NSObject* target;
        int priority;
        bool paused;
        bool removePending;
    };
    struct _list {
        _listEntry* head;
        _listEntry* tail;  // priority 0 appends in constant time
    };
    struct _hashUpdateEntry {
        _list* list;
        _listEntry* entry;
    };
    struct _hashSelectorEntry {
        ccArray* timers;
        int timerPos;  // may step back to -1 when the timer at 0 goes during its own call
        CCTimer* tickingTimer;
        bool tickingTimerSalvaged;
        bool paused;
    };
    using UpdateTable = ccIdentityTable<_hashUpdateEntry>;
    using SelectorTable = ccIdentityTable<_hashSelectorEntry>;

    void priorityIn(_list* list, NSObject* target, ccTimeSelector update, int priority, bool paused);
    void appendIn(_list* list, NSObject* target, ccTimeSelector update, bool paused);
    void removeHashElement(SelectorTable::Entry* element);
    void removeUpdateFromHash(UpdateTable::Entry* element);
    void releaseTarget(NSObject* target);

    float timeScale_ = 1.0f;
    void link(_list* list, _listEntry* entry, _listEntry* before);
    void addToHash(_list* list, _listEntry* entry);

    _list updatesNeg_{};
    _list updates0_{};
    _list updatesPos_{};
    UpdateTable hashForUpdates_;
    SelectorTable hashForSelectors_;
    SelectorTable::Entry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
    bool updateHashLocked_ = false;
    int pendingUpdateRemovals_ = 0;  // entries flagged removePending during this tick
    // Targets let go of during a tick, released when it ends: a target's destructor may
    // unschedule others, which must not happen under a walk.
    std::vector<NSObject*> pendingReleases_;
    platform::TaskQueue fromOtherThreads_;
    std::atomic<int> holds_{0};
};

}  // namespace glimward
