/*
 * Drives blocks that start an action once and then pause and resume with their group and section.
 * Activation wakes trigger-spawned sleepers. It starts the action the first time, after
 * actionDelay, or resumes it later, and a section call also activates the rest of the group.
 * Section deactivation only marks the block pending, and the group pauses once every member is
 * pending. Group deactivation pauses at once; a direct one marks the block unstarted and fades it,
 * and fullReset returns it to its spawn state.
 */
#include "BlockWithAction.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "LevelValues.h"
#include "PlayWorld.h"

namespace glimward {

BlockWithAction::~BlockWithAction() {
    // Releases the action kept through setMyAction.
    if (myAction_) myAction_->release();
}

void BlockWithAction::setCustomVariables() {
    setPendingToPause(false);
    started_ = false;
}

void BlockWithAction::setMyAction(CCAction* action) { holdAction(myAction_, action); }

// ---- activation ----

void BlockWithAction::runSelectiveActivation(int callType) {
    // Only a non-section call wakes a sleeper spawned by a trigger; a section coming into view
    // leaves it asleep.
    if (sleeping() && spawnedByTrigger() && callType != kCallSection) {
        setSpawnedByTrigger(false);
        setSleeping(false);
    }
    // A trigger-spawned or trap-controlled block is not started by section calls.
    const bool held = spawnedByTrigger() || trapControlled();
    if (!sleeping() && (!held || callType != kCallSection)) {
        setSpawnedByTrigger(false);
        setPendingToPause(false);
        // An already active block only runs commonActivation, so repeated calls never restart its
        // action.
        if (!activated()) {
            setActivated(true);
            // started_ tells a first start from a resume; a direct deactivation and fullReset
            // clear it, so the next activation starts over.
            if (started_) {
                resumeObject(callType);
            } else {
                runActionStartup();
            }
            // activateGroup acts only for section calls, and group calls are excluded here so the
            // group's own activation does not echo back.
            if (callType != kCallGroup) activateGroup(callType);
        }
    }
    commonActivation(callType);
}

void BlockWithAction::runActionStartup() {
    started_ = true;
    // With a delay, startAction runs from a sequence: an actionDelay of 1.5 shows the block and
    // starts its animations 1.5 s after activation.
    if (actionDelay_ != 0) {
        runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(actionDelay_),
                                        CCCallFunc::actionWithTarget(this, &BlockWithAction::startAction)));
    } else {
        startAction();
    }
}

void BlockWithAction::startAction() {
    runAnimations();
    setVisible(true);
}

void BlockWithAction::activateGroup(int callType) {
    // Only a section call by a block in a level group activates that group, using the group call
    // type so members do not call back.
    if (callType != kCallSection || !isLevelGroupID(groupID()) || !playWorld()) return;
    playWorld()->activateGroupID(groupID(), kGroupActivate, false, false, kCallGroup);
}

// ---- deactivation ----

void BlockWithAction::deactivateObject(int callType) {
    // A deactivation during start-up cancels it and wakes the block.
    if (startingUp()) {
        setStartingUp(false);
        setSleeping(false);
    }
    switch (callType) {
        case kCallGroup:
            setVisible(false);
            if (activated()) {
                setActivated(false);
                pauseSchedulerAndActions();
            }
            commonDeactivation(kCallGroup);
            break;
        case kCallSection:
            setVisible(false);
            handleGroupDeactivation(kCallSection);
            break;
        case kCallDirect:
            // Clears started_ so that the next activation runs the start-up again instead of
            // resuming.
            started_ = false;
            setActivated(false);
            setSpawnedByTrigger(sBT());
            runFadeAnimation(true);
            break;
        default:
            break;
    }
}

void BlockWithAction::handleGroupDeactivation(int callType) {
    // Group id "0" or a non-section call pauses this block alone, at once.
    if (groupID() == "0" || callType != kCallSection) {
        if (activated()) {
            setActivated(false);
            pauseSchedulerAndActions();
        }
        commonDeactivation(callType);
        return;
    }
    // A block without any group id has nobody to pause it: it runs on, hidden.
    setPendingToPause(true);
    // The last member to become pending pauses the whole group in a single group call.
    if (isLevelGroupID(groupID()) && checkIfGroupCanDeactivate() && playWorld())
        playWorld()->activateGroupID(groupID(), kGroupDeactivate, false, false, kCallGroup);
}

bool BlockWithAction::checkIfGroupCanDeactivate() {
    CCArray* members = playWorld() ? playWorld()->getGroup(groupID()) : nullptr;
    // Without a group list there is nothing to wait for.
    if (!members) return true;
    for (uint32_t i = 0; i < members->count(); ++i)
        if (!static_cast<BaseGameEntity*>(members->objectAtIndex(i))->pendingToPause()) return false;
    return true;
}

// ---- pause, resume, reset ----

void BlockWithAction::pauseObject(int callType) {
    // Section calls pause without changing the ON state, so a block out of view keeps that state
    // for its return.
    if (callType != kCallSection) setONState(false);
    pauseSchedulerAndActions();
}

void BlockWithAction::resumeObject(int callType) {
    if (callType != kCallSection) setONState(true);
    resumeSchedulerAndActions();
}

void BlockWithAction::resetObject() {
    if (!skipReset()) fullReset();
}

void BlockWithAction::fullReset() {
    setVisible(false);
    setActivated(false);
    setPendingToPause(true);
    started_ = false;
    setSpawnedByTrigger(sBT());
    setPosition(spawnPosition());
    if (playWorld()) playWorld()->addToSection(this, false);
    // The group branch pauses a block that was active and runs commonDeactivation; after it, the
    // default sleeping state is restored and all actions and selectors are dropped.
    deactivateObject(kCallGroup);
    setSleeping(defaultSleeping());
    stopAllActions();
    unscheduleAllSelectors();
}

}  // namespace glimward
