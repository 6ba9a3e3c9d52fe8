/*
 * Drives an enemy that runs at the player and may break off once it has passed them. reactToPlayer
 * and charge put it in the charge state at chase speed. While charging, runCustomChargeBehaviour
 * rolls whether to give up, and roadIsBlocked parks it idle with a single tagged timer that later
 * calls restoreFromCharge. restoreFromCharge returns it to patrol at its normal speed.
 */
#include "NPCCharger.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "GameRandom.h"
#include "NPCStates.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr float kStepsPerCheck = 5;
constexpr float kGiveUpChance = 0.9f;
constexpr float kChanceStep = 0.01f;
constexpr float kCloseDistance = 50;
constexpr float kSkidPush = 5;
constexpr float kRestSeconds = 2.0f;
constexpr int kTagRestore = 46;

}  // namespace

NPC* NPCCharger::NPCWithType(const std::string& kind) {
    NPCCharger* npc = new NPCCharger();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCCharger::reactToPlayer() {
    if (Player* player = targetPlayer()) turnTowardsPosition(player->position().x);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChargeState::instance());
    NPC::reactToPlayer();
    resetAnimState();
    runAnimation("run");
    setXMaxVel(chaseSpeed());
}

void NPCCharger::activateChaseMode() {
    // Guarded so that a repeated chase request does not restart the run animation and state change
    // of a charge already under way.
    if (m_pActiveState() != kStateCharge) reactToPlayer();
}

void NPCCharger::beginChargeAttack() {
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChargeState::instance());
    charge();
}

void NPCCharger::charge() {
    resetAnimState();
    runAnimation("run");
    setXMaxVel(chaseSpeed());
    resetAttack();
    setReadyToAttack(false);
}

void NPCCharger::runCustomChargeBehaviour(float delta) {
    // checkVal_ climbs from 0 to 5 over five calls. The sixth call runs the test and zeroes the
    // counter.
    if (checkVal_ < kStepsPerCheck) {
        checkVal_ += 1;
        return;
    }
    checkVal_ = 0;
    Player* player = targetPlayer();
    if (!player) return;
    const float px = player->position().x, x = position().x;
    // Still ahead means the player is on the side the enemy faces. That case, or being within 50,
    // keeps the charge going with no roll.
    const bool stillAhead = getDirection() > 0 ? px >= x : px < x;
    if (stillAhead || pointDistance(player->position(), position()) <= kCloseDistance) return;
    // The roll succeeds when the draw beats 0.9 minus chanceMod_. After three failed rolls
    // chanceMod_ is 0.03, so any draw above 0.87 gives up.
    if (randomUnitDraw() > kGiveUpChance - chanceMod_) {
        chanceMod_ = 0;
        // Read before roadIsBlocked changes state, so the skid pushes the way the charge was
        // heading.
        const float direction = getDirection();
        roadIsBlocked();
        propellActor(direction * kSkidPush, 0, 0);
    } else {
        chanceMod_ += kChanceStep;
    }
}

void NPCCharger::roadIsBlocked() {
    if (m_pActiveState() != kStateCharge) return;
    setIdleTimer(-1);
    resetAnimState();
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    // Dropping any pending restore first leaves at most one timer, so a second block cannot
    // restore the enemy early.
    stopActionByTag(kTagRestore);
    CCAction* rest = CCSequence::actionOne(CCDelayTime::actionWithDuration(kRestSeconds),
                                           CCCallFunc::actionWithTarget(this, &NPCCharger::restoreFromCharge));
    rest->setTag(kTagRestore);
    runAction(rest);
}

void NPCCharger::restoreFromCharge() {
    resetAnimState();
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCPatrolState::instance());
    setXMaxVel(speed());
}

void NPCCharger::animationFinished(const std::string& name) {
    // The "random" animation ending is swallowed here, so the base handler never sees it.
    if (name == "random") return;
    NPC::animationFinished(name);
}

void NPCCharger::specificReset() {
    // The tint and speed are reset to defaults before the base reset runs.
    setColor(ccColor3B{255, 255, 255});
    setXMaxVel(speed());
    NPC::specificReset();
}

}  // namespace glimward
