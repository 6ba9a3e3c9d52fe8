#pragma once
// A character's finite-state machine: a global state run before the current one on every update,
// the current state, and the one that was current before the last change. Nothing runs for a dead
// owner. The setters only assign; changeState runs exit on the old state and enter on the new one.
#include "base/NSObject.h"

namespace glimward {

class Actor;
class State;

class StateMachine : public NSObject {
public:
    // The owner is not retained; every state starts null.
    bool initWithType(Actor* owner);

    void update(float delta);
    // A null state stops the program; changing to the current state runs its exit and enter again.
    void changeState(State* newState);
    // Back to the previous state, when there is one; two reverts return to where they started.
    void revertToPreviousState();

    State* m_pCurrentState() const { return current_; }
    void setM_pCurrentState(State* state) { current_ = state; }
    State* m_pGlobalState() const { return global_; }
    void setM_pGlobalState(State* state) { global_ = state; }
    State* m_pPreviousState() const { return previous_; }
    Actor* m_pOwner() const { return owner_; }

private:
    Actor* owner_ = nullptr;     // not owned
    State* current_ = nullptr;   // states live for the whole process
    State* previous_ = nullptr;
    State* global_ = nullptr;
};

}  // namespace glimward
