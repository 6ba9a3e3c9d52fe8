/*
 * Sets up and drives a container that bobs in place, then glows, shakes and bursts to release its
 * item. setupContainer loads the frame, an optional glow child and three level particle systems.
 * It builds the spawn sequence, starts an endless bob and pauses the node. Activation resumes the
 * node unless it is sleeping, and deactivation pauses it again. runContainerAnimation replaces the
 * bob with the spawn sequence: effect particles, a wait, ten shakes, a fade-out of container and
 * glow, the explosion particles and spawnItem. The lift particles sit 12 units below the container
 * and follow setPosition. The other two systems are moved to the container when they fire.
 */
#include "SuperContainer.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCParticleSystemQuadExtra.h"
#include "CCSendMessages.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "LevelParticles.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kBobSeconds = 2.0f;
constexpr float kBobBy = -5.0f;
constexpr float kEaseRate = 2.0f;
constexpr float kGlowSeconds = 2.0f;
constexpr float kShakeDelay = 2.5f;
constexpr int kShakes = 10;
constexpr float kShakeSeconds = 0.04f;
constexpr float kShakeBy = 2.0f;
constexpr float kBurstDelay = 0.4f;
constexpr float kLiftBelow = 12.0f;

}  // namespace

SuperContainer* SuperContainer::createContainerWithItemDropper(const platform::PlistValue& dropItem) {
    auto* container = new SuperContainer();
    return ccAutoreleased(container, container->initContainerWithItemDropper(dropItem));
}

SuperContainer::~SuperContainer() {
    // Each of the three systems and the spawn sequence is released here.
    releaseLevelParticles(effectParticle_);
    releaseLevelParticles(effectParticleExplode_);
    releaseLevelParticles(effectParticleLift_);
    if (spawnAction_) spawnAction_->release();
}

void SuperContainer::setupContainer() {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (CCSpriteFrame* frame = frames->spriteFrameByName("superContainer.png")) {
        setDisplayFrame(frame);
    } else {
        platform::logLine("SuperContainer: no frame superContainer.png");
    }
    // Both sprite sides are set to kSize before the base size is taken from them.
    setSpriteWidth(kSize);
    setSpriteHeight(kSize);
    setBaseWidthAndHeight();
    if (CCSpriteFrame* glow = frames->spriteFrameByName("superContainer_glow.png")) {
        // The glow is a centred child that starts transparent and hidden; runContainerAnimation
        // shows it and fades it in.
        glowSprite_ = CCSprite::spriteWithSpriteFrame(glow);
        const CGSize size = contentSize();
        glowSprite_->setPosition(CGPointMake(size.width / 2, size.height / 2));
        glowSprite_->setOpacity(0);
        glowSprite_->setVisible(false);
        addChild(glowSprite_);
    }
    // The effect and explosion systems use the grouped position type and the lift system the
    // relative one, all three in the "P2" particles.
    effectParticle_ = retainedLevelParticles(playWorld(), "superContainer_effect.plist", kCCPositionTypeGrouped, "P2");
    effectParticleExplode_ =
        retainedLevelParticles(playWorld(), "superContainerExplode_effect.plist", kCCPositionTypeGrouped, "P2");
    effectParticleLift_ = retainedLevelParticles(playWorld(), "superContainerLift_effect.plist", kCCPositionTypeRelative, "P2");
    makeSpawnAction();
    CCActionInterval* down =
        CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(kBobSeconds, CGPointMake(0, kBobBy)), kEaseRate);
    // Bob: down 5 over 2 s, eased in and out, then the reverse back up, repeated forever, so one
    // full cycle takes 4 s.
    runAction(CCRepeatForever::actionWithAction(CCSequence::actionOne(down, down->reverse())));
    // Paused until activateObject resumes it, so the bob does not run before the container is
    // active.
    pauseSchedulerAndActions();
}

void SuperContainer::makeSpawnAction() {
    CCActionInterval* right = CCMoveBy::actionWithDuration(kShakeSeconds, CGPointMake(kShakeBy, 0));
    CCActionInterval* left = CCMoveBy::actionWithDuration(kShakeSeconds, CGPointMake(-kShakeBy, 0));
    CCFiniteTimeAction* glowOut = nullptr;
    if (glowSprite_) {
        // A zero-second fade-out is sent as a message to the glow node so that it runs on the
        // glow, not on the container.
        auto* send = CCSendMessages::actionWithTarget(static_cast<CCNode*>(glowSprite_));
        send->addMessage().call(&CCNode::runAction, static_cast<CCAction*>(CCFadeOut::actionWithDuration(0)));
        glowOut = send;
    }
    // The container's fade-out and the glow message run together; with no glow, only the container
    // fades.
    CCFiniteTimeAction* burst = glowOut ? CCSpawn::actionOne(CCFadeOut::actionWithDuration(0), glowOut)
                                        : static_cast<CCFiniteTimeAction*>(CCFadeOut::actionWithDuration(0));
    // Timing: 2.5 s wait, ten shakes of 0.08 s each (0.8 s), then 0.4 s, so the burst comes 3.7 s
    // after the start.
    CCAction* sequence = CCSequence::actions(
        CCCallBlock::actionWithBlock([this] { activateParticleEffect(); }), CCDelayTime::actionWithDuration(kShakeDelay),
        CCRepeat::actionWithAction(CCSequence::actionOne(right, left), kShakes),
        CCDelayTime::actionWithDuration(kBurstDelay), burst,
        CCCallBlock::actionWithBlock([this] { activateExplodeEffect(); }),
        CCCallBlock::actionWithBlock([this] { spawnItem(); }));
    holdAction(spawnAction_, sequence);
}

void SuperContainer::runContainerAnimation() {
    if (effectParticleLift_) effectParticleLift_->stopSystem();
    // stopAllActions drops the endless bob so that the spawn sequence runs alone; the node is
    // resumed because setup or deactivation may have left it paused.
    stopAllActions();
    resumeSchedulerAndActions();
    if (glowSprite_) {
        glowSprite_->setVisible(true);
        glowSprite_->runAction(CCFadeIn::actionWithDuration(kGlowSeconds));
    }
    // The sequence is retained in spawnAction_, so it is still there to run here.
    if (spawnAction_) runAction(spawnAction_);
}

void SuperContainer::activateParticleEffect() {
    if (!effectParticle_) return;
    // The system is moved to the container only when it fires, since setPosition does not move it.
    effectParticle_->setPosition(position());
    effectParticle_->resetSystem();
}

void SuperContainer::activateExplodeEffect() {
    if (!effectParticleExplode_) return;
    effectParticleExplode_->setPosition(position());
    effectParticleExplode_->resetSystem();
}

void SuperContainer::activateObject(int callType) {
    // A sleeping container stays paused and its lift particles stay off.
    if (!sleeping()) {
        resumeSchedulerAndActions();
        if (effectParticleLift_) {
            effectParticleLift_->setVisible(true);
            effectParticleLift_->resumeSystem();
        }
    }
    BlockContainer::activateObject(callType);
}

void SuperContainer::deactivateObject(int callType) {
    pauseSchedulerAndActions();
    // The lift particles stop with the container and resume only on the next activation.
    if (effectParticleLift_) effectParticleLift_->stopSystem();
    BlockContainer::deactivateObject(callType);
}

void SuperContainer::setPosition(CGPoint position) {
    BlockContainer::setPosition(position);
    // The lift particles are placed 12 units below the container.
    if (effectParticleLift_) effectParticleLift_->setPosition(CGPointMake(position.x, position.y - kLiftBelow));
}

void SuperContainer::setVisible(bool visible) {
    BlockContainer::setVisible(visible);
    // Only the effect and explosion systems follow visibility, and hiding them also stops them;
    // the lift system is switched by activation and deactivation.
    for (CCParticleSystemQuadExtra* system : {effectParticle_, effectParticleExplode_}) {
        if (!system) continue;
        system->setVisible(visible);
        if (!visible) system->stopSystem();
    }
}

}  // namespace glimward
