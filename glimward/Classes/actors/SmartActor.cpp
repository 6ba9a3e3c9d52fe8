/*
 * Owns the state machine and the brain through retain and release. When the brain is activated,
 * the actor is handed to the commander state after its current state has been remembered.
 */
#include "SmartActor.h"

#include "AIBrain.h"
#include "NPCStates.h"
#include "StateMachine.h"

namespace glimward {

SmartActor::~SmartActor() {
    if (stateMachine_) stateMachine_->release();
    if (brain_) brain_->release();
}

void SmartActor::setM_pStateMachine(StateMachine* machine) {
    // Setting the held object again changes nothing.
    if (machine == stateMachine_) return;
    if (machine) machine->retain();
    if (stateMachine_) stateMachine_->release();
    stateMachine_ = machine;
}

void SmartActor::setMBrain(AIBrain* brain) {
    if (brain == brain_) return;
    if (brain) brain->retain();
    if (brain_) brain_->release();
    brain_ = brain;
}

void SmartActor::queueCommand(AICommand* command) {
    if (!brain_ || !command) return;
    brain_->queueCommand(command);
}

void SmartActor::activateBrain() {
    if (!brain_ || !stateMachine_) return;
    brainOverride_ = true;
    // The state current before the switch becomes lastState. changeState then runs its exit and
    // enters the commander state.
    lastState_ = stateMachine_->m_pCurrentState();
    stateMachine_->changeState(NPCCommanderState::instance());
}

void SmartActor::purgeBrain() {
    if (brain_) brain_->purgeBrain();
}

}  // namespace glimward
