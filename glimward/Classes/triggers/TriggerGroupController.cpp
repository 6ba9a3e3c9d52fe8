/*
 * Keeps a called group running only while every member of a control group is on. After the level
 * is built, firstRunSetup registers this trigger with each control member, so any member's state
 * change reaches stateChanged and reruns activateTrigger. That method compares the combined state
 * with currentState_ and calls the play world only when the state changes. A direct call also
 * reports the same combined state, to the pass group when it is on and to the fail group when it
 * is off.
 */
#include "TriggerGroupController.h"

#include "base/CCArray.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerGroupController* TriggerGroupController::createTriggerGroupController(const platform::PlistValue& element) {
    TriggerGroupController* trigger = new TriggerGroupController();
    return ccAutoreleased(trigger, trigger->initTriggerGroupController(element));
}

bool TriggerGroupController::initTriggerGroupController(const platform::PlistValue& element) {
    if (!init()) return false;
    setCallGroupID(levelString(element, "spawnGroupID"));
    passGroupID_ = levelString(element, "passGroupID");
    failGroupID_ = levelString(element, "failGroupID");
    controlGroupID_ = levelString(element, "controlGroupID");
    setCallOnlyOnce(false);
    // Starting in the off state means the first check that finds the whole group on counts as a
    // change and resumes the called group.
    currentState_ = false;
    return true;
}

void TriggerGroupController::firstRunSetup() {
    CCArray* members = playWorld() ? playWorld()->getGroup(controlGroupID_) : nullptr;
    if (!members) return;
    for (NSObject* member : *members) static_cast<BaseGameEntity*>(member)->registerForStateChange(this);
}

bool TriggerGroupController::isGroupON() const {
    CCArray* members = playWorld() ? playWorld()->getGroup(controlGroupID_) : nullptr;
    if (!members) return true;
    for (NSObject* member : *members)
        if (!static_cast<BaseGameEntity*>(member)->ONState()) return false;
    return true;
}

void TriggerGroupController::activateTrigger() {
    const bool on = isGroupON();
    // Only changes act: repeated reports of the same combined state do nothing.
    if (on == currentState_) return;
    currentState_ = on;
    // currentState_ is updated even when there is no play world, so a later check with the same
    // state stays silent.
    if (!playWorld()) return;
    if (on) {
        playWorld()->activateGroupID(callGroupID(), kGroupActivateOrResume, true, false, kCallDirect);
    } else {
        playWorld()->activateGroupID(callGroupID(), kGroupPause, false, false, kCallDirect);
    }
}

void TriggerGroupController::activateObject(int callType) {
    Trigger::activateObject(callType);
    // Direct calls run the base rule and also report pass or fail; every other call type runs only
    // the base rule.
    if (callType == kCallDirect) activateFromCall();
}

void TriggerGroupController::activateFromCall() {
    if (playWorld())
        playWorld()->activateGroupID(isGroupON() ? passGroupID_ : failGroupID_, kGroupActivate, true, false,
                                     kCallDirect);
}

}  // namespace glimward
