/*
 * Aims and flies an arrow. fireAtPos picks a horizontal speed of 2 plus a random draw, signed
 * toward the target, and solves the launch rise for that many frames under a fifth of gravity.
 * Each update then moves it one step, and updateRotation eases its angle toward the direction it
 * just travelled. lastPos_ links the two, and fireAtPos seeds it one step behind the start. On a
 * hit, specialDeactivate holds it in place, fades it and finishes it.
 */
#include "Arrow.h"

#include <algorithm>
#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "GameRandom.h"
#include "Slerp.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
// Arrows feel a fifth of the world's gravity; fireAtPos uses the same factor when it solves the
// arc.
constexpr float kArcGravityMod = 0.2f;
constexpr float kMaxRise = 7;
constexpr float kMaxFall = -7;
constexpr float kTurnFraction = 0.35f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kStuckSeconds = 0.3f;
constexpr float kFadeSeconds = 0.2f;
}  // namespace

Arrow* Arrow::createArrow(const std::string& name, CGPoint speed, float maxDuration, const std::string* emitterFile) {
    Arrow* arrow = new Arrow();
    return ccAutoreleased(arrow, arrow->initWithSpriteFrameName(name, speed, maxDuration, emitterFile));
}

void Arrow::specificSetup() {
    setProjMode(kProjModeArrow);
    setFlipX(true);
}

void Arrow::fireAtPos(CGPoint target) {
    const CGPoint from = position();
    float vx = 2 + float(randomUnitDraw());
    // The sign makes the speed head toward the target, so the frame count below is positive for
    // targets on either side.
    if (from.x > target.x) vx = -vx;
    gravityMod_ = kArcGravityMod;
    // A target under one frame of x travel away is reached in one frame rather than dividing by zero.
    const int n = std::max(1, int((target.x - from.x) / vx));
    const float dy = target.y - from.y;
    const float a = dy + 15 + 5 * float(randomUnitDraw());
    // Example, with a draw of 0.5 and a gravity of 0.5: vx = 2.5; a target 100 ahead at the same
    // height gives n = 40, dy = 0 and a = 17.5. getTotalValue(40) is 780, and 780 × 0.5 × 0.2 =
    // 78, so vy = (35 + 78) / 40 ≈ 2.83, under the cap of 7.
    const float vy = std::min(kMaxRise, (2 * a - dy + getTotalValue(n) * gravity() * gravityMod_) / n);
    setXVelocity(vx);
    setYVelocity(vy);
    // Seeding lastPos_ one velocity step behind the start lets updateRotation point the arrow
    // along its launch line before the first update.
    lastPos_ = CGPointMake(from.x - vx, from.y - vy);
    updateRotation();
}

void Arrow::update(float seconds) {
    const float f = getDeltaValue(seconds);
    // The cap is tested before subtracting, so the speed can end slightly under -7; after that it
    // stops growing.
    if (yVelocity() > kMaxFall) setYVelocity(yVelocity() - f * gravity() * gravityMod_);
    lastPos_ = position();
    setPosition(CGPointMake(lastPos_.x + f * xVelocity(), lastPos_.y + f * yVelocity()));
    updateRotation();
}

void Arrow::updateRotation() {
    const CGPoint at = position();
    // The engine turns clockwise, hence the negated y.
    const float heading = std::atan2(-(at.y - lastPos_.y), at.x - lastPos_.x);
    // Each call turns 35% of the remaining angle, so the arrow swings smoothly instead of
    // snapping. The angles are converted to radians for slerpAngle and back to degrees for
    // rotation.
    setRotation(slerpAngle(rotation() * kDegreesToRadians, heading, kTurnFraction) * kRadiansToDegrees);
}

bool Arrow::specialDeactivate() {
    if (useEmitter() && emitter()) emitter()->stopSystem();
    // Without update the arrow stays where it struck while the sequence runs.
    unscheduleUpdate();
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kStuckSeconds),
                                  CCFadeOut::actionWithDuration(kFadeSeconds),
                                  CCCallFunc::actionWithTarget(static_cast<Projectile*>(this),
                                                               &Projectile::finalAnimFinished)));
    return true;
}

}  // namespace glimward
