/*
 * Runs per-frame callbacks for the engine. CCTimer counts the time since its last call and calls
 * its target's selector once the interval has passed. The scheduler keeps update registrations in
 * three linked lists (negative, zero and positive priority), found by target through
 * hashForUpdates_, and keeps a per-target array of timers in hashForSelectors_. Each table entry
 * retains its target once, and releaseTarget gives it back. While tick walks these structures,
 * removals are only flagged or salvaged and releases are deferred, so that nothing is unlinked or
 * freed under the walk; the deferred releases run after the walk ends.
 */
#include "director/CCScheduler.h"

#include <cinttypes>
#include <cstdio>

#include "base/ccMacros.h"
#include "support/ccMainQueue.h"

namespace glimward {

// ---- CCTimer ----

CCTimer* CCTimer::timerWithTarget(NSObject* target, ccTimeSelector selector, float interval) {
    // If init fails, the new object is released so that nothing leaks; on success the caller gets
    // an autoreleased timer.
    CCTimer* timer = new CCTimer();
    if (!timer->initWithTarget(target, selector, interval)) {
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool CCTimer::init() {
    NSAssert(false, "CCTimer: Init not supported.");
    return false;
}

bool CCTimer::initWithTarget(NSObject* target, ccTimeSelector selector, float interval) {
    target_ = target;
    selector_ = selector;
    interval_ = interval;
    // -1 marks a timer that has not started yet; see update.
    elapsed_ = -1;
    return true;
}

void CCTimer::update(float dt) {
    // Example with interval 0.5 and steps of 0.2: the elapsed time goes 0, 0.2, 0.4, 0.6, and the
    // fourth step fires the callback with 0.6.
    if (elapsed_ == -1) {
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    if (elapsed_ >= interval_) {
        (target_->*selector_)(elapsed_);
        // Resetting to zero drops the overshoot, so the extra 0.1 in the example does not count
        // toward the next period.
        elapsed_ = 0;
    }
}

std::string CCTimer::description() const {
    // A member-function pointer carries no name, so the selector is not spelled out.
    char address[32];
    // The timer's address, written in hexadecimal and padded to at least eight digits.
    std::snprintf(address, sizeof address, "%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(this));
    return "<" + className() + " = " + address + " | target:" + (target_ ? target_->className() : "(null)") +
           " selector:(member function)>";
}

// ---- CCScheduler ----

namespace {
CCScheduler* sharedScheduler_ = nullptr;
}

CCScheduler* CCScheduler::sharedScheduler() {
    // The constructor stores itself in sharedScheduler_, so the result of new is not kept here.
    if (!sharedScheduler_) new CCScheduler();
    return sharedScheduler_;
}

void CCScheduler::purgeSharedScheduler() {
    // The pointer is cleared even if other references keep the object alive.
    if (sharedScheduler_) sharedScheduler_->release();
    sharedScheduler_ = nullptr;
}

CCScheduler::CCScheduler() {
    NSAssert(sharedScheduler_ == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedScheduler_ = this;
    pendingReleases_.reserve(16);
}

CCScheduler::~CCScheduler() {
    // Gives back the hold on every target that has timers or an update registration.
    unscheduleAllSelectors();
    if (sharedScheduler_ == this) sharedScheduler_ = nullptr;
}

void CCScheduler::releaseTarget(NSObject* target) {
    // During a tick, the release waits in pendingReleases_ until the tick ends, because a
    // destructor may unschedule other targets.
    if (updateHashLocked_) {
        pendingReleases_.push_back(target);
    } else {
        target->release();
    }
}

bool CCScheduler::deferredFromOtherThread(std::initializer_list<NSObject*> keep, std::function<void()> work) {
    // On the main thread, the caller does the work itself straight away.
    if (ccIsMainThread()) return false;
    std::vector<NSObject*> held;
    for (NSObject* object : keep) {
        // Null objects are skipped. The others stay retained until the queued work has run, and
        // are released after it.
        if (!object) continue;
        object->retain();
        held.push_back(object);
    }
    // Posted work runs in the order it was posted when the queue drains.
    fromOtherThreads_.post([held = std::move(held), work = std::move(work)] {
        work();
        for (NSObject* object : held) object->release();
    });
    return true;
}

void CCScheduler::applyQueuedRequests() {
    // While any thread holds the queue, requests wait for a later tick.
    if (ccIsMainThread() && holds_ == 0) fromOtherThreads_.drain();
}

void CCScheduler::tick(float dt) {
    applyQueuedRequests();
    // While this flag is set, unscheduleUpdateForTarget flags entries instead of unlinking them,
    // and releaseTarget defers its releases.
    updateHashLocked_ = true;
    // Example: a time scale of 0.5 turns a step of 0.016 into 0.008, for both updates and timers.
    if (timeScale_ != 1.0f) dt *= timeScale_;

    // The successor is taken before each call: entries are only flagged, never unlinked, while locked.
    for (_list* list : {&updatesNeg_, &updates0_, &updatesPos_}) {
        // Priorities run negative first, then zero, then positive. Paused entries and entries
        // flagged for removal are skipped.
        for (_listEntry *entry = list->head, *next = nullptr; entry; entry = next) {
            next = entry->next;
            if (!entry->paused && !entry->removePending) (entry->target->*entry->impMethod)(dt);
        }
    }

    for (SelectorTable::Entry* element = hashForSelectors_.first(); element;) {
        // When a callback empties the timers of the target being walked, this tells unscheduling
        // to set currentTargetSalvaged_ instead of erasing the element.
        currentTarget_ = element;
        currentTargetSalvaged_ = false;
        _hashSelectorEntry& e = element->value;
        if (!e.paused) {
            // The count is re-read: timers added to this target now still run in this tick.
            for (e.timerPos = 0; e.timerPos < int(e.timers->count); ++e.timerPos) {
                // Recording the running timer lets an unschedule from its own callback retain it,
                // so that it stays alive until the release below.
                e.tickingTimer = static_cast<CCTimer*>(e.timers->items[e.timerPos]);
                e.tickingTimerSalvaged = false;
                e.tickingTimer->update(dt);
                if (e.tickingTimerSalvaged) e.tickingTimer->release();
                e.tickingTimer = nullptr;
            }
        }
        // The successor is read after the callbacks, so it reflects any elements they added or
        // removed.
        SelectorTable::Entry* next = element->next;
        // A target emptied during its own timers is erased only now. If its timers were scheduled
        // again, the count is not zero and the element stays.
        if (currentTargetSalvaged_ && e.timers->count == 0) removeHashElement(element);
        element = next;
    }

    // Thousands of updates and most ticks unschedule none: the lists are walked again only for those.
    if (pendingUpdateRemovals_ > 0) {
        for (_list* list : {&updatesNeg_, &updates0_, &updatesPos_}) {
            for (_listEntry *entry = list->head, *next = nullptr; entry; entry = next) {
                next = entry->next;
                // The flag is still set, so releaseTarget defers these releases to the end of the
                // tick.
                if (entry->removePending) removeUpdateFromHash(hashForUpdates_.find(entry->target));
            }
        }
        pendingUpdateRemovals_ = 0;
    }

    // The flag is cleared before releasing, so that unschedules from destructors act at once
    // instead of being deferred.
    updateHashLocked_ = false;
    currentTarget_ = nullptr;
    // Releasing may destroy targets whose destructors push more releases; index, not iterators.
    for (size_t i = 0; i < pendingReleases_.size(); ++i) pendingReleases_[i]->release();
    pendingReleases_.clear();
}

// ---- timers ----

void CCScheduler::scheduleSelector(ccTimeSelector selector, NSObject* target, float interval, bool paused) {
    // On another thread, the arguments are copied into the queued call and the target is held
    // until the call runs.
    if (deferredFromOtherThread({target}, [=] { scheduleSelector(selector, target, interval, paused); })) return;
    NSAssert(selector != nullptr, "Argument selector must be non-nil");
    NSAssert(target != nullptr, "Argument target must be non-nil");

    SelectorTable::Entry* element = hashForSelectors_.find(target);
    if (!element) {
        // The first timer for a target creates its element with that pause state and retains the
        // target once; removeHashElement gives that hold back.
        element = hashForSelectors_.insert(target);
        element->value.paused = paused;
        target->retain();
    } else {
        NSAssert(element->value.paused == paused,
                 "CCScheduler. Trying to schedule a selector with a pause value different than the target");
    }

    _hashSelectorEntry& e = element->value;
    // The timers array is created on first use, with room for 10.
    if (!e.timers) {
        e.timers = ccArrayNew(10);
    } else {
        for (uint32_t i = 0; i < e.timers->count; ++i) {
            CCTimer* timer = static_cast<CCTimer*>(e.timers->items[i]);
            // A selector that is already scheduled only gets its new interval; its elapsed time is
            // kept.
            if (timer->selector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    }

    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval);
    ccArrayAppendObject(e.timers, timer);
    timer->release();
}

void CCScheduler::unscheduleSelector(ccTimeSelector selector, NSObject* target) {
    if (deferredFromOtherThread({target}, [=] { unscheduleSelector(selector, target); })) return;
    // Both arguments null is ignored quietly; only one of them null trips an assert.
    if (!selector && !target) return;
    NSAssert(target != nullptr, "Target MUST not be nil");
    NSAssert(selector != nullptr, "Selector MUST not be NULL");

    SelectorTable::Entry* element = hashForSelectors_.find(target);
    if (!element) return;
    _hashSelectorEntry& e = element->value;
    // Only the first timer with this selector is removed.
    for (uint32_t i = 0; i < e.timers->count; ++i) {
        CCTimer* timer = static_cast<CCTimer*>(e.timers->items[i]);
        if (timer->selector() != selector) continue;

        // The running call keeps a live timer; the tick lets it go afterwards.
        if (timer == e.tickingTimer && !e.tickingTimerSalvaged) {
            timer->retain();
            e.tickingTimerSalvaged = true;
        }
        // Example: while the tick is at position 2, removing index 1 moves position back to 1. The
        // loop's ++ then reaches the timer that used to be at index 3.
        ccArrayRemoveObjectAtIndex(e.timers, i);
        // So that the tick does not skip the timer that moved into the freed place.
        if (e.timerPos >= int(i)) --e.timerPos;

        if (e.timers->count == 0) {
            // The tick is still walking this target, so it erases the element itself once the
            // target's timers are done.
            if (currentTarget_ == element) {
                currentTargetSalvaged_ = true;
            } else {
                removeHashElement(element);
            }
        }
        return;
    }
}

void CCScheduler::removeHashElement(SelectorTable::Entry* element) {
    // The table's key is the target pointer.
    NSObject* target = static_cast<NSObject*>(const_cast<void*>(element->key));
    ccArrayFree(element->value.timers);
    hashForSelectors_.erase(element);
    releaseTarget(target);
}

// ---- updates ----

void CCScheduler::link(_list* list, _listEntry* entry, _listEntry* before) {
    // The entry is linked in before before; a null before appends it at the tail.
    _listEntry* after = before ? before->prev : list->tail;
    entry->prev = after;
    entry->next = before;
    if (after) after->next = entry; else list->head = entry;
    if (before) before->prev = entry; else list->tail = entry;
}

void CCScheduler::addToHash(_list* list, _listEntry* entry) {
    UpdateTable::Entry* element = hashForUpdates_.insert(entry->target);
    element->value = _hashUpdateEntry{list, entry};
    // The update registration holds one reference to the target; removeUpdateFromHash releases it.
    entry->target->retain();
}

void CCScheduler::priorityIn(_list* list, NSObject* target, ccTimeSelector update, int priority, bool paused) {
    _listEntry* entry = new _listEntry{nullptr, nullptr, update, target, priority, paused, false};
    // After the last priority not greater, so that ties keep the order of registration; sought from
    // the tail, where thousands of systems of one priority join in constant time.
    _listEntry* after = list->tail;
    while (after && after->priority > priority) after = after->prev;
    // Example: the list holds priorities 1, 3, 3, 5 and a new 3 arrives. The walk steps back past
    // 5, stops at the last 3 and links the new entry before 5.
    link(list, entry, after ? after->next : list->head);
    addToHash(list, entry);
}

void CCScheduler::appendIn(_list* list, NSObject* target, ccTimeSelector update, bool paused) {
    _listEntry* entry = new _listEntry{nullptr, nullptr, update, target, 0, paused, false};
    link(list, entry, nullptr);
    addToHash(list, entry);
}

void CCScheduler::scheduleUpdateForTarget(NSObject* target, ccTimeSelector update, int priority, bool paused) {
    if (deferredFromOtherThread({target}, [=] { scheduleUpdateForTarget(target, update, priority, paused); })) return;
    NSAssert(target != nullptr, "Argument target must be non-nil");
    NSAssert(update != nullptr, "Argument selector must be non-nil");
    // If the target is already registered, this call's priority, selector and pause state are
    // ignored.
    if (UpdateTable::Entry* element = hashForUpdates_.find(target)) {
        // Scheduled again before a pending removal took effect: the old registration stays.
        if (element->value.entry->removePending) --pendingUpdateRemovals_;
        element->value.entry->removePending = false;
        return;
    }
    // The sign of the priority picks the list; zero goes in its own list, where entries only
    // append.
    if (priority == 0) {
        appendIn(&updates0_, target, update, paused);
    } else if (priority < 0) {
        priorityIn(&updatesNeg_, target, update, priority, paused);
    } else {
        priorityIn(&updatesPos_, target, update, priority, paused);
    }
}

void CCScheduler::unscheduleUpdateForTarget(NSObject* target) {
    if (deferredFromOtherThread({target}, [=] { unscheduleUpdateForTarget(target); })) return;
    if (!target) return;
    UpdateTable::Entry* element = hashForUpdates_.find(target);
    if (!element) return;
    if (updateHashLocked_) {
        // Counted once per entry, even when asked again during the same tick.
        if (!element->value.entry->removePending) ++pendingUpdateRemovals_;
        element->value.entry->removePending = true;
    } else {
        removeUpdateFromHash(element);
    }
}

void CCScheduler::removeUpdateFromHash(UpdateTable::Entry* element) {
    _list* list = element->value.list;
    _listEntry* entry = element->value.entry;
    // Unlinking updates head or tail when the entry was at an end of the list.
    if (entry->prev) entry->prev->next = entry->next; else list->head = entry->next;
    if (entry->next) entry->next->prev = entry->prev; else list->tail = entry->prev;
    NSObject* target = entry->target;
    // The entry is freed first; the target's release may be deferred until the tick ends.
    delete entry;
    hashForUpdates_.erase(element);
    releaseTarget(target);
}

// ---- everything of a target ----

void CCScheduler::unscheduleAllSelectorsForTarget(NSObject* target) {
    if (deferredFromOtherThread({target}, [=] { unscheduleAllSelectorsForTarget(target); })) return;
    if (!target) return;
    if (SelectorTable::Entry* element = hashForSelectors_.find(target)) {
        _hashSelectorEntry& e = element->value;
        // The running timer is retained only if the array still holds it, so that the removal
        // below cannot free it during its own call.
        if (e.tickingTimer && !e.tickingTimerSalvaged && ccArrayContainsObject(e.timers, e.tickingTimer)) {
            e.tickingTimer->retain();
            e.tickingTimerSalvaged = true;
        }
        ccArrayRemoveAllObjects(e.timers);
        // Here the tick erases the emptied element later, and the code falls through to drop the
        // update registration.
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            // The update registration, if any, still holds the target while the timers' hold goes.
            UpdateTable::Entry* update = hashForUpdates_.find(target);
            removeHashElement(element);
            if (update) unscheduleUpdateForTarget(target);
            return;
        }
    }
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleAllSelectors() {
    // Held across the loop: releasing one target may unschedule another from its destructor.
    std::vector<NSObject*> targets;
    // The targets are collected first, because unscheduling erases elements from the table being
    // walked.
    for (SelectorTable::Entry* e = hashForSelectors_.first(); e; e = e->next)
        targets.push_back(static_cast<NSObject*>(const_cast<void*>(e->key)));
    for (NSObject* t : targets) t->retain();
    for (NSObject* t : targets) unscheduleAllSelectorsForTarget(t);
    for (NSObject* t : targets) t->release();

    // Targets that also had timers usually lost their update registration in the first pass, so
    // this pass mostly finds targets that only have an update.
    targets.clear();
    for (const _list* list : {&updates0_, &updatesNeg_, &updatesPos_})
        for (_listEntry* entry = list->head; entry; entry = entry->next) targets.push_back(entry->target);
    for (NSObject* t : targets) t->retain();
    for (NSObject* t : targets) unscheduleUpdateForTarget(t);
    for (NSObject* t : targets) t->release();
}

void CCScheduler::pauseTarget(NSObject* target) {
    if (deferredFromOtherThread({target}, [=] { pauseTarget(target); })) return;
    NSAssert(target != nullptr, "target must be non nil");
    // A target with neither timers nor an update registration is left unchanged.
    if (SelectorTable::Entry* element = hashForSelectors_.find(target)) element->value.paused = true;
    if (UpdateTable::Entry* element = hashForUpdates_.find(target)) {
        NSAssert(element->value.entry != nullptr, "pauseTarget: unknown error");
        element->value.entry->paused = true;
    }
}

void CCScheduler::resumeTarget(NSObject* target) {
    if (deferredFromOtherThread({target}, [=] { resumeTarget(target); })) return;
    NSAssert(target != nullptr, "target must be non nil");
    if (SelectorTable::Entry* element = hashForSelectors_.find(target)) element->value.paused = false;
    if (UpdateTable::Entry* element = hashForUpdates_.find(target)) {
        NSAssert(element->value.entry != nullptr, "resumeTarget: unknown error");
        element->value.entry->paused = false;
    }
}

bool CCScheduler::isTargetPaused(NSObject* target) const {
    NSAssert(target != nullptr, "target must be non nil");
    SelectorTable::Entry* element = hashForSelectors_.find(target);
    // Only the timers' flag is read, so a paused target that has only an update registration
    // answers false.
    return element ? element->value.paused : false;
}

}  // namespace glimward
