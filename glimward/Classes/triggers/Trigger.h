#pragma once
// Base of every trigger: an invisible 57 x 57 level object that answers the hero's touch or a group
// call (call type 0) by acting once, after an optional delay. Once-only triggers sleep after firing
// (unless called by event) until a level reset; repeatable kinds guard their act with a 1.0 s
// cooldown. Delay and cooldown run as actions on the trigger, so they follow its time warp and stop
// while the layer is paused.
#include <string>

#include "Block.h"

namespace glimward {

class CCAction;

// The side of a trigger collision box before scaling.
constexpr float kTriggerSize = 57.0f;
constexpr float kTriggerCooldown = 1.0f;

class Trigger : public Block {
public:
    // Autoreleased, with the construction defaults only.
    static Trigger* node();
    // Autoreleased: groupID and callGroupID set, once-only.
    static Trigger* triggerWithID(const std::string& groupID, const std::string& callGroupID);
    // 57 x 57 box, the current play layer, block type 8, invisible, the cooldown action.
    bool init() override;
    bool initWithID(const std::string& groupID, const std::string& callGroupID);

    // ---- properties ----
    bool callOnlyOnce() const { return callOnlyOnce_; }
    void setCallOnlyOnce(bool once) { callOnlyOnce_ = once; }
    bool calledByEvent() const { return calledByEvent_; }
    void setCalledByEvent(bool byEvent) { calledByEvent_ = byEvent; }
    bool hasBeenExecuted() const { return hasBeenExecuted_; }
    bool onCooldown() const { return onCooldown_; }
    void setOnCooldown(bool cooling) { onCooldown_ = cooling; }
    const std::string& callGroupID() const { return callGroupID_; }
    void setCallGroupID(const std::string& id) { callGroupID_ = id; }
    const std::string& triggeredSound() const { return triggeredSound_; }
    void setTriggeredSound(const std::string& sound) { triggeredSound_ = sound; }
    float triggerDelay() const { return triggerDelay_; }
    void setTriggerDelay(float seconds) { triggerDelay_ = seconds; }
    CCAction* cooldownAction() const { return cooldownAction_; }

    // ---- firing ----
    // Asleep, or once-only and fired: nothing. Else fired; a once-only trigger not called by event
    // sleeps; activateTrigger after triggerDelay, or at once.
    virtual void executeTrigger();
    // Calls callGroupID (activate, wake), then the sound.
    virtual void activateTrigger();
    void playTriggeredSound();
    void runCooldown();
    void activationCooldown() { onCooldown_ = false; }

    // Awake and call type 0: executeTrigger. Never marks the trigger activated.
    void activateObject(int callType) override;
    void deactivateObject(int callType) override {}
    // Unless skipReset: not fired, default sleeping. Position, cooldown and a running delay stay.
    void resetObject() override;

protected:
    // Runs the member after triggerDelay seconds on this node, or at once without a delay.
    void runDelayed(void (Trigger::*step)());
    void markExecuted() { hasBeenExecuted_ = true; }

private:
    bool callOnlyOnce_ = false;
    bool calledByEvent_ = false;
    bool hasBeenExecuted_ = false;
    bool onCooldown_ = false;
    std::string callGroupID_;
    std::string triggeredSound_;
    float triggerDelay_ = 0;
    CCAction* cooldownAction_ = nullptr;  // held by the play layer's bigActionContainer
};

}  // namespace glimward
