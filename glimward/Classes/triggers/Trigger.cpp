/*
 * The base trigger sets up an invisible block and, when a play layer exists, a cooldown action
 * held by that layer. executeTrigger guards against sleep and repeat firing, then routes the act
 * through runDelayed. activateTrigger calls the group and plays the sound. resetObject restores
 * the fired and sleeping state unless the object is marked to skip the reset.
 */
#include "Trigger.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

Trigger* Trigger::node() {
    Trigger* trigger = new Trigger();
    return ccAutoreleased(trigger, trigger->init());
}

Trigger* Trigger::triggerWithID(const std::string& groupID, const std::string& callGroupID) {
    Trigger* trigger = new Trigger();
    return ccAutoreleased(trigger, trigger->initWithID(groupID, callGroupID));
}

bool Trigger::init() {
    if (!Block::init()) return false;
    baseBlockSetup();
    setTextureRect(CGRectMake(0, 0, kTriggerSize, kTriggerSize));
    setType(kBlockTrigger);
    // Hidden both as a node and by the block's own invisible flag.
    setVisible(false);
    setInvisible(true);
    // The play layer's container keeps it (and through its callback, this trigger) for the level.
    CCArray* container = playWorld() ? playWorld()->bigActionContainer() : nullptr;
    if (container) {
        cooldownAction_ = CCSequence::actionOne(CCDelayTime::actionWithDuration(kTriggerCooldown),
                                                CCCallFunc::actionWithTarget(this, &Trigger::activationCooldown));
        // The same action object is reused for every cooldown this trigger runs.
        container->addObject(cooldownAction_);
    }
    return true;
}

bool Trigger::initWithID(const std::string& groupID, const std::string& callGroupID) {
    if (!init()) return false;
    setGroupID(groupID);
    callGroupID_ = callGroupID;
    // node() and init alone leave a trigger repeatable; only this path makes it once-only.
    callOnlyOnce_ = true;
    setType(kBlockTrigger);
    setMyType(kEntityTrigger);
    return true;
}

void Trigger::executeTrigger() {
    if (sleeping()) return;
    if (hasBeenExecuted_ && callOnlyOnce_) return;
    hasBeenExecuted_ = true;
    // A once-only trigger called by event stays awake, but the fired check above still stops it
    // from firing a second time until a reset.
    if (callOnlyOnce_ && !calledByEvent_) setSleeping(true);
    runDelayed(&Trigger::activateTrigger);
}

void Trigger::runDelayed(void (Trigger::*step)()) {
    // Only a delay of exactly 0 runs the step immediately, within the caller's frame.
    if (triggerDelay_ == 0) {
        (this->*step)();
        return;
    }
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(triggerDelay_),
                                    CCCallFunc::actionWithTarget(this, step)));
}

void Trigger::activateTrigger() {
    if (playWorld()) playWorld()->activateGroupID(callGroupID_, kGroupActivate, true, false, kCallDirect);
    playTriggeredSound();
}

void Trigger::playTriggeredSound() {
    // An empty sound name, or no play layer, plays nothing.
    if (!triggeredSound_.empty() && playWorld()) playWorld()->playSound(triggeredSound_, this);
}

void Trigger::runCooldown() {
    // Without a level there is nothing to time the cooldown: it ends at once.
    if (!cooldownAction_) {
        activationCooldown();
        return;
    }
    // Only clears onCooldown_ when the action ends; the caller must set it beforehand.
    runAction(cooldownAction_);
}

void Trigger::activateObject(int callType) {
    // The sleep check here keeps executeTrigger from being reached at all for a sleeping trigger.
    if (!sleeping() && callType == kCallDirect) executeTrigger();
}

void Trigger::resetObject() {
    if (skipReset()) return;
    hasBeenExecuted_ = false;
    // The trigger goes back to its default sleep state, so a trigger that starts asleep is put
    // back to sleep.
    setSleeping(defaultSleeping());
}

}  // namespace glimward
