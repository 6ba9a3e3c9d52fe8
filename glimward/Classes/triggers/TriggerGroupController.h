#pragma once
// An AND gate over the on states of a control group: its group resumes when every member is on and
// pauses as soon as one is off. Called with call type 0 it also reports the state to the pass or the
// fail group. An empty or missing control group counts as on.
#include <string>

#include "Trigger.h"
#include "platform/PlistValue.h"

namespace glimward {

class TriggerGroupController : public Trigger {
public:
    // Autoreleased; repeatable, state off.
    static TriggerGroupController* createTriggerGroupController(const platform::PlistValue& element);
    bool initTriggerGroupController(const platform::PlistValue& element);

    // After the whole level is built: the state controller of every control-group member.
    void firstRunSetup() override;
    void stateChanged() override { activateTrigger(); }
    bool isGroupON() const;
    // Resumes (all on) or pauses (not) the called group on a change of the combined state.
    void activateTrigger() override;
    void activateObject(int callType) override;
    // Calls the pass group when all are on, else the fail group.
    void activateFromCall();

    bool currentState() const { return currentState_; }

private:
    std::string passGroupID_;
    std::string failGroupID_;
    std::string controlGroupID_;
    bool currentState_ = false;
};

}  // namespace glimward
