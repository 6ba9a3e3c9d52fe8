/*
 * Builds a rolling, damaging block from a level dictionary and drives it each frame. It moves
 * sideways at its level speed and falls under half the movable gravity until it passes a
 * fall-speed cap. It spins by a repeating rotation timed from its size and speed, and it resets
 * when it drops below the level. The spin action is built once at init and retained. Activation
 * runs it and deactivation stops it. The pushed dust of the movable base follows the block unless
 * it is falling fast.
 */
#include "RollingBlock.h"

#include <cmath>

#include "actions/CCActionInterval.h"
#include "particles/CCParticleSystem.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Gravity is added only while yVelocity_ is above this, so the fall speed settles near it.
constexpr float kMaxFallSpeed = -7.0f;
// At or below this vertical speed the dust is turned off.
constexpr float kDustOffSpeed = -3.0f;
constexpr float kWheelInset = 0.8f;
constexpr float kPi = 3.14159265f;

bool isWheelFrame(const std::string& name) {
    return name == "frostlevel_trap_wheel_small.png" || name == "frostlevel_trap_wheel.png";
}

}  // namespace

RollingBlock* RollingBlock::createRollingBlock(const platform::PlistValue& dict) {
    auto* block = new RollingBlock();
    return ccAutoreleased(block, block->initRollingBlock(dict));
}

RollingBlock::~RollingBlock() {
    if (spinAction_) spinAction_->release();
}

float RollingBlock::spinSeconds(float width, float scaleX, float inset, float speed, float timeValue) {
    if (speed == 0 || timeValue == 0) return 0;
    // Example: width 40, scale 1, inset 0.8, speed 2, timeValue 1 gives 40 × 0.8 × π ≈ 100.5, over
    // 2 ≈ 50.3 s. A negative speed uses its magnitude; the direction goes into the sign of the
    // rotation.
    return width * scaleX * inset * kPi / std::fabs(speed) / timeValue;
}

bool RollingBlock::initRollingBlock(const platform::PlistValue& dict) {
    const std::string frameName = levelString(dict, "texture");
    if (!initWithSpriteFrameName(frameName)) return false;
    const int damage = levelInt(dict, "damagePoints");
    // Any damage below 2, including 0 or a negative value, becomes 1.
    setDamage(damage < 2 ? 1 : damage);
    const std::string damageType = levelString(dict, "damageType");
    setDmgType(PlayWorld::getDamageTypeFromString(&damageType));
    speed_ = levelReal(dict, "bSpeed");
    if (isWheelFrame(frameName)) setInset(kWheelInset);
    setWidthAndHeight();
    setType(kBlockRolling);
    const float seconds = spinSeconds(textureRect().size.width, scaleX(), inset(), speed_, timeValue());
    if (seconds > 0) {
        spinAction_ = CCRepeatForever::actionWithAction(
            CCRotateBy::actionWithDuration(seconds, speed_ > 0 ? 360.0f : -360.0f));
        spinAction_->setTag(kTagSpin);
        spinAction_->retain();
    } else {
        // One full turn would take forever: the block stands still and does not spin.
        platform::logLine("RollingBlock: " + frameName + " has speed 0 and does not spin");
    }
    return true;
}

void RollingBlock::activateObject(int callType) {
    MovableBlock::activateObject(callType);
    if (!activated() || !spinAction_) return;
    // Stops any spin already running before the retained action runs again, so a second activation
    // does not add a second copy.
    stopActionByTag(kTagSpin);
    runAction(spinAction_);
}

void RollingBlock::deactivateObject(int callType) {
    MovableBlock::deactivateObject(callType);
    if (!activated()) stopActionByTag(kTagSpin);
}

void RollingBlock::resetObject() {
    MovableBlock::resetObject();
    if (skipReset() || activated()) return;
    // No camera move will bring a section already on screen into view again.
    if (PlayWorld* layer = playWorld(); layer && layer->isSectionInView(currentSection())) activateObject(kCallSection);
}

void RollingBlock::update(float dt) {
    const float f = getDeltaValue(dt);
    CGPoint p = position();
    setLastYPos(p.y);
    // Half the movable gravity per frame, scaled by the frame delta.
    if (yVelocity_ > kMaxFallSpeed) yVelocity_ += f * (gravity() * -0.5f);
    if (lockedToY()) {
        // While riding a carrier, applySticky moves the block, so its position is read back before
        // the sideways step.
        applySticky();
        p = position();
    } else {
        p.y += f * yVelocity_;
    }
    p.x += f * speed_;
    setPosition(p);
    // Once the block is more than its own height below zero, it goes back to spawn and skips the
    // rest of the frame.
    if (position().y < -rect().size.height) {
        resetObject();
        return;
    }
    if (yVelocity_ <= kDustOffSpeed) {
        deactivatePushEffect();
    } else {
        activatePushEffect();
        if (pushEffect()) pushEffect()->setPosition(CGPointMake(position().x, position().y - rect().size.height / 2));
    }
    // Files the block again in its section after the move.
    if (playWorld()) playWorld()->addToSection(this, true);
}

}  // namespace glimward
