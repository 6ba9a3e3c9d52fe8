/*
 * A once-only trigger whose activation asks the play world to deactivate its call group directly,
 * then plays the trigger sound. With no play world, only the sound plays.
 */
#include "TriggerDeactivate.h"

#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerDeactivate* TriggerDeactivate::triggerWithGroup(const std::string& spawnGroupID) {
    TriggerDeactivate* trigger = new TriggerDeactivate();
    return ccAutoreleased(trigger, trigger->initWithGroup(spawnGroupID));
}

bool TriggerDeactivate::initWithGroup(const std::string& spawnGroupID) {
    if (!init()) return false;
    setCallOnlyOnce(true);
    setCallGroupID(spawnGroupID);
    return true;
}

void TriggerDeactivate::activateTrigger() {
    if (playWorld()) playWorld()->activateGroupID(callGroupID(), kGroupDeactivate, false, true, kCallDirect);
    playTriggeredSound();
}

}  // namespace glimward
