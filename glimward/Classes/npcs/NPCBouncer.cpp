/*
 * Runs an enemy that moves by hopping. Each landing from a fall plays "bounce", whose end lifts
 * the enemy off with "up", and falling plays "down". The body itself is typed so that player
 * attacks pass over it. A separate DummyHitRect of the body's size, given the enemy's immunity,
 * takes the damage; it is switched on and off along with the enemy and switched off at death.
 * Running into a wall during a chase drops the enemy back to patrol.
 */
#include "NPCBouncer.h"

#include "DummyHitRect.h"
#include "GameRandom.h"
#include "NPCAnimationManager.h"
#include "NPCStates.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// The two small kinds get a hit box 0.66 of the sprite's height.
constexpr float kSmallBodyHeight = 0.66f;
constexpr float kGravityModifier = 0.5f;
constexpr float kLiftMin = 4, kLiftMax = 6;
// Written into the player-check interval when a chase is aborted, which holds off the next look
// for the player.
constexpr float kAbortedChaseInterval = -20;

}  // namespace

NPC* NPCBouncer::NPCWithType(const std::string& kind) {
    NPCBouncer* npc = new NPCBouncer();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

// The bouncer's own deactivation and death have switched the box off: the layer holds live enemies.
NPCBouncer::~NPCBouncer() {
    if (hitArea_) hitArea_->release();
}

void NPCBouncer::setupNPC(const platform::PlistValue& d) {
    NPC::setupNPC(d);
    const bool small = npcID() == "FirelingBouncer" || npcID() == "FrostlingBouncer";
    // Tag 0, with this enemy as both owner and target. The width is the sprite's, and the height
    // is reduced only for the small kinds.
    hitArea_ = DummyHitRect::dummyWithTag(0, this, this, spriteWidth(),
                                          spriteHeight() * (small ? kSmallBodyHeight : 1.0f));
    if (hitArea_) {
        hitArea_->retain();
        hitArea_->setMyType(kEntityEnemy);
        hitArea_->setExtendsDamage(true);
        hitArea_->setImmunity(immunity());
    }
    // Half gravity, giving longer hops.
    setGravityModifier(kGravityModifier);
    // Swings, shots and stomps reach enemies of kind 1 only: the body is out of their reach.
    setMyType(kEntityActor);
}

void NPCBouncer::NPCDeath() {
    NPC::NPCDeath();
    // The hit box goes off at death.
    if (hitArea_) hitArea_->deactivateObject(kCallSection);
}

void NPCBouncer::activateObject(int callType) {
    NPC::activateObject(callType);
    // The hit box turns on only if the enemy actually became activated.
    if (activated() && hitArea_) hitArea_->activateObject(callType);
}

void NPCBouncer::deactivateObject(int callType) {
    NPC::deactivateObject(callType);
    // The hit box goes off only once the enemy is really deactivated.
    if (!activated() && hitArea_) hitArea_->deactivateObject(callType);
}

void NPCBouncer::reactToPlayer() {
    // Switches to chase before the base reaction runs.
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChaseState::instance());
    NPC::reactToPlayer();
}

void NPCBouncer::abortChase() {
    // Only a running chase is aborted; patrol is left alone.
    if (m_pActiveState() != kStateChase) return;
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCPatrolState::instance());
    setPlayerCheckInterval(kAbortedChaseInterval);
}

void NPCBouncer::hitLeft() {
    abortChase();
    NPC::hitLeft();
}

void NPCBouncer::hitRight() {
    abortChase();
    NPC::hitRight();
}

void NPCBouncer::hitGround() {
    // Read before the base landing code runs, so it reflects the speed at which the enemy arrived.
    const bool falling = yVelocity() < 0;
    NPC::hitGround();
    const bool bouncing = animManager() && animManager()->activeAnimation() == "bounce";
    // Only a landing from a fall starts a bounce, and never while one is already playing.
    // Horizontal speed stops for the bounce.
    if (!falling || bouncing) return;
    resetAnimState();
    runAnimation("bounce");
    setXVelocity(0);
}

void NPCBouncer::liftOff() {
    // The animation state is cleared so the priority check cannot queue "up" behind whatever is
    // running. The same is done before "bounce" and "down".
    resetAnimState();
    runAnimation("up");
    // Upward speed is drawn from 4 to 6. The turn uses NPC::facePlayer because this class's own
    // facePlayer does nothing.
    setYVelocity(randomFloatBetween(kLiftMin, kLiftMax));
    if (m_pActiveState() == kStateChase) NPC::facePlayer();
}

void NPCBouncer::animationFinished(const std::string& name) {
    if (name == "bounce") {
        liftOff();
    } else if (name == "up" || name == "down") {
        // Ending "up" or "down" clears the state, so the next hop animation starts at once.
        resetAnimState();
    } else {
        NPC::animationFinished(name);
    }
}

void NPCBouncer::beganFalling() {
    resetAnimState();
    runAnimation("down");
}

}  // namespace glimward
