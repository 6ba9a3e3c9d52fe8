#pragma once
// Hands the view's touches to the registered delegates: targeted ones first (one touch at a time,
// claimed at began, optionally swallowed), then standard ones (the touches nobody swallowed), each
// kind by ascending priority, the later registration first among equals. Registrations changed
// by a delegate during a dispatch are queued and applied when the dispatch ends.
#include <limits>
#include <vector>

#include "platform/CCTouchDelegateProtocol.h"
#include "platform/CCTouchHandler.h"
#include "base/NSObject.h"

namespace glimward {

class CCTouchDispatcher : public NSObject, public EAGLTouchDelegate {
public:
    static CCTouchDispatcher* sharedDispatcher();
    // Drops the shared dispatcher and its registrations (tests and shutdown).
    static void purgeSharedDispatcher();
    ~CCTouchDispatcher() override;

    void addTargetedDelegate(CCTargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(CCStandardTouchDelegate* delegate, int priority);
    // Removes every registration of the delegate (targeted and standard); null or unknown: nothing.
    void removeDelegate(NSObject* delegate);
    void removeAllDelegates();
    void setPriority(int priority, NSObject* delegate);
    CCTouchHandler* findHandler(NSObject* delegate) const;
    // Adds the touch to the claimed touches of the delegate's targeted handler, unless it is there:
    // a handler that takes over a touch another handler started.
    void claimTouch(NSObject* delegate, UITouch* touch);

    bool dispatchEvents() const { return dispatchEvents_; }
    void setDispatchEvents(bool dispatch) { dispatchEvents_ = dispatch; }
    bool forcePrio() const { return forcePrio_; }
    void setForcePrio(bool force) { forcePrio_ = force; }
    int targetPrio() const { return targetPrio_; }
    void setTargetPrio(int priority) { targetPrio_ = priority; }
    // The priority just ahead of the forced target, or `fallback` when none is forced; never below INT_MIN.
    int priorityAheadOfTarget(int fallback) const {
        if (!forcePrio_) return fallback;
        return targetPrio_ == std::numeric_limits<int>::min() ? targetPrio_ : targetPrio_ - 1;
    }

    const std::vector<CCTouchHandler*>& targetedHandlers() const { return targetedHandlers_; }
    const std::vector<CCTouchHandler*>& standardHandlers() const { return standardHandlers_; }

    void touchesBegan(const NSSet& touches, UIEvent* event) override;
    void touchesMoved(const NSSet& touches, UIEvent* event) override;
    void touchesEnded(const NSSet& touches, UIEvent* event) override;
    void touchesCancelled(const NSSet& touches, UIEvent* event) override;

private:
    CCTouchDispatcher();
    void touches(const NSSet& touches, UIEvent* event, unsigned phase);
    void addHandler(CCTouchHandler* handler);
    void forceAddHandler(CCTouchHandler* handler, std::vector<CCTouchHandler*>& array);
    void forceRemoveDelegate(NSObject* delegate);
    void forceRemoveAllDelegates();
    void rearrangeHandlers();

    std::vector<CCTouchHandler*> targetedHandlers_;
    std::vector<CCTouchHandler*> standardHandlers_;
    bool locked_ = false;
    bool toAdd_ = false;
    bool toRemove_ = false;
    bool toQuit_ = false;
    bool toResort_ = false;
    std::vector<CCTouchHandler*> handlersToAdd_;
    std::vector<NSObject*> handlersToRemove_;
    bool dispatchEvents_ = true;
    bool forcePrio_ = false;
    int targetPrio_ = 0;
    NSSet unswallowed_;
};

}  // namespace glimward
