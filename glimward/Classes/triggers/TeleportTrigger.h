#pragma once
// An action trigger that moves the hero to its target point when he presses the action button in
// it, with or without a fade to black. An instant teleport needs no button: the hero touching it is
// teleported at once, and any other object that touches it is moved to the target.
#include "ActionTrigger.h"

namespace glimward {

class BaseGameEntity;
class CCNode;

class TeleportTrigger : public ActionTrigger {
public:
    // Autoreleased; "targetPosition", "isInstant" and "fadeMode" (non-zero integers are true).
    static TeleportTrigger* createTeleport(const platform::PlistValue& element);
    bool initTeleport(const platform::PlistValue& element);

    // Moves the object to the target; the hero also stops; then the trigger sound.
    void activateTeleport(BaseGameEntity* object);
    // The form a call-with-data action runs; data is the object.
    void activateTeleportFunc(CCNode* unused, void* data);
    // Call type 0: the play layer teleports the hero through this trigger, asleep or not.
    void activateObject(int callType) override;

    CGPoint targetPosition() const { return targetPosition_; }
    bool instantActivate() const { return instantActivate_; }
    void setInstantActivate(bool instant) { instantActivate_ = instant; }
    bool fadeTeleport() const { return fadeTeleport_; }
    void setFadeTeleport(bool fade) { fadeTeleport_ = fade; }

private:
    CGPoint targetPosition_ = CGPointZero;
    bool instantActivate_ = false;
    bool fadeTeleport_ = false;
};

}  // namespace glimward
