/*
 * Builds one key of a combination lock from its type. Each key is a circle or sword symbol frame
 * with two centred child sprites, a light and a flash, plus a retained particle system created
 * against the play world. testKey checks a hit code against the type and plays the pass or fail
 * animation. runFinalAnimation and resetLockInstant drive the remaining states, and unlocked_
 * decides whether showParticles may turn the particles back on. setPosition keeps the particles at
 * the lock parent's position plus the key's.
 */
#include "CombinationLockImage.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "LevelParticles.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kSwordTilt = -45.0f;
constexpr int kLightZ = 1;
constexpr int kFlashZ = 2;

// Fire types are 0 and 2 and swords are 2 and 3. For example, kKeyFrostSword (3) is a sword but
// not fire, so it uses the "door_sword" frames with the "frost" element.
bool isFire(int lockType) { return lockType == kKeyFireCircle || lockType == kKeyFireSword; }
bool isSword(int lockType) { return lockType == kKeyFireSword || lockType == kKeyFrostSword; }

// Logs and returns null when the frame is missing, which is why every use of lightSprite_ and
// flashSprite_ below checks for null. The part sits at the key's centre, and the z values draw the
// flash (2) above the light (1).
CCSprite* centredPart(CCSprite* key, const std::string& frameName, int z) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) {
        platform::logLine("CombinationLockImage: no frame " + frameName);
        return nullptr;
    }
    CCSprite* part = CCSprite::spriteWithSpriteFrame(frame);
    const CGSize size = key->contentSize();
    part->setPosition(CGPointMake(size.width / 2, size.height / 2));
    key->addChild(part, z);
    return part;
}

}  // namespace

CombinationLockImage* CombinationLockImage::createCombinationLockImageFromType(int lockType) {
    auto* key = new CombinationLockImage();
    return ccAutoreleased(key, key->initCombinationLockImageFromType(lockType));
}

CombinationLockImage::~CombinationLockImage() {
    releaseLevelParticles(shineEffect_);
}

bool CombinationLockImage::initCombinationLockImageFromType(int lockType) {
    lockType_ = lockType;
    // For example, kKeyFireSword builds "door_sword.png", "door_sword_fire.png" and
    // "door_sword_fire_flash.png".
    const std::string symbol = isSword(lockType) ? "door_sword" : "door_circle";
    const std::string element = isFire(lockType) ? "fire" : "frost";
    if (!initWithSpriteFrameName(symbol + ".png")) return false;
    lightSprite_ = centredPart(this, symbol + "_" + element + ".png", kLightZ);
    flashSprite_ = centredPart(this, symbol + "_" + element + "_flash.png", kFlashZ);
    // The flash starts invisible; only the animations below fade it in.
    if (flashSprite_) flashSprite_->setOpacity(0);
    // Released in the destructor. Fire types take the fire effect file and the rest take the frost
    // one.
    shineEffect_ = retainedLevelParticles(GameManager::sharedState()->playWorld(),
                                          isFire(lockType) ? "fireLockEffect.plist" : "frostLockEffect.plist",
                                          kCCPositionTypeGrouped, "P2");
    if (shineEffect_) {
        // Started and stopped at once so nothing is emitted until showParticles calls
        // resumeSystem.
        shineEffect_->resetSystem();
        shineEffect_->stopSystem();
    }
    if (isSword(lockType)) setRotation(kSwordTilt);
    return true;
}

// An exact match always opens a key, and a circle also takes the sword hit of its own element.
// Lock 0 accepts 0 and 2, but lock 2 accepts only 2.
bool CombinationLockImage::keyAccepts(int lockType, int hitCode) {
    return hitCode == lockType || (lockType == kKeyFireCircle && hitCode == kKeyFireSword) ||
           (lockType == kKeyFrostCircle && hitCode == kKeyFrostSword);
}

// A wrong hit leaves unlocked_ as it was, so an already unlocked key stays unlocked and still
// plays the fail.
bool CombinationLockImage::testKey(int hitCode) {
    if (!keyAccepts(lockType_, hitCode)) {
        runFailAnimation();
        return false;
    }
    unlocked_ = true;
    runPassAnimation();
    return true;
}

void CombinationLockImage::runPassAnimation() {
    if (shineEffect_) shineEffect_->stopSystem();
    if (lightSprite_) {
        lightSprite_->stopAllActions();
        lightSprite_->setOpacity(0);
    }
    if (!flashSprite_) return;
    flashSprite_->stopAllActions();
    flashSprite_->setOpacity(255);
    flashSprite_->runAction(
        CCSequence::actionOne(CCDelayTime::actionWithDuration(0.3f), CCFadeOut::actionWithDuration(0.3f)));
}

// The light is turned back on, and the flash blinks: 0.2 s in, 0.2 s hold and 0.2 s out, 0.6 s in
// all.
void CombinationLockImage::runFailAnimation() {
    if (lightSprite_) {
        lightSprite_->stopAllActions();
        lightSprite_->setOpacity(255);
    }
    if (!flashSprite_) return;
    flashSprite_->stopAllActions();
    flashSprite_->setOpacity(0);
    flashSprite_->runAction(CCSequence::actions(CCFadeIn::actionWithDuration(0.2f), CCDelayTime::actionWithDuration(0.2f),
                                                CCFadeOut::actionWithDuration(0.2f)));
}

void CombinationLockImage::runFinalAnimation(bool fade) {
    if (lightSprite_) lightSprite_->setOpacity(0);
    if (!flashSprite_) return;
    flashSprite_->stopAllActions();
    flashSprite_->setOpacity(0);
    // With fade the sequence ends by fading the whole key through runFadeOutAnimation; without it
    // only the flash fades. The cast gives both branches of the conditional one type.
    CCFiniteTimeAction* end = fade ? static_cast<CCFiniteTimeAction*>(CCCallFunc::actionWithTarget(
                                         this, &CombinationLockImage::runFadeOutAnimation))
                                   : CCFadeOut::actionWithDuration(0.3f);
    flashSprite_->runAction(
        CCSequence::actions(CCFadeIn::actionWithDuration(0.3f), CCDelayTime::actionWithDuration(0.1f), end));
}

void CombinationLockImage::runFadeOutAnimation() {
    runAction(CCFadeOut::actionWithDuration(0.3f));
    if (flashSprite_) flashSprite_->runAction(CCFadeOut::actionWithDuration(0.3f));
}

// Stops the key's own actions and restores opacity 255, undoing runFadeOutAnimation. Because the
// parts' actions are stopped, a non-instant reset freezes them at whatever opacity they reached.
void CombinationLockImage::resetLockInstant(bool instant) {
    stopAllActions();
    setOpacity(255);
    unlocked_ = false;
    for (CCSprite* part : {flashSprite_, lightSprite_})
        if (part) part->stopAllActions();
    if (instant) {
        if (lightSprite_) lightSprite_->setOpacity(255);
        if (flashSprite_) flashSprite_->setOpacity(0);
    }
    // unlocked_ was just cleared, so the particles resume here if they exist.
    showParticles();
}

void CombinationLockImage::showParticles() {
    if (unlocked_ || !shineEffect_) return;
    shineEffect_->resumeSystem();
    shineEffect_->setVisible(true);
}

void CombinationLockImage::hideParticles() {
    if (!shineEffect_) return;
    shineEffect_->stopSystem();
    shineEffect_->setVisible(false);
}

// Only the parent's position is added. With the lock at (100,50) and the key at (10,-20), the
// particles go to (110,30); with no parent, to the key's own position.
void CombinationLockImage::setPosition(CGPoint position) {
    CCSprite::setPosition(position);
    if (!shineEffect_) return;
    const CGPoint lock = parent() ? parent()->position() : CGPointZero;
    shineEffect_->setPosition(CGPointMake(lock.x + position.x, lock.y + position.y));
}

}  // namespace glimward
