/*
 * Runs the pooled shot's life cycle. initWithSpriteFrameName loads, once, the first frame, the
 * animations, the trail and the damage type taken from the name. activateObject starts the flight
 * step, an optional pulse, a time-out and collision registration, and update then moves the shot
 * each frame. deactivateObject picks one ending: fade and bounce-off call finalAnimFinished when
 * their actions finish, and a hit without a hit animation calls it at once, hiding and resetting
 * the sprite for the next firing. The activated flag guards both ends, so a second fire or a
 * second ending is ignored.
 */
#include "Projectile.h"

#include "actions/CCAction.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameRandom.h"
#include "PlayWorld.h"
#include "ProjectileAnimationManager.h"
#include "base/ccCreate.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// Each half of the idle pulse lasts 0.3 s and scales to 1.2 x and 0.8 y of the start scale, then
// to 0.8 x and 1.2 y, so one full cycle is 0.6 s.
constexpr float kPulseSeconds = 0.3f;
constexpr float kPulseWide = 1.2f, kPulseNarrow = 0.8f;
// The time-out fade takes 0.2 s; the bounce moves, fades and spins together over 0.7 s.
constexpr float kTimeOutFadeSeconds = 0.2f;
constexpr float kBounceSeconds = 0.7f;
}  // namespace

Projectile* Projectile::createProjectile(const std::string& name, CGPoint speed, float maxDuration,
                                         const std::string* emitterFile) {
    Projectile* projectile = new Projectile();
    return ccAutoreleased(projectile, projectile->initWithSpriteFrameName(name, speed, maxDuration, emitterFile));
}

// Bare set-up: only the actor base and the entity type, with no frame, animations or trail.
bool Projectile::init() {
    if (!Actor::init()) return false;
    setMyType(kEntityProjectile);
    return true;
}

bool Projectile::initWithSpriteFrameName(const std::string& name, CGPoint speed, float maxDuration,
                                         const std::string* emitterFile) {
    // For example, name "kProjFire" looks up "kProjFire_start_001.png". Checking the cache first
    // makes a missing frame fail with a log line before the sprite init runs.
    const std::string frameName = name + "_start_001.png";
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName)) {
        platform::logLine("Projectile: no frame " + frameName + "; projectile " + name + " is not made");
        return false;
    }
    if (!CCSpritePlus::initWithSpriteFrameName(frameName)) return false;
    bulletSpeedX_ = speed.x;
    bulletSpeedY_ = speed.y;
    bulletMaxDuration_ = maxDuration;
    setGravityModifier(1.0f);
    // Hidden until activateObject shows it.
    setVisible(false);
    // The first frame is retained so the endings can restore it after animations change the
    // display frame; the destructor releases it.
    firstFrame_ = displayedFrame();
    if (firstFrame_) firstFrame_->retain();
    projName_ = name;
    projType_ = getProjTypeFromName(&name);
    setMyType(kEntityProjectile);

    // The shared animation manager is handed the name and this projectile before the trail and
    // subclass set-up.
    ProjectileAnimationManager::sharedState()->getAnimations(name, this);

    // A trail is made only for a non-empty name that passes the bundle check and loads; otherwise
    // useEmitter_ stays false and the shot flies without a trail.
    if (emitterFile && !emitterFile->empty()) {
        if (!platform::isSafeRelativeName(*emitterFile)) {
            platform::logLine("Projectile: trail file \"" + *emitterFile + "\" is outside the bundle; refused");
        } else if ((emitter_ = CCParticleSystemQuadExtra::particleWithFile(*emitterFile))) {
            emitter_->retain();
            emitter_->setPositionType(kCCPositionTypeRelative);
            if (playWorld()) playWorld()->addParticleSystem(emitter_, "P1");
            // The trail stays hidden and stopped until activateObject resets it.
            emitter_->setVisible(false);
            emitter_->stopSystem();
            useEmitter_ = true;
        }
    }
    // The subclass hook runs after frame, animations and trail are in place.
    specificSetup();
    // The radius is the texture rect's height and is set after the hook, so it replaces any radius
    // the hook set. For example, a 16 by 8 frame gives circle() a radius of 8.
    radius_ = textureRect().size.height;
    return true;
}

Projectile::~Projectile() {
    for (NSObject* owned : std::initializer_list<NSObject*>{emitter_, hitEffect_, startAnim_, middleAnim_, absorbAnim_,
                                                           hitAnim_, firstFrame_})
        if (owned) owned->release();
}

// Retaining the new action before releasing the old one keeps it alive when the same action is set
// again.
void Projectile::retainInto(CCAction*& slot, CCAction* action) {
    if (action) action->retain();
    if (slot) slot->release();
    slot = action;
}

int Projectile::getProjTypeFromName(const std::string* name) {
    if (!name) return kProjTypeFire;
    // Fire is tested first, so a name with both markers counts as fire.
    if (name->find("kProjFire") != std::string::npos) return kProjTypeFire;
    if (name->find("kProjFrost") != std::string::npos) return kProjTypeFrost;
    return kProjTypeMagic;
}

// ---- flight ----

void Projectile::activateObject(int) {
    if (activated()) return;
    setActivated(true);
    // Clears the actions and update left over from a previous flight.
    stopAllActions();
    unscheduleUpdate();
    // In normal mode the sprite is mirrored only when the direction is exactly 1.0.
    if (projMode_ == kProjModeNormal) setFlipX(bulletDirection_ == 1.0f);
    // A start animation takes precedence. Without one, a normal shot restores its first frame and
    // start scale and pulses forever, while an arrow keeps its current frame and scale.
    if (startAnim_) {
        runAction(startAnim_);
    } else if (projMode_ == kProjModeNormal) {
        if (firstFrame_) setDisplayFrame(firstFrame_);
        setScaleX(startScaleX_);
        setScaleY(startScaleY_);
        CCFiniteTimeAction* pulse = CCSequence::actionOne(
            CCScaleTo::actionWithDuration(kPulseSeconds, kPulseWide * startScaleX_, kPulseNarrow * startScaleY_),
            CCScaleTo::actionWithDuration(kPulseSeconds, kPulseNarrow * startScaleX_, kPulseWide * startScaleY_));
        runAction(CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(pulse)));
    }
    scheduleUpdate();
    // After bulletMaxDuration_ seconds, maxDuration ends the flight with the fade. The
    // stopAllActions in deactivateObject cancels this for any earlier ending.
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(bulletMaxDuration_),
                                    CCCallFunc::actionWithTarget(this, &Projectile::maxDuration)));
    if (playWorld()) playWorld()->registerForCollision(this);
    setVisible(true);
    // The trail is moved to the shot before its reset, so particles start at the launch point.
    if (useEmitter_) {
        emitter_->setPosition(position());
        emitter_->resetSystem();
        emitter_->setVisible(true);
    }
}

void Projectile::update(float seconds) {
    // While a transform reset is pending the shot does not move.
    if (needsTransformReset_) return;
    const float delta = getDeltaValue(seconds);
    const CGPoint at = position();
    // Only x is multiplied by direction. For example, delta 0.5, direction -1 and speeds (200, 10)
    // move the shot by (-100, 5).
    setPosition(CGPointMake(at.x + delta * bulletDirection_ * bulletSpeedX_, at.y + delta * bulletSpeedY_));
}

void Projectile::maxDuration() { deactivateObject(kProjFade); }

int Projectile::collisionReact(float, Block*) {
    deactivateObject(kProjSpecial);
    // Any block contact ends the flight as kind 5 and reports no side.
    return kSideNone;
}

bool Projectile::collideWithGround(float, float y, bool, BaseGameEntity*) {
    // The shot keeps flying when the surface top is at or below it. For example, at y 100 a top of
    // 90 is ignored, while a top of 110 ends the flight.
    if (y <= position().y) return false;
    deactivateObject(kProjSpecial);
    return true;
}

// ---- endings ----

void Projectile::deactivateObject(int ending) {
    if (!activated()) return;
    // Clearing the flag first makes any repeat call a no-op. Unregistering and stopping all
    // actions also cancels the pending time-out and the pulse.
    setActivated(false);
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    stopAllActions();
    switch (ending) {
        case kProjFade:
            fadeAndDeactivate();
            return;  // a time-out shows no end burst
        case kProjBounceOff:
            bounceOffAndFade();
            break;
        case kProjAbsorbed:
            // Without an absorb animation, absorption looks like a hit.
            if (!absorbAnim_) {
                endAsHit();
                break;
            }
            stopTrail();
            unscheduleUpdate();
            runAction(absorbAnim_);
            break;
        case kProjSpecial:
            // The subclass hook gets the first chance; endAsHit runs only when the hook returns
            // false.
            if (!specialDeactivate()) endAsHit();
            break;
        // Kind 0 and any unknown kind end as a hit.
        default:
            endAsHit();
            break;
    }
    // Every ending except the fade reaches this burst.
    playHitEffect();
}

void Projectile::endAsHit() {
    stopTrail();
    // The sound plays only when a hit sound is set and the shot is in a world.
    if (!hitSound_.empty() && playWorld()) playWorld()->playSound(hitSound_, this);
    unscheduleUpdate();
    if (hitAnim_) {
        runAction(hitAnim_);
    } else {
        // Without a hit animation the shot is reset at once.
        finalAnimFinished();
    }
}

void Projectile::playHitEffect() {
    // useHitEffect_ becomes true only after setupHitEffect has stored a burst, so hitEffect_ is
    // set when this line is passed.
    if (!useHitEffect_) return;
    hitEffect_->setPosition(position());
    hitEffect_->resetSystem();
}

void Projectile::fadeAndDeactivate() {
    runAction(CCSequence::actionOne(CCFadeOut::actionWithDuration(kTimeOutFadeSeconds),
                                    CCCallFunc::actionWithTarget(this, &Projectile::finalAnimFinished)));
}

void Projectile::bounceOffAndFade() {
    stopAllActions();
    // The bezier alone moves the projectile back; the trail follows it.
    unscheduleUpdate();
    if (firstFrame_) setDisplayFrame(firstFrame_);
    const float a = randomFloatBetween(50, 125);
    const float b = randomFloatBetween(50, 100);
    const float c = randomFloatBetween(1, 2);
    const float d = bulletDirection_;
    _ccBezierConfig path;
    // For example, direction 1, a 100 and b 80 arc up through (-50, 80) and (-100, 0), ending 100
    // left and 80 below the start. A c of 1.5 spins the shot 540 degrees while it fades.
    path.controlPoint_1 = CGPointMake(-d * a / 2, b);
    path.controlPoint_2 = CGPointMake(-d * a, 0);
    path.endPosition = CGPointMake(-d * a, -b);
    CCFiniteTimeAction* together =
        CCSpawn::actions(CCBezierBy::actionWithDuration(kBounceSeconds, path), CCFadeOut::actionWithDuration(kBounceSeconds),
                         CCRotateBy::actionWithDuration(kBounceSeconds, c * 360));
    runAction(CCSequence::actionOne(together, CCCallFunc::actionWithTarget(this, &Projectile::finalAnimFinished)));
}

// Undoes what firing and the endings changed: actions, update, visibility, frame, rotation back to
// baseRotation_, and opacity after a fade. The pooled shot is then ready to fire again.
void Projectile::finalAnimFinished() {
    stopAllActions();
    unscheduleUpdate();
    setVisible(false);
    if (firstFrame_) setDisplayFrame(firstFrame_);
    setRotation(baseRotation_);
    setOpacity(255);
    stopTrail();
}

void Projectile::stopTrail() {
    if (useEmitter_) emitter_->stopSystem();
}

// ---- set-up ----

void Projectile::setBaseScale() {
    startScaleX_ = scaleX();
    startScaleY_ = scaleY();
}

void Projectile::setScale(float scale) {
    Actor::setScale(scale);
    // Forwarded whenever an emitter exists, whether or not useEmitter_ is set.
    if (emitter_) emitter_->setScale(scale);
}

void Projectile::setPosition(CGPoint position) {
    Actor::setPosition(position);
    if (emitter_) emitter_->setPosition(position);
}

void Projectile::setupHitEffect(const std::string& file) {
    if (file.empty()) return;
    if (!platform::isSafeRelativeName(file)) {
        platform::logLine("Projectile: hit effect \"" + file + "\" is outside the bundle; refused");
        return;
    }
    // A new burst replaces and releases any earlier one. It starts stopped and plays only through
    // playHitEffect.
    CCParticleSystemQuadExtra* burst = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!burst) return;
    burst->retain();
    if (hitEffect_) hitEffect_->release();
    hitEffect_ = burst;
    if (playWorld()) playWorld()->addParticleSystem(hitEffect_, "P2");
    hitEffect_->stopSystem();
    hitEffect_->setPositionType(kCCPositionTypeGrouped);
    useHitEffect_ = true;
}

void Projectile::runLoopedAnimation() {
    if (middleAnim_) runAction(middleAnim_);
}

}  // namespace glimward
