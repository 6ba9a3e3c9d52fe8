/*
 * Runs a pushable block that falls under half the game gravity, lands on blocks through
 * collisionReact, rides a carrier block while locked to it, and shows dust when it lands hard or
 * is pushed. activateObject registers it as a movable and for collision and schedules update. Each
 * update applies gravity, moves or rides, sends a block that fell off the bottom back to spawn,
 * counts down the push dust and re-files the block in its section. resetObject returns it to its
 * spawn with its stored flags and then deactivates it.
 */
#include "MovableBlock.h"

#include <algorithm>
#include <cmath>

#include "base/CCArray.h"
#include "CCParticleSystemQuadExtra.h"
#include "GameManager.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Gravity is added only while the speed is above -7, so the fall speed stops growing once it
// passes -7.
constexpr float kMaxFallSpeed = -7.0f;
// Only a landing faster than 4 downward plays the hit effect and the landing dust.
constexpr float kHardLandingSpeed = -4.0f;
// Each push refills the counter to 5; the counter runs down over 5 updates, and the next update
// stops the dust.
constexpr int32_t kPushDustFrames = 5;
// A landing is resolved while the block's centre stays above the top it fell onto, so one update
// falls less than half the block's height: a short block never falls through the floor under it.
constexpr float kLongestFallShare = 31.0f / 64;

CCParticleSystem* dustSystem(PlayWorld* layer, const char* file, int positionType, float spreadX) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return nullptr;
    system->retain();
    // Retained here; the destructor releases it.
    if (layer) layer->addParticleSystem(system, "P1");
    system->stopSystem();
    system->setPosVar(CGPointMake(spreadX, 0));
    system->setPositionType(positionType);
    return system;
}

}  // namespace

MovableBlock* MovableBlock::blockWithTexture(const std::string& frameName) {
    auto* block = new MovableBlock();
    return ccAutoreleased(block, block->initWithSpriteFrameName(frameName));
}

MovableBlock::~MovableBlock() {
    if (pushEffect_) pushEffect_->release();
    if (landingEffect_) landingEffect_->release();
}

bool MovableBlock::initWithSpriteFrameName(const std::string& frameName) {
    if (!InteractiveBlock::initWithSpriteFrameName(frameName)) return false;
    setupCustomAttributes();
    return true;
}

void MovableBlock::setCustomVariables() {
    GameManager* manager = GameManager::sharedState();
    // Without a game manager, a gravity of 0.6 is used.
    gravity_ = manager ? manager->global_gravity() : 0.6f;
    xVelocity_ = 0;
    yVelocity_ = 0;
    setM_pID(-1);
}

void MovableBlock::setupCustomAttributes() {
    // The dust spreads up to half the frame width to either side of its centre.
    const float spread = textureRect().size.width / 2;
    landingEffect_ = dustSystem(playWorld(), "movable_landing_snow.plist", kCCPositionTypeGrouped, spread);
    pushEffect_ = dustSystem(playWorld(), "pusheffect_snow.plist", kCCPositionTypeRelative, spread);
}

// ---- the frame ----

void MovableBlock::update(float dt) {
    // The frame time is scaled by the block's time value and capped at maxDelta, so one long frame
    // cannot move the block far.
    float d = dt * timeValue();
    if (d > maxDelta()) d = maxDelta();
    CGPoint p = position();
    setLastYPos(p.y);
    if (yVelocity_ > kMaxFallSpeed) yVelocity_ += d * (gravity_ * -0.5f);
    if (lockedToY()) {
        // A block locked to a carrier follows it instead of falling.
        applySticky();
    } else {
        // A box without height lands on nothing: its fall is not cut.
        const float height = std::fabs(rect().size.height);
        // e.g. a 64-high box with d times yVelocity at -40 moves only 31 this update.
        const float fall = height > 0 ? std::max(d * yVelocity_, -height * kLongestFallShare) : d * yVelocity_;
        setPosition(CGPointMake(p.x, p.y + fall));
    }
    // Falling below minus its own height means the block has left the level: it goes back to spawn
    // and checkForDeactivation runs there.
    if (position().y < -rect().size.height) {
        setPosition(spawnPosition());
        checkForDeactivation();
    }
    if (pushActive_) {
        if (pushEffect_) pushEffect_->setPosition(CGPointMake(position().x, position().y - rect().size.height / 2));
        if (pushCounter_ > 0) {
            --pushCounter_;
        } else {
            deactivatePushEffect();
        }
    }
    // The block is re-filed every update, so the section lists follow it as it moves.
    if (playWorld()) playWorld()->addToSection(this, true);
}

void MovableBlock::hitGround() {
    if (yVelocity_ < kHardLandingSpeed && landingEffect_) {
        playHitGroundEffect();
        landingEffect_->setPosition(CGPointMake(position().x, position().y - textureRect().size.height / 2));
        landingEffect_->resetSystem();
    }
    // The fall speed is zeroed on every landing, hard or soft.
    yVelocity_ = 0;
}

int MovableBlock::collisionReact(float frameDelta, Block* block) {
    // A block whose nonzero parent id equals this block's id is ignored.
    if (block->m_pID() != 0 && block->m_pID() == m_ID()) return kMovableNone;
    const CGRect other = block->rect();
    const float left = other.origin.x, right = other.origin.x + other.size.width;
    const float top = other.origin.y + other.size.height, bottom = other.origin.y;
    const CGPoint p = position();
    const float w = rect().size.width, h = rect().size.height;
    // The side cases are checked first. A block starting at or right of this block's centre and
    // reaching above it pushes this block out to its left; e.g. a block at x 100 puts a 40-wide
    // block's centre at 80.
    if (left >= p.x && top > p.y) {
        setPosition(CGPointMake(left - w / 2, p.y));
        return kMovableLeftOfBlock;
    }
    if (right <= p.x && top > p.y) {
        setPosition(CGPointMake(right + w / 2, p.y));
        return kMovableRightOfBlock;
    }
    // A block whose bottom is at or above the centre is above this block: it is reported and
    // nothing moves.
    if (bottom >= p.y) return kMovableUnderBlock;
    // A top still at or above the centre, when no side case applies, is not yet a landing.
    if (top >= p.y) return kMovableNone;
    // The block lands with its bottom on the other's top. kMovableLanded is answered only when
    // hitTop_ was false before, and hitGround zeroes the fall speed.
    const bool landedBefore = hitTop_;
    hitTop_ = true;
    hitGround();
    setPosition(CGPointMake(p.x, top + h / 2));
    return landedBefore ? kMovableNone : kMovableLanded;
}

// ---- riding ----

void MovableBlock::stickyBlock(BaseGameEntity* rider) {
    // A rider already locked to this block is not stuck again.
    if (rider && rider->lockedToY() && rider->baseParentBlock() == this) return;
    InteractiveBlock::stickyBlock(rider);
}

void MovableBlock::applySticky() {
    Block* carrier = baseParentBlock();
    const float dx = carrier ? carrier->position().x - lastBlockX() : 0;
    // If following the carrier's x step would meet another block, this block is unlocked from the
    // carrier and left to fall instead of riding.
    if (carrier && checkForCollisionWithMovable(dx)) {
        setLockedToY(false);
        setBaseParentBlock(nullptr);
        return;
    }
    BaseGameEntity::applySticky();
}

bool MovableBlock::checkForCollisionWithMovable(float dx) {
    if (!playWorld()) return false;
    CGRect probe = rect();
    probe.origin.x += dx;
    probe.size.height -= 1;
    return playWorld()->movingBlockMeets(probe, this, baseParentBlock());
}

// ---- push dust ----

void MovableBlock::activatePushEffect() {
    // Item blocks never show push dust.
    if (type() == kBlockItem) return;
    if (!pushActive_) {
        pushActive_ = true;
        // The emitter restarts only when the dust was off; repeated pushes just refill the
        // counter.
        if (pushEffect_) pushEffect_->resetSystem();
    }
    playLoopedMoveEffect();
    pushCounter_ = kPushDustFrames;
}

void MovableBlock::deactivatePushEffect() {
    pushActive_ = false;
    if (pushEffect_) pushEffect_->stopSystem();
    stopLoopedMoveEffect();
}

void MovableBlock::setPosition(CGPoint point) {
    // lastX_ holds the last nonzero horizontal step; a move with the same x keeps the old value.
    if (point.x != position().x) lastX_ = point.x - position().x;
    InteractiveBlock::setPosition(point);
}

// ---- activation ----

void MovableBlock::activateObject(int callType) {
    // A trigger-spawned block ignores section activation. Any other call, or a block not spawned
    // by a trigger, activates it once and clears the trigger flag. commonActivation runs on every
    // call, even when the block is already active.
    if ((!spawnedByTrigger() || callType != kCallSection) && !activated()) {
        PlayWorld* layer = playWorld();
        if (layer) layer->addMovableBlock(this);
        setSpawnedByTrigger(false);
        setActivated(true);
        setVisible(true);
        if (layer) layer->registerForCollision(this);
        scheduleUpdate();
        runAnimations();
    }
    commonActivation(callType);
}

void MovableBlock::deactivateObject(int callType) {
    // A trap-controlled block stays active when its section is switched off.
    if (!activated() || (callType == kCallSection && trapControlled())) return;
    if (PlayWorld* layer = playWorld()) {
        layer->removeMovableBlock(this);
        layer->unregisterFromCollision(this);
    }
    unscheduleAllSelectors();
    setVisible(false);
    setActivated(false);
    stopAllActions();
    deactivatePushEffect();
    // resetSystem then stopSystem clears the live landing particles and leaves the emitter
    // stopped.
    if (landingEffect_) {
        landingEffect_->resetSystem();
        landingEffect_->stopSystem();
    }
    commonDeactivation(callType);
}

void MovableBlock::resetObject() {
    if (skipReset()) return;
    yVelocity_ = 0;
    // The trigger flag is restored from the stored sBT value.
    setSpawnedByTrigger(sBT());
    setPosition(spawnPosition());
    setSleeping(defaultSleeping());
    if (playWorld()) playWorld()->addToSection(this, false);
    // kCallDirect is not kCallSection, so even a trap-controlled block is deactivated here.
    deactivateObject(kCallDirect);
}

}  // namespace glimward
