/*
 * Routes the view's touch phases to registered handlers kept in two arrays sorted by ascending
 * priority, one for targeted and one for standard handlers. touches() walks the targeted handlers
 * one touch at a time, records claims at began and sends later phases only to the handlers that
 * claimed the touch; a swallowing claimant takes the touch out of the set that the standard
 * handlers then receive. While a dispatch runs, locked_ is set, and add, remove, remove-all and
 * resort requests are queued. The outermost dispatch applies them at its end, in that order. A
 * handler or queued delegate is retained while it sits in one of the arrays and released when
 * taken out, and one shared instance is created lazily under a mutex.
 */
#include "platform/CCTouchDispatcher.h"

#include <algorithm>
#include <mutex>

#include "base/ccMacros.h"

namespace glimward {

namespace {

CCTouchDispatcher* sharedDispatcher_ = nullptr;
std::mutex sharedLock_;

// Empties the array before the first release, then releases each handler it held once.
void releaseAll(std::vector<CCTouchHandler*>& handlers) {
    std::vector<CCTouchHandler*> gone;
    gone.swap(handlers);
    for (CCTouchHandler* handler : gone) handler->release();
}

// Removes and releases only the first handler whose delegate matches, and returns whether it found
// one, so a caller can loop to remove repeats.
bool removeFirstOf(std::vector<CCTouchHandler*>& handlers, NSObject* delegate) {
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if ((*it)->delegate() != delegate) continue;
        CCTouchHandler* handler = *it;
        handlers.erase(it);
        handler->release();
        return true;
    }
    return false;
}

}  // namespace

// The mutex makes concurrent first calls create a single instance.
CCTouchDispatcher* CCTouchDispatcher::sharedDispatcher() {
    std::lock_guard<std::mutex> lock(sharedLock_);
    if (!sharedDispatcher_) sharedDispatcher_ = new CCTouchDispatcher();
    return sharedDispatcher_;
}

// The pointer is cleared under the lock but released outside it, so the release never runs with
// the mutex held; a later sharedDispatcher() call builds a new instance.
void CCTouchDispatcher::purgeSharedDispatcher() {
    CCTouchDispatcher* dispatcher;
    {
        std::lock_guard<std::mutex> lock(sharedLock_);
        dispatcher = sharedDispatcher_;
        sharedDispatcher_ = nullptr;
    }
    if (dispatcher) dispatcher->release();
}

CCTouchDispatcher::CCTouchDispatcher() {
    targetedHandlers_.reserve(8);
    standardHandlers_.reserve(4);
    handlersToAdd_.reserve(8);
    handlersToRemove_.reserve(8);
}

// Each array holds a retain on its entries, including queued additions and the delegates of queued
// removals, so each entry gets one release.
CCTouchDispatcher::~CCTouchDispatcher() {
    releaseAll(targetedHandlers_);
    releaseAll(standardHandlers_);
    releaseAll(handlersToAdd_);
    for (NSObject* delegate : handlersToRemove_) delegate->release();
}

// The index counts handlers of strictly lower priority, so the new handler goes ahead of any of
// equal priority: with priorities [0,5,5,9], a new 5 lands at index 1, before both 5s. The
// duplicate check covers only this one array.
void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, std::vector<CCTouchHandler*>& array) {
    size_t index = 0;
    for (CCTouchHandler* existing : array) {
        if (existing->priority() < handler->priority()) ++index;
        NSAssert(existing->delegate() != handler->delegate(), "Delegate already added to touch dispatcher.");
    }
    handler->retain();
    array.insert(array.begin() + static_cast<long>(index), handler);
}

// While a dispatch walks the arrays, the handler is retained and queued instead, and toAdd_ makes
// the dispatch's end insert it.
void CCTouchDispatcher::addHandler(CCTouchHandler* handler) {
    if (locked_) {
        handler->retain();
        handlersToAdd_.push_back(handler);
        toAdd_ = true;
        return;
    }
    if (dynamic_cast<CCTargetedTouchHandler*>(handler))
        forceAddHandler(handler, targetedHandlers_);
    else
        forceAddHandler(handler, standardHandlers_);
}

// With forcePrio_ on, a requested priority above targetPrio_ is lowered to it: with targetPrio_ 0,
// a request of 10 becomes 0 and -5 stays -5. Standard delegates get no such cap.
void CCTouchDispatcher::addTargetedDelegate(CCTargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (forcePrio_ && targetPrio_ < priority) priority = targetPrio_;
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches));
}

void CCTouchDispatcher::addStandardDelegate(CCStandardTouchDelegate* delegate, int priority) {
    addHandler(CCStandardTouchHandler::handlerWithDelegate(delegate, priority));
}

// Removes at most one handler from each array.
void CCTouchDispatcher::forceRemoveDelegate(NSObject* delegate) {
    removeFirstOf(targetedHandlers_, delegate);
    removeFirstOf(standardHandlers_, delegate);
}

// A null delegate is ignored; during a dispatch, the removal waits in handlersToRemove_.
void CCTouchDispatcher::removeDelegate(NSObject* delegate) {
    if (!delegate) return;
    if (!locked_) {
        forceRemoveDelegate(delegate);
        return;
    }
    // A registration queued in this same dispatch is withdrawn too; otherwise the queued
    // addition, applied after the removals, would leave the delegate registered.
    while (removeFirstOf(handlersToAdd_, delegate)) {
    }
    // The retain keeps the delegate alive while it is queued and is balanced after the queued
    // removal runs.
    delegate->retain();
    handlersToRemove_.push_back(delegate);
    toRemove_ = true;
}

// Queued additions are left in place.
void CCTouchDispatcher::forceRemoveAllDelegates() {
    releaseAll(standardHandlers_);
    releaseAll(targetedHandlers_);
}

// During a dispatch, removal waits for the end of it, where it runs after the queued additions, so
// those go too.
void CCTouchDispatcher::removeAllDelegates() {
    if (locked_)
        toQuit_ = true;
    else
        forceRemoveAllDelegates();
}

// Only the delegate's first targeted handler is touched; a delegate with no targeted handler gets
// nothing.
void CCTouchDispatcher::claimTouch(NSObject* delegate, UITouch* touch) {
    for (CCTouchHandler* base : targetedHandlers_) {
        if (base->delegate() != delegate) continue;
        NSSet& claimed = static_cast<CCTargetedTouchHandler*>(base)->claimedTouches();
        if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end()) claimed.push_back(touch);
        return;
    }
}

// Targeted handlers are searched before standard ones, so the first targeted match wins.
CCTouchHandler* CCTouchDispatcher::findHandler(NSObject* delegate) const {
    for (CCTouchHandler* handler : targetedHandlers_)
        if (handler->delegate() == delegate) return handler;
    for (CCTouchHandler* handler : standardHandlers_)
        if (handler->delegate() == delegate) return handler;
    return nullptr;
}

// A stable sort keeps the current order among equal priorities, so handlers whose priority did not
// change keep their later-first order.
void CCTouchDispatcher::rearrangeHandlers() {
    auto byPriority = [](const CCTouchHandler* a, const CCTouchHandler* b) { return a->priority() < b->priority(); };
    std::stable_sort(targetedHandlers_.begin(), targetedHandlers_.end(), byPriority);
    std::stable_sort(standardHandlers_.begin(), standardHandlers_.end(), byPriority);
}

// Only the first handler found for the delegate gets the new priority.
void CCTouchDispatcher::setPriority(int priority, NSObject* delegate) {
    NSAssert(delegate, "Got nil touch delegate!");
    CCTouchHandler* handler = findHandler(delegate);
    NSAssert(handler, "Delegate not found!");
    handler->setPriority(priority);
    // The arrays are being walked: sort them when the walk ends.
    if (locked_)
        toResort_ = true;
    else
        rearrangeHandlers();
}

// Phase 0 to 3 is began, moved, ended or cancelled, as the four public wrappers pass it.
void CCTouchDispatcher::touches(const NSSet& touches, UIEvent* event, unsigned phase) {
    NSAssert(phase < 4, "Invalid idx value");
    // A delegate may cancel a touch for everyone while a dispatch runs (a layer stealing it):
    // the inner dispatch keeps its own set and leaves the lock and the queues to the outer one.
    const bool nested = locked_;
    // A nested call fills its own set, so the outer dispatch's unswallowed touches are not
    // overwritten.
    NSSet nestedUnswallowed;
    NSSet& unswallowed = nested ? nestedUnswallowed : unswallowed_;
    locked_ = true;
    // Selects the handler's bit for this phase; for ended (2) the bit is 4.
    const int bit = 1 << phase;
    const size_t targetedCount = targetedHandlers_.size();
    const size_t standardCount = standardHandlers_.size();
    // A copy is made only when both kinds exist: with no targeted handler nothing can be
    // swallowed, and with no standard handler nobody reads the set.
    const bool copy = targetedCount > 0 && standardCount > 0;
    if (copy) unswallowed.assign(touches.begin(), touches.end());
    const NSSet& forStandard = copy ? unswallowed : touches;

    if (targetedCount > 0) {
        for (UITouch* touch : touches) {
            for (CCTouchHandler* base : targetedHandlers_) {
                auto* handler = static_cast<CCTargetedTouchHandler*>(base);
                CCTargetedTouchDelegate* delegate = handler->targetedDelegate();
                NSSet& claimed = handler->claimedTouches();
                bool claimedHere = false;
                // At began, every targeted handler in order is asked whether it claims the touch;
                // its enabled bits are not consulted here.
                if (phase == 0) {
                    claimedHere = delegate->ccTouchBegan(touch, event);
                    if (claimedHere) claimed.push_back(touch);
                } else {
                    // Later phases reach only the handlers that claimed this touch, and the
                    // callback only when the phase's bit is enabled.
                    auto it = std::find(claimed.begin(), claimed.end(), touch);
                    claimedHere = it != claimed.end();
                    if (claimedHere) {
                        if (handler->enabledSelectors() & bit) {
                            if (phase == 1) delegate->ccTouchMoved(touch, event);
                            if (phase == 2) delegate->ccTouchEnded(touch, event);
                            if (phase == 3) delegate->ccTouchCancelled(touch, event);
                        }
                        // Ended and cancelled drop the claim. The search is repeated because the
                        // callback may have changed the claimed set, which would leave the earlier
                        // iterator unusable.
                        if (phase >= 2) {
                            it = std::find(claimed.begin(), claimed.end(), touch);
                            if (it != claimed.end()) claimed.erase(it);
                        }
                    }
                }
                // A swallowing claimant stops the touch from reaching the later targeted handlers
                // and the standard ones.
                if (claimedHere && handler->swallowsTouches()) {
                    if (copy) {
                        auto left = std::find(unswallowed.begin(), unswallowed.end(), touch);
                        if (left != unswallowed.end()) unswallowed.erase(left);
                    }
                    break;
                }
            }
        }
    }

    // The standard handlers are skipped when every touch was swallowed.
    if (standardCount > 0 && !forStandard.empty()) {
        for (CCTouchHandler* base : standardHandlers_) {
            if (!(base->enabledSelectors() & bit)) continue;
            CCStandardTouchDelegate* delegate = static_cast<CCStandardTouchHandler*>(base)->standardDelegate();
            if (phase == 0) delegate->ccTouchesBegan(forStandard, event);
            if (phase == 1) delegate->ccTouchesMoved(forStandard, event);
            if (phase == 2) delegate->ccTouchesEnded(forStandard, event);
            if (phase == 3) delegate->ccTouchesCancelled(forStandard, event);
        }
    }

    // An inner dispatch leaves the lock and the queues for the outer one to settle.
    if (nested) return;
    unswallowed_.clear();
    locked_ = false;

    // Removals run before additions, so a delegate removed and then added again in one dispatch
    // ends up registered.
    if (toRemove_) {
        toRemove_ = false;
        std::vector<NSObject*> removed;
        removed.swap(handlersToRemove_);
        for (NSObject* delegate : removed) {
            forceRemoveDelegate(delegate);
            // Balances the retain taken when the removal was queued.
            delegate->release();
        }
    }
    if (toAdd_) {
        toAdd_ = false;
        std::vector<CCTouchHandler*> added;
        added.swap(handlersToAdd_);
        for (CCTouchHandler* handler : added) {
            if (dynamic_cast<CCTargetedTouchHandler*>(handler))
                forceAddHandler(handler, targetedHandlers_);
            else
                forceAddHandler(handler, standardHandlers_);
            // forceAddHandler took its own retain; this drops the one taken at queueing.
            handler->release();
        }
    }
    if (toQuit_) {
        toQuit_ = false;
        forceRemoveAllDelegates();
    }
    if (toResort_) {
        toResort_ = false;
        rearrangeHandlers();
    }
}

// With dispatchEvents_ off, the phase is dropped entirely and no claims change.
void CCTouchDispatcher::touchesBegan(const NSSet& set, UIEvent* event) {
    if (dispatchEvents_) touches(set, event, 0);
}
void CCTouchDispatcher::touchesMoved(const NSSet& set, UIEvent* event) {
    if (dispatchEvents_) touches(set, event, 1);
}
void CCTouchDispatcher::touchesEnded(const NSSet& set, UIEvent* event) {
    if (dispatchEvents_) touches(set, event, 2);
}
void CCTouchDispatcher::touchesCancelled(const NSSet& set, UIEvent* event) {
    if (dispatchEvents_) touches(set, event, 3);
}

}  // namespace glimward
