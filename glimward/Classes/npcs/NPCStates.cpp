/*
 * The state objects a state machine steps for each actor every frame. Each state type has one heap
 * object, made on the first instance() and shared by every owner, so a state keeps no per-actor
 * data and reads and writes everything on the owner. The global state runs beside the others and
 * sends an unaware enemy to reactToPlayer. Chase and charge leave attacks to the owner's hooks.
 * Idle, go-to and commander hand control back through revertToPreviousState or changeState.
 */
#include "NPCStates.h"

#include <cmath>

#include "AIBrain.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "NPC.h"
#include "NPCAnimationManager.h"
#include "Player.h"
#include "StateMachine.h"

namespace glimward {

namespace {
constexpr float kPlayerCheckInterval = 20;
constexpr float kNoticeHeight = 50;
constexpr float kArrivalDistance = 1;

template <class S>
S* singleton() {
    // Made on the first call for that type and never deleted, so the pointer stays valid for every
    // later caller.
    static S* state = new S();  // lives for the process
    return state;
}
// dynamic_cast gives null for an owner that is not an NPC, which the NPC-only states check for.
// asSmart does no check, so the idle, go-to and commander states need a SmartActor owner.
NPC* asNPC(Actor* owner) { return dynamic_cast<NPC*>(owner); }
SmartActor* asSmart(Actor* owner) { return static_cast<SmartActor*>(owner); }
}  // namespace

NPCGlobalState* NPCGlobalState::instance() { return singleton<NPCGlobalState>(); }
NPCPatrolState* NPCPatrolState::instance() { return singleton<NPCPatrolState>(); }
NPCIdleState* NPCIdleState::instance() { return singleton<NPCIdleState>(); }
NPCChaseState* NPCChaseState::instance() { return singleton<NPCChaseState>(); }
NPCChargeState* NPCChargeState::instance() { return singleton<NPCChargeState>(); }
NPCGotoState* NPCGotoState::instance() { return singleton<NPCGotoState>(); }
NPCCommanderState* NPCCommanderState::instance() { return singleton<NPCCommanderState>(); }

void NPCGlobalState::execute(Actor* owner, float delta) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    // Skipped during a brain command, once aware, when dead or when ignoring the player; the
    // kind's global hook below still runs in every case.
    if (!npc->brainOverride() && !npc->awareOfPlayer() && !npc->dead() && !npc->ignorePlayer()) {
        // The counter adds each delta and, once it passes 20, resets and checks once. With delta 1
        // per step, a check falls on every 21st step.
        if (npc->playerCheckInterval() > kPlayerCheckInterval) {
            npc->setPlayerCheckInterval(0);
            if (Player* player = npc->targetPlayer()) {
                const float dx = player->position().x - npc->position().x;
                const float dy = player->position().y - npc->position().y;
                // The player must be less than 50 away vertically, and either inside aggroRange
                // horizontally or visible to canSeePlayer.
                if (std::fabs(dy) < kNoticeHeight && (std::fabs(dx) < npc->aggroRange() || npc->canSeePlayer()))
                    npc->reactToPlayer();
            }
        } else {
            npc->setPlayerCheckInterval(npc->playerCheckInterval() + delta);
        }
    }
    npc->runCustomGlobalBehaviour(delta);
}

void NPCPatrolState::enter(Actor* owner) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    npc->setM_pActiveState(kStatePatrol);
    npc->runAnimation(npc->defaultAnimation());
    npc->setAwareOfPlayer(false);
}

void NPCPatrolState::execute(Actor* owner, float delta) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    // At an edge the enemy stops and turns back instead of walking off.
    if (!npc->groundExists(delta)) {
        npc->setXVelocity(0);
        npc->turnAround();
    }
    const float fromSpawn = std::fabs(npc->position().x - npc->spawnPosition().x);
    // A maxPatrolDistance of 0 means no limit; past the limit the enemy turns toward its spawn x.
    if (npc->maxPatrolDistance() != 0 && fromSpawn > npc->maxPatrolDistance())
        npc->turnTowardsPosition(npc->spawnPosition().x);
}

void NPCIdleState::enter(Actor* owner) {
    SmartActor* actor = asSmart(owner);
    // An idleTimer of -1 starts no timer. Otherwise any timer still tagged is stopped first, so
    // re-entering idle restarts the count instead of running two.
    if (actor->idleTimer() != -1) {
        actor->stopActionByTag(kTagIdleTimer);
        CCAction* timer = CCSequence::actions(CCDelayTime::actionWithDuration(actor->idleTimer()),
                                              CCCallFunc::actionWithTarget(actor, &SmartActor::finishIdle));
        timer->setTag(kTagIdleTimer);
        actor->runAction(timer);
    }
    actor->runAnimation("idle");
    // A zero idle ends on the next step; the engine's delay would take a frame longer to start.
    actor->setIdleFinished(actor->idleTimer() == 0);
    actor->setXVelocity(0);
    actor->freezeActor();
    actor->setM_pActiveState(kStateIdle);
}

void NPCIdleState::execute(Actor* owner, float delta) {
    SmartActor* actor = asSmart(owner);
    // Reverts once idleFinished is set, either by the timer's finishIdle or at once for a zero
    // timer, and only when the actor has a state machine.
    if (actor->idleFinished() && actor->m_pStateMachine()) actor->m_pStateMachine()->revertToPreviousState();
}

void NPCIdleState::exit(Actor* owner) {
    SmartActor* actor = asSmart(owner);
    actor->unfreezeActor();
    NPC* npc = asNPC(owner);
    // Only enemies and plain actors get their idle animation finished and the default animation
    // restored.
    if (npc && (npc->myType() == kEntityEnemy || npc->myType() == kEntityActor)) {
        if (npc->animManager()) npc->animManager()->finishAnimation("idle");
        npc->runAnimation(npc->defaultAnimation());
    }
    // A timer still pending is stopped, so leaving idle early never calls finishIdle afterwards.
    actor->stopActionByTag(kTagIdleTimer);
}

void NPCChaseState::enter(Actor* owner) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    npc->runFirstAggro();
    npc->setAwareOfPlayer(true);
    npc->setM_pActiveState(kStateChase);
}

void NPCChaseState::execute(Actor* owner, float delta) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    // A locked enemy skips the ground test. Otherwise missing ground aborts the chase, and the
    // chase hook is not run this step.
    if (!npc->locked() && !npc->groundExists(delta)) {
        npc->abortChase();
        return;
    }
    // The same playerCheckInterval counter as the global state. When it passes 20 the enemy faces
    // the player unless superiorLock is set; a locked enemy only keeps counting.
    if (!npc->locked() && npc->playerCheckInterval() > kPlayerCheckInterval) {
        npc->setPlayerCheckInterval(0);
        if (!npc->superiorLock()) npc->facePlayer();
    } else {
        npc->setPlayerCheckInterval(npc->playerCheckInterval() + delta);
    }
    npc->runCustomChaseBehaviour(delta);
}

void NPCChargeState::enter(Actor* owner) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    npc->runFirstAggro();
    npc->setAwareOfPlayer(true);
    npc->setM_pActiveState(kStateCharge);
}

void NPCChargeState::execute(Actor* owner, float delta) {
    NPC* npc = asNPC(owner);
    if (!npc) return;
    // A gap or a wall ahead goes to roadIsBlocked, and the charge hook is not run on that step.
    if (!npc->groundExists(delta) || npc->wallExists(delta))
        npc->roadIsBlocked();
    else
        npc->runCustomChargeBehaviour(delta);
}

void NPCGotoState::enter(Actor* owner) {
    SmartActor* actor = asSmart(owner);
    actor->runAnimation("walk");
    actor->setM_pActiveState(kStateGoto);
}

void NPCGotoState::execute(Actor* owner, float delta) {
    SmartActor* actor = asSmart(owner);
    const float targetX = actor->targetPosition().x;
    actor->turnTowardsPosition(targetX);
    // The step is signed by the direction, which was just turned toward the target.
    const float step = delta * actor->speed() * actor->getDirection();
    if (!actor->locked()) {
        const float gap = std::fabs(actor->position().x - targetX);
        // When the gap is smaller than the step, the actor moves exactly the gap toward the target
        // and so never overshoots. At x 98 with target 100 and step 5, it moves 2 and lands on
        // 100.
        const float move = gap < std::fabs(step) ? std::copysign(gap, targetX - actor->position().x) : step;
        actor->setPosition(CGPointMake(actor->position().x + move, actor->position().y));
    }
    // A locked actor only turns, so it reverts only if it already stands within 1 unit.
    if (std::fabs(actor->position().x - targetX) < kArrivalDistance && actor->m_pStateMachine())
        actor->m_pStateMachine()->revertToPreviousState();
}

void NPCGotoState::exit(Actor* owner) { asSmart(owner)->leftState("0"); }

void NPCCommanderState::enter(Actor* owner) { asSmart(owner)->setM_pActiveState(kStateCommander); }

void NPCCommanderState::execute(Actor* owner, float delta) {
    SmartActor* actor = asSmart(owner);
    AIBrain* brain = actor->mBrain();
    // One command runs per step, and the state stays until the brain reports none left.
    if (brain && brain->commandExists()) {
        brain->runNextCommand();
        return;
    }
    // The override is cleared before returning to lastState, so the global state's player check
    // resumes. The idle timer reset to -1 keeps a later idle from reusing a scripted duration.
    actor->setBrainOverride(false);
    actor->setIdleTimer(-1);
    if (actor->m_pStateMachine()) actor->m_pStateMachine()->changeState(actor->lastState());
    actor->brainShuttingDown();
}

}  // namespace glimward
