/*
 * Keeps a progress value for a node: init zeroes the percentage and type and centres the anchor,
 * and the key-value setter sends "percentage" through the clamping setter while other keys go to
 * CCNode.
 */
#include "CCProgressTimer.h"

#include <algorithm>

#include "ccCreate.h"

namespace glimward {

CCProgressTimer* CCProgressTimer::node() {
    CCProgressTimer* timer = new CCProgressTimer();
    return ccAutoreleased(timer, timer->init());
}

bool CCProgressTimer::init() {
    if (!CCNode::init()) return false;
    percentage_ = 0;
    type_ = 0;
    setAnchorPoint(CGPointMake(0.5f, 0.5f));
    return true;
}

bool CCProgressTimer::setValueForKey(const std::string& key, float value) {
    if (key == "percentage") {
        setPercentage(value);
        return true;
    }
    return CCNode::setValueForKey(key, value);
}

// Clamps with max then min, so 130 gives 100 and -5 gives 0.
void CCProgressTimer::setPercentage(float percentage) { percentage_ = std::min(100.0f, std::max(0.0f, percentage)); }

}  // namespace glimward
