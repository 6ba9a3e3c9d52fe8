#pragma once
// Base of the triggers the hero starts with the HUD's action button: where the button shows for the
// trigger ((0, 0) places it above the trigger) and the group ids a dialog calls as it opens and closes.
#include <string>

#include "Trigger.h"
#include "platform/PlistValue.h"

namespace glimward {

class ActionTrigger : public Trigger {
public:
    // "buttonPosition" (a point; (0, 0) when absent), "startCall" and "endCall".
    void commonSetup(const platform::PlistValue& element);

    CGPoint buttonPosition() const { return buttonPosition_; }
    const std::string& startCall() const { return startCall_; }
    const std::string& endCall() const { return endCall_; }

private:
    CGPoint buttonPosition_;
    std::string startCall_;
    std::string endCall_;
};

}  // namespace glimward
