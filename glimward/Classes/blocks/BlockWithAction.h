#pragma once
// An interactive block that runs one action (usually a path): started after actionDelay the first
// time the block turns on, afterwards only paused and resumed. The members of a group move in step:
// one coming into view starts or resumes them all (call type 2); one leaving the view keeps running
// hidden and pending, and the group pauses once every member is pending.
#include "InteractiveBlock.h"

namespace glimward {

class CCAction;

class BlockWithAction : public InteractiveBlock {
public:
    ~BlockWithAction() override;
    // Not pending, not started.
    void setCustomVariables() override;

    void activateObject(int callType) override { runSelectiveActivation(callType); }
    void runSelectiveActivation(int callType);
    // Started; startAction after actionDelay, or at once.
    virtual void runActionStartup();
    virtual void startAction();
    // A section call (1) of a grouped block starts the whole group with call type 2.
    void activateGroup(int callType);

    void deactivateObject(int callType) override;
    void handleGroupDeactivation(int callType);
    // Every member of the group pending (a missing group counts as yes).
    bool checkIfGroupCanDeactivate();

    void pauseObject(int callType) override;
    void resumeObject(int callType) override;
    void resetObject() override;
    // Back at the spawn position, pending, not started, paused.
    void fullReset();

    CCAction* myAction() const { return myAction_; }
    // Held by the play layer's bigActionContainer as well.
    void setMyAction(CCAction* action);
    float actionDelay() const { return actionDelay_; }
    void setActionDelay(float seconds) { actionDelay_ = seconds; }
    bool started() const { return started_; }

protected:
    void setStarted(bool started) { started_ = started; }

private:
    float actionDelay_ = 0;
    bool started_ = false;
    CCAction* myAction_ = nullptr;  // retained
};

}  // namespace glimward
