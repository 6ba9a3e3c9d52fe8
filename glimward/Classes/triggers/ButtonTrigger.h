#pragma once
// A pressure plate: while activated (by its section or a group call) it tests every frame whether a
// member of the caller group rests on it, and switches its group on or off as that changes. With
// default state on, the group is switched on at activation and the plate works in reverse.
#include "Trigger.h"

namespace glimward {

class ButtonTrigger : public Trigger {
public:
    // Autoreleased; built on groupID, calling spawnGroupID.
    static ButtonTrigger* buttonTrigger(bool callOnlyOnce, bool defaultState, const std::string& callerGroupID,
                                        const std::string& groupID, const std::string& spawnGroupID);
    bool initButtonTrigger(bool callOnlyOnce, bool defaultState, const std::string& callerGroupID,
                           const std::string& groupID, const std::string& spawnGroupID);

    // Awake and not activated: activated, the group on at once when the default is on, testing.
    void activateObject(int callType) override;
    // Activated: not activated, not pressed, no more testing.
    void deactivateObject(int callType) override;
    // The press test, every frame while activated.
    void checkState(float dt);
    void switchTrigger(bool on);
    // Deactivates callGroupID and puts it to sleep, then the sound.
    void deactivateTrigger();
    // The hero's touch does not press a button.
    void executeTrigger() override {}

    bool defaultON() const { return defaultON_; }
    bool currentState() const { return currentState_; }

private:
    CCArray* callerGroup();

    std::string callerGroupID_;
    CCArray* callerGroup_ = nullptr;  // the play layer's own member list
    bool defaultON_ = false;
    bool currentState_ = false;
};

}  // namespace glimward
