/*
 * CCActionTween sets a named float on its target on every update through setValueForKey, starting
 * from the stored from value rather than reading the property. delta_ is computed in
 * startWithTarget, so update relies on that call having run first. reverse swaps the ends and
 * keeps the key and duration.
 */
#include "actions/CCActionTween.h"

#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

CCActionTween* CCActionTween::actionWithDuration(float duration, const std::string& key, float from, float to) {
    CCActionTween* action = new CCActionTween();
    return ccAutoreleased(action, action->initWithDuration(duration, key, from, to));
}

bool CCActionTween::initWithDuration(float duration, const std::string& key, float from, float to) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    key_ = key;
    from_ = from;
    to_ = to;
    return true;
}

CCActionTween* CCActionTween::copy() const {
    CCActionTween* action = new CCActionTween();
    return ccInitialised(action, action->initWithDuration(duration_, key_, from_, to_));
}

void CCActionTween::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    delta_ = to_ - from_;
}

void CCActionTween::update(float t) {
    // Going from 10 to 30 at t = 0.25, delta is 20 and the value written is 30 - 20 x 0.75 = 15.
    bool known = target_->setValueForKey(key_, to_ - delta_ * (1 - t));
    NSAssert(known, "CCActionTween: %s has no property '%s'", target_->className().c_str(), key_.c_str());
}

CCActionTween* CCActionTween::reverse() const { return actionWithDuration(duration_, key_, to_, from_); }

}  // namespace glimward
