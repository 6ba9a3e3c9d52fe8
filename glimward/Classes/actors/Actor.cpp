/*
 * Gives a game actor its physics and reactions. Each frame adds horizontal velocity toward the
 * actor's facing side, limited by friction and a maximum, and applies gravity with a cap on fall
 * speed. Knock-backs are scaled by weight class, and locks and gravity modifiers are timed by
 * tagged delay actions. The file also provides a blinking ethereal mode, block collisions resolved
 * by side, and a fading coloured stroke flash. Each movement step is multiplied by the frame
 * factor that the caller passes in.
 */
#include "Actor.h"

#include <GLES/gl.h>

#include <cmath>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "CCStroke.h"
#include "GameManager.h"
#include "MVObjectManager.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
// Gravity only speeds the fall while yVelocity_ is above -7, so one step can overshoot this limit
// but no step goes further.
const float kFallLimit = -7.0f;
const float kAcceleration = 0.2f;
const float kLaunchLift = 8.0f;
// The fall is reported only once downward speed passes 1, so small dips while walking are ignored.
const float kFallReported = -1.0f;
const float kEtheralBlinkSeconds = 1.3f;
const int kEtheralBlinks = 14;
const float kEtheralSeconds = 1.4f;
const uint8_t kEtheralOpacity = 200;
const float kFlashStrokeThickness = 5.0f;
}  // namespace

Actor* Actor::node() {
    Actor* actor = new Actor();
    return ccAutoreleased(actor, actor->init());
}

bool Actor::init() {
    if (!BaseGameEntity::init()) return false;
    // Gravity is read once from the game manager at init; later changes there do not reach an
    // existing actor.
    gravity_ = GameManager::sharedState()->global_gravity();
    gravityModifier_ = 1.0f;
    setMyType(kEntityActor);
    dead_ = false;
    actorWeight_ = 0;
    flashBatchParent_ = nullptr;
    return true;
}

// ---- movement ----

void Actor::updateMovement(float frameFactor) {
    applyVelocity(frameFactor);
    // Velocity is applied before gravity, so the horizontal move of a frame uses the position from
    // before the vertical move.
    if (!ignoreGravity_) applyGravity(frameFactor);
}

void Actor::applyVelocity(float frameFactor) {
    // dir is used as a sign: xVelocity_ * dir is the speed toward the facing side.
    const float dir = getDirection();
    const float step = frameFactor * kAcceleration * friction();
    // With dir 1, friction 1 and frameFactor 1, the step is 0.2, so speed grows by 0.2 a frame up
    // to xMaxVel_. At or past that limit, or under superiorLock_, it shrinks by 0.2 toward 0 and
    // snaps to 0 once below 0.2.
    if (xVelocity_ * dir < xMaxVel_ && !superiorLock_) {
        xVelocity_ += dir * step;
    } else if (xVelocity_ != 0) {
        xVelocity_ += xVelocity_ > 0 ? -step : step;
        if (std::fabs(xVelocity_) < kAcceleration) xVelocity_ = 0;
    }
    // A locked actor keeps its velocity but does not move sideways.
    if (!locked_) setPosition(CGPointMake(position().x + frameFactor * xVelocity_, position().y));
}

void Actor::applyGravity(float frameFactor) {
    // With gravity() 1 and frameFactor 1, each frame adds -0.5 to yVelocity_.
    if (yVelocity_ > kFallLimit) yVelocity_ += frameFactor * (gravity() * -0.5f);
    if (lockedToY()) {
        applySticky();
    } else {
        setPosition(CGPointMake(position().x, position().y + frameFactor * yVelocity_));
    }
    // beganFalling fires once per fall, because falling_ stays set until hitGround clears it.
    if (!falling_ && yVelocity_ < kFallReported) {
        falling_ = true;
        beganFalling();
    }
}

float Actor::calculateWeightMod(float force) const {
    switch (actorWeight_) {
        // Weight classes: 1 halves the force, 2 keeps a fifth, 3 ignores it, and any other value
        // keeps it whole.
        case 1: return force * 0.5f;
        case 2: return force * 0.2f;
        case 3: return 0;
        default: return force;
    }
}

void Actor::propellActor(float x, float y, float) {
    x = calculateWeightMod(x);
    y = calculateWeightMod(y);
    // A zero x after weighting leaves horizontal velocity alone; only a positive y launches, so a
    // downward push does nothing vertically.
    if (x != 0) {
        xVelocity_ = x;
        fadeVelocity_ = true;
    }
    if (y > 0) {
        yVelocity_ = y * gravityModifier_;
        // The actor is lifted 8 units at once as well as given upward speed, and the gravity
        // modifier scales only the vertical force.
        setPosition(CGPointMake(position().x, position().y + kLaunchLift));
        actorPropelled();
    }
}

// ---- locks and gravity ----

void Actor::lockActorForDuration(float seconds) {
    locked_ = true;
    stopActionByTag(kTagTimedLock);
    // A lock with 0 or fewer seconds holds until unlocked by another call; any earlier timed
    // unlock is cancelled in both cases.
    if (seconds <= 0) return;
    CCAction* unlock = CCSequence::actionOne(CCDelayTime::actionWithDuration(seconds),
                                             CCCallFunc::actionWithTarget(this, &Actor::unlockActor));
    unlock->setTag(kTagTimedLock);
    runAction(unlock);
}

void Actor::applyGravityModifer(float modifier, float duration) {
    stopActionByTag(kTagGravityModifier);
    gravityModifier_ = modifier;
    // With duration 0, a modifier other than 1 stays until set again; any earlier reset timer has
    // already been stopped above.
    if (duration == 0 || modifier == 1.0f) return;
    CCAction* reset = CCSequence::actionOne(CCDelayTime::actionWithDuration(duration),
                                            CCCallFunc::actionWithTarget(this, &Actor::resetGravityModifier));
    reset->setTag(kTagGravityModifier);
    runAction(reset);
}

// ---- ethereal ----

void Actor::activateEtheral() {
    etheralMode_ = true;
    setOpacity(kEtheralOpacity);
    runAction(CCBlink::actionWithDuration(kEtheralBlinkSeconds, kEtheralBlinks));
    // etheralTimeUp is scheduled 0.1 s after the 1.3 s blink ends.
    schedule(&Actor::etheralTimeUp, kEtheralSeconds);
}

void Actor::deactivateEtheral() {
    restoreFromEtheral();
    etheralMode_ = false;
    // Visibility is forced back on because the blink action toggles it and may have been stopped
    // mid-toggle.
    setVisible(true);
    setOpacity(255);
    unschedule(&Actor::etheralTimeUp);
}

// ---- collisions ----

int Actor::collisionReact(float, Block* block) {
    // Sides are tested in order: left, right, below, top. A side hit needs the block's top above
    // the actor's lower third: with height 30 and y 100, a top at 95 is above 90 and counts.
    const CGRect box = block->rect();
    const CGSize size = rect().size;
    const CGPoint at = position();
    const float minX = box.origin.x, maxX = box.origin.x + box.size.width;
    const float minY = box.origin.y, maxY = box.origin.y + box.size.height;
    if (at.x <= minX && maxY > at.y - size.height / 3) {
        setPosition(CGPointMake(minX - size.width / 2, at.y));
        hitGround();
        hitRight();
        return kSideLeft;
    }
    if (at.x >= maxX && maxY > at.y - size.height / 3) {
        setPosition(CGPointMake(maxX + size.width / 2, at.y));
        hitGround();
        hitLeft();
        return kSideRight;
    }
    if (minY >= at.y) {
        setPosition(CGPointMake(at.x, minY - size.height / 2));
        return kSideBelow;
    }
    if (maxY <= at.y) {
        // kSideTop is returned only when hitTop_ was clear. Later contacts while it stays set
        // still snap the actor onto the block but return kSideNone.
        const bool supported = hitTop_;
        hitTop_ = true;
        setPosition(CGPointMake(at.x, maxY + size.height / 2));
        hitGround();
        return supported ? kSideNone : kSideTop;
    }
    return kSideNone;
}

void Actor::hitGround() {
    if (yVelocity_ < 0) yVelocity_ = 0;
    falling_ = false;
}

void Actor::showStrokeWithColor(uint32_t color) {
    // No flash is shown when there is no sprite or a stroke is already there.
    if (!sprite_ || sprite_->hasStroke()) return;
    // The colour is read as 0xBBGGRR, so 0x0000FF gives red 255.
    const ccColor3B rgb{uint8_t(color & 0xFF), uint8_t((color >> 8) & 0xFF), uint8_t((color >> 16) & 0xFF)};
    CCStroke* stroke = MVObjectManager::sharedState()->createCCStroke(sprite_, this, kFlashStrokeThickness, rgb, false);
    if (!stroke) return;
    stroke->setOpacity(0);
    // Additive blending makes the stroke brighten what lies under it.
    stroke->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    // The stroke fades to 200 over 0.2 s, fades back over 0.3 s, and then removes itself.
    stroke->runAction(CCSequence::actions(CCActionTween::actionWithDuration(0.2f, "opacity", 0, 200),
                                          CCDelayTime::actionWithDuration(0),
                                          CCActionTween::actionWithDuration(0.3f, "opacity", 200, 0),
                                          CCCallFunc::actionWithTarget(stroke, &CCStroke::removeStroke)));
}

}  // namespace glimward
