/*
 * A flying enemy moved by an MVSteering engine instead of gravity or walking. setupNPC builds the
 * steering and a square obstacle sensor sized from the sprite. update then drives a state machine:
 * its global state checks the player's distance at intervals, and its patrol and chase states call
 * updateSteering. Each steering step blends wandering, fleeing from the point set by the last
 * block bump (avoidPoint_) and from the last sensed block (avoidPoint2_), and then either fleeing
 * the player after a touch or seeking him while chasing. While steering exists, placements go
 * through it and come back through setPos.
 */
#include "NPCFlying.h"

#include <cmath>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "MVSteering.h"
#include "Player.h"
#include "StateMachine.h"

namespace glimward {

namespace {
// Added to the sprite width, this gives both the sensor's side and the flee radius for sensed
// blocks; for a 30-wide sprite both are 80.
constexpr float kSensorMargin = 50;
constexpr float kForce = 0.75f, kForceRange = 0.25f;
constexpr float kWanderCircle = 10, kWanderLookAhead = 20, kWanderTurn = 0.2f;
constexpr float kWanderFactor = 0.15f;
// A bump sets an avoid point kBumpOffset from the bat. The bat flees it only within kBumpPanic,
// with weight kBumpFactor.
constexpr float kBumpPanic = 10, kBumpFactor = 0.5f, kBumpOffset = 5;
constexpr float kSensorFactor = 0.15f;
constexpr float kTouchedFactor = 0.2f;
constexpr float kSeekFactor = 0.35f;
constexpr float kTouchCooldown = 2.0f;
// Measured in accumulated delta, not seconds, by NPCFlyingGlobalState::execute.
constexpr float kPlayerCheckInterval = 20;

// Yields null for any other actor kind, and every state's execute then does nothing.
NPCFlying* asFlying(Actor* owner) { return dynamic_cast<NPCFlying*>(owner); }
}  // namespace

// The sensor is deactivated before its reference is dropped, so a live sensor is not left active
// in the world.
NPCFlying::~NPCFlying() {
    switchSensorOff();
    if (obstacleSensor_) obstacleSensor_->release();
    delete steering_;
}

// The new steering is held locally and stored in steering_ only at the end. While NPC::setupNPC
// runs, steering_ is null, so any placement it makes goes straight to NPC::setPosition. A repeated
// setup first switches off and releases the previous sensor.
void NPCFlying::setupNPC(const platform::PlistValue& d) {
    delete steering_;
    steering_ = nullptr;
    auto* steering = new MVSteering();
    steering->initSteeringWithTarget(this);
    setDefaultAnimation("fly");
    NPC::setupNPC(d);
    const float side = spriteWidth() + kSensorMargin;
    switchSensorOff();
    if (obstacleSensor_) obstacleSensor_->release();
    // May return null; the later sensor code checks for that.
    obstacleSensor_ = DummyHitRect::dummyWithTag(0, this, this, side, side);
    if (obstacleSensor_) {
        obstacleSensor_->retain();
        obstacleSensor_->setExtendsCollision(true);
    }
    // Needs speed(), which the base setup reads from the definition, so it must come after
    // NPC::setupNPC.
    steering->setSpeedMax(speed(), 0, kForce, kForceRange);
    steering->setWanderingRadius(kWanderCircle, kWanderLookAhead, kWanderTurn);
    steering_ = steering;
}

void NPCFlying::setupNPCInitialState() {
    startInState(NPCFlyingPatrolState::instance(), NPCFlyingGlobalState::instance());
}

void NPCFlying::update(float seconds) {
    // A dead or switched-off bat no longer senses blocks.
    if (sensorLive_ && (dead() || !activated())) switchSensorOff();
    // The state machine gets the scaled delta, not raw seconds.
    const float delta = getDeltaValue(seconds);
    if (m_pStateMachine()) m_pStateMachine()->update(delta);
    checkForDeactivation();
}

float NPCFlying::distanceToPlayer() const {
    Player* player = targetPlayer();
    // With no player the distance is INFINITY. The aggro test then fails, activateChaseMode
    // returns early, and the chase state stops chasing.
    return player ? pointDistance(player->position(), position()) : INFINITY;
}

// Every force is added to the steering before one update applies them all: wander 0.15, flee the
// bump point 0.5 within 10 units, flee the sensed point 0.15 within the sensor side, and then
// either flee the player 0.2 while on touch cooldown or seek him 0.35 while chasing. The cooldown
// flee wins over the seek. Both avoid points keep their last value between collisions.
void NPCFlying::updateSteering(float delta) {
    if (!steering_) return;
    steering_->wander(kWanderFactor);
    steering_->flee(avoidPoint_, kBumpPanic, kBumpFactor);
    steering_->flee(avoidPoint2_, spriteWidth() + kSensorMargin, kSensorFactor);
    Player* player = targetPlayer();
    if (justAttackedPlayer_) {
        if (player) steering_->flee(player->position(), 0, kTouchedFactor);
    } else if (isChasingPlayer_ && player) {
        steering_->seek(player->position(), kSeekFactor);
    }
    steering_->update(delta);
}

void NPCFlying::activateChaseMode() {
    // Does nothing when the player is beyond maxChaseDistance_ or missing.
    if (distanceToPlayer() > maxChaseDistance_) return;
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCFlyingChaseState::instance());
    isChasingPlayer_ = true;
    setAwareOfPlayer(true);
    runAnimation("chase");
    if (steering_) steering_->setMaxSpeed(chaseSpeed());
}

void NPCFlying::stopChasingPlayer() {
    // With no default state the machine stays where it is, but the flags, animation and speed are
    // still reset.
    if (m_pStateMachine() && defaultState()) m_pStateMachine()->changeState(defaultState());
    isChasingPlayer_ = false;
    setAwareOfPlayer(false);
    runAnimation(defaultAnimation());
    if (steering_) steering_->setMaxSpeed(speed());
}

// For kTouchCooldown (2 s) the bat flees the player instead of seeking him; the queued
// endAttackCooldown then clears the flag.
void NPCFlying::attackedPlayerCooldown() {
    justAttackedPlayer_ = true;
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kTouchCooldown),
                                  CCCallFunc::actionWithTarget(this, &NPCFlying::endAttackCooldown)));
}

void NPCFlying::setupStartPos(CGPoint centre, float width, float height) {
    // Does nothing before setupNPC has created the steering.
    if (steering_) steering_->setupStartPos(centre, width, height);
}

void NPCFlying::specificReset() {
    // This also cancels a pending endAttackCooldown, so the flag is cleared by hand just below.
    stopAllActions();
    setReadyToAttack(true);
    justAttackedPlayer_ = false;
    stopChasingPlayer();
    switchSensorOff();
    // The steering is put back at the spawn point and passes the position back through setPos.
    if (steering_) steering_->setPos(spawnPosition());
}

void NPCFlying::setPosition(CGPoint position) {
    if (steering_)
        steering_->setPos(position);
    else
        NPC::setPosition(position);
}

// Calls the base directly so that a position coming from the steering does not loop back into it.
void NPCFlying::setPos(CGPoint position) { NPC::setPosition(position); }

int NPCFlying::collisionReact(float frameFactor, Block* block) {
    if (!block || block->passable()) return 0;
    // The base resolves the collision and reports which side was hit; 0 means none, and nothing
    // else changes.
    const int side = Actor::collisionReact(frameFactor, block);
    if (side == 0) return 0;
    CGPoint offset = CGPointZero;
    switch (side) {
        case kSideLeft: offset = CGPointMake(kBumpOffset, 0); break;
        case kSideRight: offset = CGPointMake(-kBumpOffset, 0); break;
        case kSideBelow: offset = CGPointMake(0, kBumpOffset); break;
        case kSideTop: offset = CGPointMake(0, -kBumpOffset); break;
        default: break;
    }
    // For example, a bat at (100, 200) with kSideLeft gets avoidPoint_ = (105, 200).
    avoidPoint_ = CGPointMake(position().x + offset.x, position().y + offset.y);
    return side;
}

// Reacts to blocks reported by the sensor. It only moves avoidPoint2_ and always returns 0, so no
// physical collision response follows.
int NPCFlying::forwardedCollisionReact(float, Block* block) {
    if (!block || block->passable()) return 0;
    const CGPoint at = position();
    const CGPoint b = block->position();
    const float k = pointDistance(b, at) / (spriteWidth() + kSensorMargin);
    // A block centred on the bat gives no direction to flee from.
    if (k == 0) return 0;
    // Dividing by k scales the bat-to-block vector to exactly the sensor side. With the bat at
    // (100, 100), the block at (140, 100) and a side of 80: k = 0.5, so the point is (180, 100),
    // 80 units toward the block, whatever the block's distance.
    avoidPoint2_ = CGPointMake(at.x - (at.x - b.x) / k, at.y - (at.y - b.y) / k);
    return 0;
}

void NPCFlying::activateObject(int callType) {
    // sensorLive_ records that the sensor was really activated, so switchSensorOff deactivates it
    // only then.
    if (obstacleSensor_ && shouldActivate(callType)) {
        obstacleSensor_->activateObject(callType);
        sensorLive_ = true;
    }
    NPC::activateObject(callType);
}

void NPCFlying::deactivateObject(int callType) {
    switchSensorOff();
    NPC::deactivateObject(callType);
}

void NPCFlying::switchSensorOff() {
    if (obstacleSensor_ && sensorLive_) obstacleSensor_->deactivateObject(kCallSection);
    sensorLive_ = false;
}

// ---- states ----

NPCFlyingGlobalState* NPCFlyingGlobalState::instance() {
    // One stateless instance is shared by all flying NPCs; all per-bat data is read from the
    // owner.
    static auto* state = new NPCFlyingGlobalState();  // lives for the process
    return state;
}

NPCFlyingPatrolState* NPCFlyingPatrolState::instance() {
    static auto* state = new NPCFlyingPatrolState();  // lives for the process
    return state;
}

NPCFlyingChaseState* NPCFlyingChaseState::instance() {
    static auto* state = new NPCFlyingChaseState();  // lives for the process
    return state;
}

// The player test runs only while the brain is not overridden, the bat is unaware and alive. Delta
// builds up in playerCheckInterval until it passes 20. That tick resets it to 0 and compares
// straight-line distance with aggroRange instead of adding delta. The custom global behaviour runs
// every tick regardless, dead or not.
void NPCFlyingGlobalState::execute(Actor* owner, float delta) {
    NPCFlying* npc = asFlying(owner);
    if (!npc) return;
    if (!npc->brainOverride() && !npc->awareOfPlayer() && !npc->dead()) {
        if (npc->playerCheckInterval() > kPlayerCheckInterval) {
            npc->setPlayerCheckInterval(0);
            if (npc->distanceToPlayer() < npc->aggroRange()) npc->reactToPlayer();
        } else {
            npc->setPlayerCheckInterval(npc->playerCheckInterval() + delta);
        }
    }
    npc->runCustomGlobalBehaviour(delta);
}

// The owner must be a SmartActor; it records kStatePatrol as its active state.
void NPCFlyingPatrolState::enter(Actor* owner) { static_cast<SmartActor*>(owner)->setM_pActiveState(kStatePatrol); }

void NPCFlyingPatrolState::execute(Actor* owner, float delta) {
    NPCFlying* npc = asFlying(owner);
    // A locked bat skips steering, so it does not move.
    if (npc && !npc->locked()) npc->updateSteering(delta);
}

void NPCFlyingChaseState::enter(Actor* owner) { static_cast<SmartActor*>(owner)->setM_pActiveState(kStateChase); }

void NPCFlyingChaseState::execute(Actor* owner, float delta) {
    NPCFlying* npc = asFlying(owner);
    if (!npc) return;
    // The chase is dropped as soon as the player is beyond range, but the steering still updates
    // on this tick.
    if (npc->maxChaseDistance() < npc->distanceToPlayer()) npc->stopChasingPlayer();
    if (!npc->locked()) npc->updateSteering(delta);
}

}  // namespace glimward
