/*
 * Implements an interval action that feeds a linearly interpolated float to a stored std::function
 * on each update. Creation, copy and reverse all go through initWithDuration, which refuses an
 * empty setter; reverse only swaps the two end values.
 */
#include "CCActionTweenSetter.h"

#include "base/ccCreate.h"

namespace glimward {

CCActionTweenSetter* CCActionTweenSetter::actionWithDuration(float duration, Setter setter, float from, float to) {
    CCActionTweenSetter* action = new CCActionTweenSetter();
    return ccAutoreleased(action, action->initWithDuration(duration, std::move(setter), from, to));
}

bool CCActionTweenSetter::initWithDuration(float duration, Setter setter, float from, float to) {
    // An empty setter fails init before the base class is initialised.
    if (!setter || !CCActionInterval::initWithDuration(duration)) return false;
    setter_ = std::move(setter);
    from_ = from;
    to_ = to;
    return true;
}

CCActionTweenSetter* CCActionTweenSetter::copy() const {
    CCActionTweenSetter* action = new CCActionTweenSetter();
    return ccInitialised(action, action->initWithDuration(duration_, setter_, from_, to_));
}

// With from 0, to 200 and t 0.25 the setter gets 200 - 200 x 0.75 = 50.
void CCActionTweenSetter::update(float t) { setter_(to_ - (to_ - from_) * (1 - t)); }

CCActionTweenSetter* CCActionTweenSetter::reverse() const { return actionWithDuration(duration_, setter_, to_, from_); }

}  // namespace glimward
