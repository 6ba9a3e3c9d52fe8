#include "ActionTrigger.h"

#include "LevelValues.h"

namespace glimward {

// Reads the action button's position and the dialog's start and end group ids from a level
// element.
void ActionTrigger::commonSetup(const platform::PlistValue& element) {
    buttonPosition_ = levelPoint(element, "buttonPosition");
    startCall_ = levelString(element, "startCall");
    endCall_ = levelString(element, "endCall");
}

}  // namespace glimward
