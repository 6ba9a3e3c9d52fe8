#include "SmartActor.h"

#include "StateMachine.h"

namespace glimward {

SmartActor::~SmartActor() {
    if (stateMachine_) stateMachine_->release();
}

void SmartActor::setM_pStateMachine(StateMachine* machine) {
    if (machine == stateMachine_) return;
    if (machine) machine->retain();
    if (stateMachine_) stateMachine_->release();
    stateMachine_ = machine;
}

// The brain and its commander state are not built yet: with no brain there is nothing to queue,
// start or empty, as a message to no object did nothing.
void SmartActor::queueCommand(AICommand* command) {
    if (!brain_ || !command) return;
}

void SmartActor::activateBrain() {
    if (!brain_) return;
}

void SmartActor::purgeBrain() {
    if (!brain_) return;
}

}  // namespace glimward
