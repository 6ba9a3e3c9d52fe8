/*
 * A plate that watches a caller group and drives its own call group on and off. activateObject
 * starts checkState every frame. checkState compares the caller group's boxes with the plate's
 * rect and, only when the pressed state changes, calls switchTrigger. switchTrigger runs
 * activateTrigger or deactivateTrigger through the trigger delay. A once-only plate stops watching
 * after its first switch. deactivateObject stops the watching and forgets the press.
 */
#include "ButtonTrigger.h"

#include "base/CCArray.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

ButtonTrigger* ButtonTrigger::buttonTrigger(bool callOnlyOnce, bool defaultState, const std::string& callerGroupID,
                                            const std::string& groupID, const std::string& spawnGroupID) {
    ButtonTrigger* trigger = new ButtonTrigger();
    return ccAutoreleased(trigger,
                          trigger->initButtonTrigger(callOnlyOnce, defaultState, callerGroupID, groupID, spawnGroupID));
}

bool ButtonTrigger::initButtonTrigger(bool callOnlyOnce, bool defaultState, const std::string& callerGroupID,
                                      const std::string& groupID, const std::string& spawnGroupID) {
    // initWithID makes the trigger once-only, so the call below must follow it to set the chosen
    // mode.
    if (!initWithID(groupID, spawnGroupID)) return false;
    setCallOnlyOnce(callOnlyOnce);
    defaultON_ = defaultState;
    setSleeping(false);
    setActivated(false);
    callerGroupID_ = callerGroupID;
    // Can be null here when the caller group is built later; callerGroup() keeps trying.
    callerGroup_ = playWorld() ? playWorld()->getGroup(callerGroupID_) : nullptr;
    return true;
}

// A caller group made after the button (NPCs are read after triggers) is looked up until found.
CCArray* ButtonTrigger::callerGroup() {
    if (!callerGroup_ && playWorld()) callerGroup_ = playWorld()->getGroup(callerGroupID_);
    return callerGroup_;
}

void ButtonTrigger::activateObject(int callType) {
    // A sleeping plate (for example a once-only plate that has already switched) cannot be
    // restarted.
    if (sleeping() || activated()) return;
    setActivated(true);
    // With default on the group is switched on right away, and a press later switches it off.
    if (defaultON_) activateTrigger();
    schedule(&ButtonTrigger::checkState);
}

void ButtonTrigger::deactivateObject(int callType) {
    if (!activated()) return;
    setActivated(false);
    currentState_ = false;
    unschedule(&ButtonTrigger::checkState);
}

// Example with default off: a member steps on, so currentState_ becomes true and the group is
// switched on; it steps off, so the state goes false and the group is switched off. With default
// on the directions are reversed.
void ButtonTrigger::checkState(float dt) {
    CCArray* callers = callerGroup();
    if (callers) {
        const CGRect plate = rect();
        // Only the first member found on the plate matters; while the plate is already pressed,
        // further frames return here without switching.
        for (NSObject* object : *callers) {
            if (!CGRectIntersectsRect(static_cast<BaseGameEntity*>(object)->rect(), plate)) continue;
            if (currentState_) return;
            currentState_ = true;
            switchTrigger(!defaultON_);
            return;
        }
    }
    // No member is on the plate: a release is acted on only if the plate was pressed.
    if (currentState_) {
        currentState_ = false;
        switchTrigger(defaultON_);
    }
}

void ButtonTrigger::switchTrigger(bool on) {
    // A once-only plate switches exactly once; every later change is ignored.
    if (hasBeenExecuted() && callOnlyOnce()) return;
    markExecuted();
    // Stops the testing but leaves the plate marked activated, so activateObject will not schedule
    // it again.
    if (callOnlyOnce()) {
        setSleeping(true);
        unschedule(&ButtonTrigger::checkState);
    }
    // deactivateTrigger is a ButtonTrigger member, so its pointer is cast to the base
    // member-pointer type that runDelayed takes; this is valid because the object really is a
    // ButtonTrigger.
    runDelayed(on ? &Trigger::activateTrigger : static_cast<void (Trigger::*)()>(&ButtonTrigger::deactivateTrigger));
}

void ButtonTrigger::deactivateTrigger() {
    if (playWorld()) playWorld()->activateGroupID(callGroupID(), kGroupDeactivate, false, true, kCallDirect);
    playTriggeredSound();
}

}  // namespace glimward
