/*
 * Two interval actions drive a progress timer by writing from_ + (to_ - from_) x t to its
 * percentage on every update. CCProgressTo reads its start from the target in startWithTarget, so
 * that call must come before update and the target must be a progress timer. CCProgressFromTo
 * takes both ends at creation, and its reverse swaps them.
 */
#include "actions/CCActionProgressTimer.h"

#include "nodes/CCProgressTimer.h"
#include "base/ccCreate.h"

namespace glimward {

CCProgressTo* CCProgressTo::actionWithDuration(float duration, float percent) {
    CCProgressTo* action = new CCProgressTo();
    return ccAutoreleased(action, action->initWithDuration(duration, percent));
}

bool CCProgressTo::initWithDuration(float duration, float percent) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    to_ = percent;
    return true;
}

CCProgressTo* CCProgressTo::copy() const {
    CCProgressTo* action = new CCProgressTo();
    return ccInitialised(action, action->initWithDuration(duration_, to_));
}

void CCProgressTo::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    from_ = static_cast<CCProgressTimer*>(target)->percentage();
    // A timer at exactly 100 starts again from 0, so a CCProgressTo to 100 on a full timer runs 0
    // to 100 again instead of standing still.
    if (from_ == 100) from_ = 0;
}

// For example, going from 20 to 80, t = 0.5 writes 20 + 60 x 0.5 = 50, and t = 1 writes exactly
// 80.
void CCProgressTo::update(float t) { static_cast<CCProgressTimer*>(target_)->setPercentage(from_ + (to_ - from_) * t); }

CCProgressFromTo* CCProgressFromTo::actionWithDuration(float duration, float from, float to) {
    CCProgressFromTo* action = new CCProgressFromTo();
    return ccAutoreleased(action, action->initWithDuration(duration, from, to));
}

bool CCProgressFromTo::initWithDuration(float duration, float from, float to) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    from_ = from;
    to_ = to;
    return true;
}

CCProgressFromTo* CCProgressFromTo::copy() const {
    CCProgressFromTo* action = new CCProgressFromTo();
    return ccInitialised(action, action->initWithDuration(duration_, from_, to_));
}

void CCProgressFromTo::update(float t) {
    static_cast<CCProgressTimer*>(target_)->setPercentage(from_ + (to_ - from_) * t);
}

// The new action keeps the same duration with the ends swapped, so 30 to 90 reverses to 90 to 30.
CCProgressFromTo* CCProgressFromTo::reverse() const { return actionWithDuration(duration_, to_, from_); }

}  // namespace glimward
