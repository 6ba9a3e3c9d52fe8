/*
 * A contact enemy whose reaction to the player is to chase, and whose wall hits while chasing send
 * it back to patrol with a reset check interval.
 */
#include "NPCHopper.h"

#include "NPCStates.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kAbortedChaseInterval = -20;
}  // namespace

NPC* NPCHopper::NPCWithType(const std::string& kind) {
    NPCHopper* npc = new NPCHopper();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCHopper::reactToPlayer() {
    activateChaseMode();
    NPC::reactToPlayer();
}

void NPCHopper::abortChase() {
    // Outside the chase state this does nothing, so patrol wall hits only run the base behaviour.
    if (m_pActiveState() != kStateChase) return;
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCPatrolState::instance());
    setPlayerCheckInterval(kAbortedChaseInterval);
}

void NPCHopper::hitLeft() {
    abortChase();
    NPC::hitLeft();
}

void NPCHopper::hitRight() {
    abortChase();
    NPC::hitRight();
}

}  // namespace glimward
