#pragma once
// An actor driven by a state machine and, during scripted scenes, by a brain of queued commands.
// The subclass creates both; the actor releases them. When the brain runs out of commands the
// actor returns to the state it had before.
#include <string>

#include "Actor.h"

namespace glimward {

class AICommand;
class AIBrain;
class State;
class StateMachine;

// Action tags the smart actor owns.
enum SmartActorActionTag { kTagIdleTimer = 108 };

// m_pActiveState codes.
enum ActiveState { kStatePatrol = 0, kStateIdle = 1, kStateChase = 2, kStateCharge = 3, kStateGoto = 4, kStateCommander = 5 };

class SmartActor : public Actor {
public:
    ~SmartActor() override;

    // ---- brain ----
    // Without a brain (or state machine) these do nothing.
    void queueCommand(AICommand* command);
    void activateBrain();
    void purgeBrain();
    // Called when the commander state found the queue empty and returned to lastState.
    virtual void brainShuttingDown() {}

    // ---- animation, as the brain's commands and the states ask for it ----
    virtual void resetAnimState() {}
    virtual void runAnimation(const std::string& name) {}

    // ---- states ----
    // The idle time ran out.
    void finishIdle() { idleFinished_ = true; }
    // A state was left.
    virtual void leftState(const std::string& stateName) {}

    // ---- properties (the go-to state's goal is the actor's targetPosition) ----
    float idleTimer() const { return idleTimer_; }
    void setIdleTimer(float seconds) { idleTimer_ = seconds; }
    int m_pActiveState() const { return activeState_; }
    virtual void setM_pActiveState(int state) { activeState_ = state; }
    StateMachine* m_pStateMachine() const { return stateMachine_; }
    // Retained.
    void setM_pStateMachine(StateMachine* machine);
    AIBrain* mBrain() const { return brain_; }
    // Retained.
    void setMBrain(AIBrain* brain);
    bool brainOverride() const { return brainOverride_; }
    void setBrainOverride(bool override) { brainOverride_ = override; }
    bool idleFinished() const { return idleFinished_; }
    void setIdleFinished(bool finished) { idleFinished_ = finished; }
    // A second lock flag of its own, apart from the actor's lock (locked()); nothing here reads it.
    bool smartLocked() const { return smartLocked_; }
    void setLocked(bool locked) { smartLocked_ = locked; }
    State* defaultState() const { return defaultState_; }
    void setDefaultState(State* state) { defaultState_ = state; }
    State* lastState() const { return lastState_; }
    void setLastState(State* state) { lastState_ = state; }

private:
    float idleTimer_ = 0;
    int activeState_ = kStatePatrol;
    StateMachine* stateMachine_ = nullptr;  // owned
    AIBrain* brain_ = nullptr;              // owned
    bool brainOverride_ = false;
    bool idleFinished_ = false;
    bool smartLocked_ = false;
    State* defaultState_ = nullptr;  // states live for the whole process
    State* lastState_ = nullptr;
};

}  // namespace glimward
