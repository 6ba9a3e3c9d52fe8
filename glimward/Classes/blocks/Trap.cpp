/*
 * Runs traps on timers tagged on the node. startAction fires at once and then on a repeating beat;
 * each shot takes the next projectile from a fixed pool built by createProjectiles and is aimed by
 * the trap's rotation. A warning group is switched on by its own delayed beat and switched off
 * after its duration, and the end timer restarts on each activation. Trap areas reuse the beat,
 * but instead of shooting they wake their connected children, which a cool-down sequence built at
 * init puts back to sleep.
 */
#include "Trap.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "sprites/CCSprite.h"
#include "FrameVariants.h"
#include "PlayWorld.h"
#include "Projectile.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The shot beat, the warning beat and the area's cool-down, each findable on the trap.
enum TrapActionTag { kTagTrapFire = 120, kTagTrapWarning = 121, kTagTrapWarningEnd = 122, kTagTrapCooldown = 123 };

constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kLightFadeSeconds = 0.2f;
constexpr int kLightZ = 1;
// A level asking for more shots in flight than this is corrupt; the pool stops there.
constexpr int kMaxPool = 64;

CCAction* tagged(CCAction* action, int tag) {
    action->setTag(tag);
    return action;
}

// Every interval, for ever; nothing repeats on an interval of 0.
CCAction* onBeat(float interval, std::function<void()> step) {
    return CCRepeatForever::actionWithAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(interval),
                                                                   CCCallBlock::actionWithBlock(std::move(step))));
}

}  // namespace

Trap* Trap::createTrap(const std::string& frameName, float fireInterval, float bulletMaxDuration) {
    auto* trap = new Trap();
    return ccAutoreleased(trap, trap->initTrap(frameName, fireInterval, bulletMaxDuration));
}

Trap::~Trap() {
    if (projectileContainer_) projectileContainer_->release();
    if (action01_) action01_->release();
}

int Trap::poolSize(float bulletMaxDuration, float fireInterval) {
    // This also catches a negative or NaN interval, which would otherwise give a meaningless
    // count.
    if (!(fireInterval > 0)) return 1;
    // E.g. duration 2 s and interval 0.5 s give ceil(4) + 1 = 5; the +1 covers the shot fired just
    // as the oldest one expires.
    const float shots = std::ceil(bulletMaxDuration / fireInterval) + 1;
    // A permanent duration of -1 with interval 1 gives ceil(-1) + 1 = 0, which falls back to a
    // pool of one.
    if (!(shots >= 1)) return 1;
    if (shots > kMaxPool) {
        platform::logLine("Trap: " + std::to_string(shots) + " projectiles in flight at once; the pool keeps " +
                          std::to_string(kMaxPool));
        return kMaxPool;
    }
    return static_cast<int>(shots);
}

bool Trap::initTrap(const std::string& frameName, float fireInterval, float bulletMaxDuration) {
    if (!initWithSpriteFrameName(frameName)) return false;
    hasWarningGroup_ = false;
    commonSetup(fireInterval, bulletMaxDuration, frameName);
    maxProjectiles_ = poolSize(bulletMaxDuration, fireInterval);
    projectileContainer_ = CCArray::arrayWithCapacity(static_cast<uint32_t>(maxProjectiles_));
    projectileContainer_->retain();
    return true;
}

void Trap::commonSetup(float fireInterval, float bulletMaxDuration, const std::string& frameName) {
    setVisible(false);
    fireInterval_ = fireInterval;
    bulletMaxDuration_ = bulletMaxDuration;
    if (frameName.find("_off.png") != std::string::npos) {
        if (CCSpriteFrame* on = frameVariant(frameBaseName(frameName), "_on.png")) {
            lightSprite_ = CCSprite::spriteWithSpriteFrame(on);
            lightSprite_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
            lightSprite_->setVisible(false);
            addChild(lightSprite_, kLightZ);
        }
    }
    setWidthAndHeight();
}

void Trap::createProjectiles(const std::string& kind, float bulletSpeed) {
    bulletSpeed_ = bulletSpeed;
    PlayWorld* layer = playWorld();
    // Without a play layer the pool stays empty, and fireProjectile then does nothing.
    if (!layer || !projectileContainer_) return;
    for (int i = 0; i < maxProjectiles_; ++i) {
        Projectile* shot = layer->createProjectile(CGPointZero, 1, CGPointZero, bulletMaxDuration_, kind, nullptr);
        // A failed creation stops the filling and leaves fewer shots than maxProjectiles_; the
        // modulo in fireProjectile keeps indexing within the shots that were made.
        if (!shot) return;
        shot->setProjTarget(kProjTargetPlayer);
        // The direction is read once here, so a later flip does not reach shots already made.
        shot->setBulletDirection(-getDirection());
        projectileContainer_->addObject(shot);
    }
}

void Trap::setupWarningGroup(const std::string& groupID, float delay, float duration) {
    warningGroup_ = groupID;
    warningGroupDelay_ = delay;
    warningGroupDuration_ = duration;
    hasWarningGroup_ = true;
}

void Trap::setupCooldownWithAction(CCFiniteTimeAction* action) {
    // -1 marks an area that never goes back to sleep: no cool-down is built and action01_ stays
    // null, which TrapArea::fireProjectile checks.
    if (bulletMaxDuration_ == -1) {
        permanent_ = true;
        return;
    }
    // The given action runs bulletMaxDuration_ seconds after the sequence starts; the tag lets a
    // new shot stop the pending one.
    CCAction* cooldown = CCSequence::actionOne(CCDelayTime::actionWithDuration(bulletMaxDuration_), action);
    cooldown->setTag(kTagTrapCooldown);
    holdAction(action01_, cooldown);
}

// ---- shots ----

void Trap::fireProjectile() {
    if (!projectileContainer_ || projectileContainer_->count() == 0) return;
    const uint32_t count = projectileContainer_->count();
    // With maxProjectiles_ 5 but only 3 shots made, a switcher of 4 picks index 1.
    auto* shot = static_cast<Projectile*>(projectileContainer_->objectAtIndex(static_cast<uint32_t>(projectileSwitcher_) % count));
    const float r = rotation();
    float x = bulletSpeed_, y = 0;
    // At rotation 0 the shot flies along +x at full speed. E.g. r = 90 gives x ≈ 0 and y = speed,
    // and with flipX, sin(270°) gives y = -speed.
    if (r != 0) {
        x = std::cos(r * kDegreesToRadians) * bulletSpeed_;
        y = std::sin((flipX() ? r + 180 : r) * kDegreesToRadians) * bulletSpeed_;
    }
    shot->setBaseRotation(r);
    shot->setRotation(r);
    shot->changeSpeed(x, y);
    // The pooled shot is reused: its speed, rotation and place are set before activateObject
    // restarts it.
    shot->setVisible(false);
    shot->setPosition(position());
    shot->activateObject(kCallDirect);
    // The switcher wraps after maxProjectiles_ - 1, giving 0, 1, 2, 3, 4, 0 for a pool of five.
    projectileSwitcher_ = projectileSwitcher_ >= maxProjectiles_ - 1 ? 0 : projectileSwitcher_ + 1;
}

void Trap::runActionStartup() {
    runWarningStartup();
    BlockWithAction::runActionStartup();
}

void Trap::startAction() {
    showLight();
    fireProjectile();
    // An interval of 0 leaves only the immediate shot above.
    if (fireInterval_ != 0) runAction(tagged(onBeat(fireInterval_, [this] { fireProjectile(); }), kTagTrapFire));
}

// ---- warning group ----

void Trap::runWarningStartup() {
    if (!hasWarningGroup_) return;
    // The first warning comes warningGroupDelay_ seconds after startup, apart from the shot beat.
    runAction(tagged(CCSequence::actionOne(CCDelayTime::actionWithDuration(warningGroupDelay_),
                                           CCCallBlock::actionWithBlock([this] { startWarningAction(); })),
                     kTagTrapWarning));
}

void Trap::startWarningAction() {
    executeWarningAction();
    // The beat shares the warning tag with the delayed start, which has already finished by the
    // time this runs.
    if (fireInterval_ > 0) runAction(tagged(onBeat(fireInterval_, [this] { executeWarningAction(); }), kTagTrapWarning));
}

void Trap::executeWarningAction() {
    if (playWorld()) playWorld()->activateGroupID(warningGroup_, kGroupActivate, true, false, kCallDirect);
    // Restarting the end timer switches the group off warningGroupDuration_ after the latest
    // activation; if the duration reaches the interval, the group stays on across beats.
    stopActionByTag(kTagTrapWarningEnd);
    runAction(tagged(CCSequence::actionOne(CCDelayTime::actionWithDuration(warningGroupDuration_),
                                           CCCallBlock::actionWithBlock([this] { stopWarningAction(); })),
                     kTagTrapWarningEnd));
}

void Trap::stopWarningAction() {
    if (playWorld()) playWorld()->activateGroupID(warningGroup_, kGroupDeactivate, false, true, kCallDirect);
}

// ---- light ----

void Trap::showLight() {
    // A light that is already visible is not faded in again; starting from opacity 0 makes the
    // fade begin dark.
    if (invisible() || !lightSprite_ || lightSprite_->visible()) return;
    lightSprite_->setVisible(true);
    lightSprite_->setOpacity(0);
    lightSprite_->runAction(CCFadeIn::actionWithDuration(kLightFadeSeconds));
}

void Trap::hideLight() {
    if (invisible() || !lightSprite_) return;
    lightSprite_->runAction(CCSequence::actionOne(CCFadeOut::actionWithDuration(kLightFadeSeconds), CCHide::action()));
}

void Trap::setFlipX(bool flip) {
    BlockWithAction::setFlipX(flip);
    // The overlay is mirrored with the trap so the lit frame lines up with it.
    if (lightSprite_) lightSprite_->setFlipX(flip);
}

void Trap::setFlipY(bool flip) {
    BlockWithAction::setFlipY(flip);
    if (lightSprite_) lightSprite_->setFlipY(flip);
}

// ---- life cycle ----

void Trap::activateObject(int callType) {
    setVisible(true);
    BlockWithAction::activateObject(callType);
}

void Trap::deactivateObject(int callType) {
    BlockWithAction::deactivateObject(callType);
    // A group switched on by the last warning beat is switched off here rather than left on.
    if (hasWarningGroup_) stopWarningAction();
}

void Trap::pauseObject(int callType) {
    // Section pauses keep the ON flag. Every timer on the trap (shots, warning, cool-down) stops,
    // and the trap is marked not started and not activated.
    if (callType != kCallSection) setONState(false);
    stopAllActions();
    setStarted(false);
    setActivated(false);
}

void Trap::resumeObject(int callType) {
    if (callType != kCallSection) setONState(true);
    // Resuming goes through activateObject, which shows the trap again before the base activation.
    activateObject(callType);
}

void Trap::resetObject() {
    if (skipReset()) return;
    BlockWithAction::resetObject();
    if (!projectileContainer_) return;
    for (uint32_t i = 0; i < projectileContainer_->count(); ++i) {
        auto* shot = static_cast<Projectile*>(projectileContainer_->objectAtIndex(i));
        // Each pooled shot is taken out of play, so no shot from before the reset keeps flying.
        shot->deactivateObject(kCallSection);
        shot->finalAnimFinished();
    }
}

// ---- trap areas ----

TrapArea* TrapArea::createTrap(const std::string& frameName, float wakeInterval, float awakeTime) {
    auto* area = new TrapArea();
    return ccAutoreleased(area, area->initTrap(frameName, wakeInterval, awakeTime));
}

bool TrapArea::initTrap(const std::string& frameName, float wakeInterval, float awakeTime) {
    if (!initWithSpriteFrameName(frameName)) return false;
    // The awake time takes the place of bulletMaxDuration, so it is also the cool-down delay; no
    // projectile pool is made.
    commonSetup(wakeInterval, awakeTime, frameName);
    // When the awake time has passed, this callback puts the children back to sleep.
    setupCooldownWithAction(CCCallBlock::actionWithBlock([this] { deactivateChildren(); }));
    return true;
}

bool TrapArea::initArea(float wakeInterval, float awakeTime) {
    if (!Block::init()) return false;
    baseBlockSetup();
    setFireInterval(wakeInterval);
    return true;
}

// An awake time not below the interval would start the running cool-down again, which the engine
// refuses: the cool-down restarts from this shot instead.
void TrapArea::fireProjectile() {
    activateChildren();
    // A permanent area, or one with no cool-down, simply stays awake.
    if (permanent() || !action01()) return;
    stopActionByTag(kTagTrapCooldown);
    runAction(action01());
}

void TrapArea::activateChildren() {
    forEachConnectedChild([](BaseGameEntity* child) {
        child->setSleeping(false);
        child->activateObject(kCallDirect);
    });
}

void TrapArea::deactivateChildren() {
    forEachConnectedChild([](BaseGameEntity* child) {
        // Each child is put to sleep as well as deactivated, so it stays out until the next shot
        // wakes it.
        child->setSleeping(true);
        child->deactivateObject(kCallDirect);
    });
}

void TrapArea::deactivateObject(int callType) {
    Trap::deactivateObject(callType);
    // The children sleep only if the area is left not activated after the base call.
    if (!activated()) deactivateChildren();
}

}  // namespace glimward
