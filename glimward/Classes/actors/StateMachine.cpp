/*
 * Runs the global state's and the current state's execute on each update. It swaps states
 * exit-first, then enter, and remembers the state it left.
 */
#include "StateMachine.h"

#include "Actor.h"
#include "State.h"
#include "base/ccMacros.h"

namespace glimward {

bool StateMachine::initWithType(Actor* owner) {
    owner_ = owner;
    current_ = previous_ = global_ = nullptr;
    return true;
}

void StateMachine::update(float delta) {
    // A dead owner stops all state work; a null owner still runs both states.
    if (owner_ && owner_->dead()) return;
    if (global_) global_->execute(owner_, delta);
    if (current_) current_->execute(owner_, delta);
}

void StateMachine::changeState(State* newState) {
    NSAssert(newState, "<StateMachine::ChangeState>: trying to change to nil state");
    // previous_ is set before the exit, so a revert returns to the state just left.
    previous_ = current_;
    if (current_) current_->exit(owner_);
    current_ = newState;
    current_->enter(owner_);
}

void StateMachine::revertToPreviousState() {
    if (previous_) changeState(previous_);
}

}  // namespace glimward
