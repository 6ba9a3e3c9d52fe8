/*
 * A jumper runs a loop with no ground or block collision. startJumpDelay hides it, takes it out of
 * collision, places it at a random x along its spawn line and waits. performJump then shows it,
 * registers it for collision, gives it a random velocity and gravity factor, and enters
 * NPCJumperJumpState. Each tick that state calls flightStep, which applies the jump's own gravity
 * and drag, moves the jumper and turns it along its path. Once it falls 50 units below the spawn
 * line, the loop starts over.
 */
#include "NPCJumper.h"

#include <cmath>

#include "actions/CCAction.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "Slerp.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kFlightGravity = 0.6f;
constexpr float kTerminalFall = -7;
constexpr float kDrag = 0.99f;
constexpr float kStillX = 0.01f;
constexpr float kHideBelow = 50;
constexpr float kTurnFraction = 0.35f;
// slerpAngle works in radians while the node's rotation is in degrees.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kSquishSeconds = 0.3f;

float randomDraw() { return float(randomUnitDraw()); }
}  // namespace

NPC* NPCJumper::NPCWithType(const std::string& kind) {
    NPCJumper* npc = new NPCJumper();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCJumper::setupNPC(const platform::PlistValue& d) {
    NPC::setupNPC(d);
    setDefaultAnimation("idle");
    if (d.contains("damageType")) damageType_ = stringToProjectileType(levelString(d, "damageType"));
    doSquishy_ = levelBool(d, "doSquishy");
    // The jump's gravity is applied in flightStep instead of by the actor's physics.
    setIgnoreGravity(true);
}

void NPCJumper::setupSpecial(const platform::PlistValue& e) {
    NPC::setupSpecial(e);
    jumpForce_ = levelPoint(e, "jumpForce");
    jumpForceVar_ = levelPoint(e, "jumpForceVar");
    jumpForceXMin_ = levelReal(e, "jumpForceXMin");
    jumpDelay_ = levelReal(e, "jumpDelay");
    jumpDelayVar_ = levelReal(e, "jumpDelayVar");
    // Taking the absolute value keeps the flight gravity pulling down, so every jump falls back to
    // the hide line.
    gravityMod_ = std::fabs(levelReal(e, "gravityMod"));
    gravityModVar_ = std::fabs(levelReal(e, "gravityModVar"));
}

void NPCJumper::setupNPCInitialState() {
    startInState(NPCIdleState::instance(), nullptr);
}

void NPCJumper::activateObject(int callType) {
    if (!shouldActivate(callType)) return;
    NPC::activateObject(callType);
    // The squishy kind pulses its scale between 1.2×0.8 and 0.8×1.2, 0.3 s each way, for as long
    // as it is active.
    if (doSquishy_) {
        setScaleX(1);
        setScaleY(1);
        auto* breathe = static_cast<CCActionInterval*>(
            CCSequence::actions(CCScaleTo::actionWithDuration(kSquishSeconds, 1.2f, 0.8f),
                                CCScaleTo::actionWithDuration(kSquishSeconds, 0.8f, 1.2f)));
        runAction(CCRepeatForever::actionWithAction(breathe));
    }
    startJumpDelay();
}

void NPCJumper::update(float seconds) {
    if (m_pStateMachine()) m_pStateMachine()->update(getDeltaValue(seconds));
    checkForDeactivation();
}

void NPCJumper::startJumpDelay() {
    // Waiting below its line it is neither seen nor touched.
    setVisible(false);
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->unregisterFromCollision(this);
    const CGPoint spawn = spawnPosition();
    // x is spread evenly across ±maxPatrolDistance around the spawn point: spawn x 300, range 100
    // and a draw of 0.25 give 250.
    setPosition(CGPointMake(spawn.x + (2 * randomDraw() - 1) * maxPatrolDistance(), spawn.y));
    setIdleTimer(-1);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    // Wait time is jumpDelay_ plus up to jumpDelayVar_.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(jumpDelay_ + randomDraw() * jumpDelayVar_),
                                  CCCallFunc::actionWithTarget(this, &NPCJumper::performJump)));
}

void NPCJumper::performJump() {
    setVisible(true);
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->registerForCollision(this);
    // vx is jumpForce_.x ± jumpForceVar_.x. A nonzero jumpForceXMin_ then pushes small speeds out
    // to that minimum: with a minimum of 2, 0.5 becomes 2, and both -1 and 0 become -2.
    float vx = jumpForce_.x + jumpForceVar_.x * (2 * randomDraw() - 1);
    if (jumpForceXMin_ > 0) {
        if (vx > 0 && vx < jumpForceXMin_)
            vx = jumpForceXMin_;
        else if (vx <= 0 && vx > -jumpForceXMin_)
            vx = -jumpForceXMin_;
    }
    setXVelocity(vx);
    // The y variation is only added, never subtracted.
    setYVelocity(jumpForce_.y + jumpForceVar_.y * randomDraw());
    jumpGravityModifier_ = gravityMod_ + randomDraw() * gravityModVar_;
    if (CCSpritePlus* body = sprite()) {
        // Leftward jumps flip the body vertically; otherwise turning toward a leftward heading
        // would show it upside down.
        body->setScaleY(vx >= 0 ? 1 : -1);
        body->setFlipX(true);
    }
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCJumperJumpState::instance());
}

void NPCJumper::flightStep(float f) {
    // Gravity is applied only while vy is above -7. With vy 5, f 1 and a factor of 1, vy becomes
    // 4.4.
    if (yVelocity() > kTerminalFall) setYVelocity(yVelocity() - f * kFlightGravity * jumpGravityModifier_);
    // Drag stops once |vx| is at most 0.01.
    if (std::fabs(xVelocity()) > kStillX) setXVelocity(xVelocity() * kDrag);
    lastJumpPosition_ = position();
    setPosition(CGPointMake(position().x + f * xVelocity(), position().y + f * yVelocity()));
    updateRotation();
    // Sinking below the hide line ends the jump and starts the next wait.
    if (position().y < spawnPosition().y - kHideBelow) startJumpDelay();
}

void NPCJumper::updateRotation() {
    const CGPoint at = position();
    // The engine's rotation turns clockwise, hence the negated y.
    const float heading = std::atan2(-(at.y - lastJumpPosition_.y), at.x - lastJumpPosition_.x);
    // Each step turns 35% of the way toward the heading.
    setRotation(slerpAngle(rotation() * kDegreesToRadians, heading, kTurnFraction) * kRadiansToDegrees);
}

NPCJumperJumpState* NPCJumperJumpState::instance() {
    static auto* state = new NPCJumperJumpState();  // lives for the process
    return state;
}

void NPCJumperJumpState::enter(Actor* owner) { static_cast<SmartActor*>(owner)->setM_pActiveState(kStatePatrol); }

void NPCJumperJumpState::execute(Actor* owner, float frameFactor) {
    if (auto* jumper = dynamic_cast<NPCJumper*>(owner)) jumper->flightStep(frameFactor);
}

}  // namespace glimward
