/*
 * CCTouchHandler holds what the dispatcher sorts and filters on: the retained delegate as an
 * NSObject, the priority and a bitmask of enabled phases. Each subclass adds the typed delegate
 * pointer used for the callbacks. The targeted one also keeps a swallow flag and the set of
 * touches it claimed, which the dispatcher fills at began and empties at ended or cancelled.
 */
#pragma once
// One registration with the touch dispatcher: the delegate (kept alive), its priority and the
// phases it handles; a targeted one also keeps the touches it claimed.
#include "platform/CCTouchDelegateProtocol.h"
#include "base/NSObject.h"

namespace glimward {

class CCTouchHandler : public NSObject {
public:
    ~CCTouchHandler() override;
    // The delegate as the dispatcher identifies it.
    NSObject* delegate() const { return delegate_; }
    int priority() const { return priority_; }
    // Changing the priority here does not reorder the dispatcher's arrays; its setPriority does
    // the resort.
    void setPriority(int priority) { priority_ = priority; }
    // Bit 1 << phase, phase 0 to 3 being began, moved, ended and cancelled.
    int enabledSelectors() const { return enabledSelectors_; }
    void setEnabledSelectors(int bits) { enabledSelectors_ = bits; }

protected:
    bool initWithDelegate(NSObject* delegate, int priority);

    NSObject* delegate_ = nullptr;
    int priority_ = 0;
    int enabledSelectors_ = 0;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    static CCStandardTouchHandler* handlerWithDelegate(CCStandardTouchDelegate* delegate, int priority);
    bool initWithDelegate(CCStandardTouchDelegate* delegate, int priority);
    CCStandardTouchDelegate* standardDelegate() const { return standard_; }

private:
    // Points at the same object as delegate_, which holds the only retain.
    CCStandardTouchDelegate* standard_ = nullptr;
};

class CCTargetedTouchHandler : public CCTouchHandler {
public:
    static CCTargetedTouchHandler* handlerWithDelegate(CCTargetedTouchDelegate* delegate, int priority,
                                                       bool swallowsTouches);
    bool initWithDelegate(CCTargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    CCTargetedTouchDelegate* targetedDelegate() const { return targeted_; }
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    // Returned by reference so the dispatcher and claimTouch edit the set in place.
    NSSet& claimedTouches() { return claimedTouches_; }

private:
    CCTargetedTouchDelegate* targeted_ = nullptr;
    bool swallowsTouches_ = false;
    NSSet claimedTouches_;
};

}  // namespace glimward
