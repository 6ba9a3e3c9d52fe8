#pragma once
// Static helpers of the widget kit: UUIDs, the drop-in action (wait, then fade in and grow to
// full size together, eased in at rate 2) and a centred row of nodes.
#include <string>
#include <type_traits>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

namespace glimward {

class CCArray;

class GameToolbox {
public:
    // A new version-4 UUID in its standard text form.
    static std::string GetUUID();

    // Autoreleased: wait delay, fade in and scale to 1 over time, then the target's operation
    // (nothing is called when the target is null).
    template <class T>
    static CCFiniteTimeAction* getDropActionWDelay(float delay, float time, typename std::common_type<T>::type* target,
                                                   void (T::*selector)()) {
        CCFiniteTimeAction* call = target ? CCCallFunc::actionWithTarget<T>(target, selector) : nullptr;
        return CCSequence::actions(CCDelayTime::actionWithDuration(delay), dropIn(time), call);
    }
    // Autoreleased: the drop action without a call, a wait of endDelay, then the end action.
    static CCFiniteTimeAction* getDropActionWDelay(float delay, float time, CCFiniteTimeAction* endAction,
                                                   float endDelay);

    // Places the nodes side by side with the gap between them, the row centred on the point;
    // null or empty does nothing.
    static void alignItemsHorisontally(CCArray* nodes, float gap, CGPoint centre);

private:
    static CCFiniteTimeAction* dropIn(float time);
};

}  // namespace glimward
