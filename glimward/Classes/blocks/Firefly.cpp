/*
 * Runs a collectible firefly. While activated it loops a bezier idle path and pulses its scale and
 * a child flash, and update measures the distance to the player pointer taken from GameManager at
 * init. Within reach it stops its own actions and chases, closing faster each frame. Close enough,
 * it sleeps and runs the retained collect action once: a fade and shrink, then pickup on the play
 * world, then chaseFinished, which sets skipReset and deactivates it. A chasing firefly ignores
 * section deactivation, and update calls addToSection each frame.
 */
#include "Firefly.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "sprites/CCSprite.h"
#include "GameManager.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr const char* kFireflyFrame = "smallFairy.png";
// Reach is scaleX/2 times these. At scale 1, startScale_ is 2, so chasing starts under 70 points
// and collection under 20, pulse aside.
constexpr float kChaseReach = 70.0f;    // x half the scale
constexpr float kCollectReach = 20.0f;  // x half the scale
constexpr float kBoostStep = 0.1f;
constexpr float kLoopSeconds = 2.0f;
constexpr float kPulseSeconds = 0.8f;
constexpr float kCollectSeconds = 0.1f;
constexpr float kGlowOpacity = 175.0f;

}  // namespace

Firefly* Firefly::initFirefly(float scale) {
    auto* firefly = new Firefly();
    return ccAutoreleased(firefly, firefly->initFireflyWithScale(scale));
}

Firefly::~Firefly() {
    if (idleAction_) idleAction_->release();
    if (fadeAction_) fadeAction_->release();
}

bool Firefly::initFireflyWithScale(float scale) {
    if (!initWithSpriteFrameName(kFireflyFrame)) return false;
    startScale_ = 2 * scale;
    setScale(startScale_);
    setMyType(kEntityFirefly);
    setType(kBlockFirefly);
    GameManager* manager = GameManager::sharedState();
    // Read once. Without a player, update returns before moving the firefly.
    player_ = manager ? manager->playerPointer() : nullptr;
    lockToPlayer_ = false;
    speedBoost_ = 1.0f;
    setVisible(false);
    chasingPlayer_ = false;

    flashSprite_ = CCSprite::spriteWithSpriteFrameName(kFireflyFrame);
    if (flashSprite_) {
        flashSprite_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
        addChild(flashSprite_);
    }

    // At scale 1, c=10. The up curve ends at (-c,c) and the down curve at (c,-c), so each loop
    // returns to its start.
    const float c = startScale_ * 10 * 0.5f;
    _ccBezierConfig up{CGPointMake(0, c), CGPointMake(-c, 0), CGPointMake(-c, c)};
    _ccBezierConfig down{CGPointMake(0, -c), CGPointMake(c, 0), CGPointMake(c, -c)};
    idleAction_ = CCRepeatForever::actionWithAction(CCSequence::actionOne(
        CCBezierBy::actionWithDuration(kLoopSeconds, up), CCBezierBy::actionWithDuration(kLoopSeconds, down)));
    idleAction_->retain();

    // Opacity 255 to 100 and scale to a tenth over 0.1 s, then pickup, then chaseFinished.
    // fadeAction_ is released in the destructor.
    CCAction* collect = CCSequence::actionsWithList(
        {CCSpawn::actionOne(CCActionTween::actionWithDuration(kCollectSeconds, "opacity", 255, 100),
                            CCActionTween::actionWithDuration(kCollectSeconds, "scale", startScale_, startScale_ / 10)),
         CCCallBlock::actionWithBlock([this] { pickup(); }), CCCallBlock::actionWithBlock([this] { chaseFinished(); })});
    holdAction(fadeAction_, collect);
    return true;
}

void Firefly::update(float dt) {
    // The step is scaled by timeValue and capped at maxDelta.
    float d = dt * timeValue();
    if (d > maxDelta()) d = maxDelta();
    if (!player_) return;
    const CGPoint p = position(), target = player_->position();
    const float dist = std::hypot(target.x - p.x, target.y - p.y);
    const float reach = scaleX() * 0.5f;
    if (chasingPlayer_) {
        // runOnce_ lets the collect action start once per activation; deactivation clears it.
        if (!runOnce_ && dist < reach * kCollectReach) {
            runOnce_ = true;
            setSleeping(true);
            runAction(fadeAction_);
            if (flashSprite_) {
                flashSprite_->stopAllActions();
                flashSprite_->runAction(CCFadeIn::actionWithDuration(1.0f));
            }
        }
        speedBoost_ += kBoostStep;
        // The gap is divided by k. At distance 100 with boost 1, k=20; after 10 frames the boost
        // is 2 and k=10, so each step closes twice as much.
        const float k = (dist / 10 + 10) / speedBoost_;
        setPosition(CGPointMake(p.x + d * (target.x - p.x) / k, p.y + d * (target.y - p.y) / k));
    } else if (dist < reach * kChaseReach) {
        chasingPlayer_ = true;
        // This ends the idle path and scale pulse on the firefly; the flash pulse runs on the
        // child and continues.
        stopAllActions();
    }
    if (playWorld()) playWorld()->addToSection(this, true);
}

void Firefly::pickup() {
    if (playWorld()) playWorld()->pickupFirefly();
}

void Firefly::chaseFinished() {
    // With skipReset set, resetObject returns early and a collected firefly stays gone.
    setSkipReset(true);
    deactivateObject(kCallDirect);
}

// ---- life cycle ----

void Firefly::activateObject(int callType) {
    // A sleeping or already activated firefly skips this setup, but commonActivation always runs.
    if (!sleeping() && !activated()) {
        setActivated(true);
        setVisible(true);
        runAction(idleAction_);
        scheduleUpdate();
        if (flashSprite_) {
            flashSprite_->stopAllActions();
            flashSprite_->setOpacity(0);
            flashSprite_->runAction(CCRepeatForever::actionWithAction(
                CCSequence::actionOne(CCActionTween::actionWithDuration(kPulseSeconds, "opacity", 0, kGlowOpacity),
                                      CCActionTween::actionWithDuration(kPulseSeconds, "opacity", kGlowOpacity, 0))));
        }
        setScale(startScale_);
        runAction(CCRepeatForever::actionWithAction(CCSequence::actionOne(
            CCActionTween::actionWithDuration(kPulseSeconds, "scale", startScale_, startScale_ * 1.1f),
            CCActionTween::actionWithDuration(kPulseSeconds, "scale", startScale_ * 1.1f, startScale_))));
    }
    commonActivation(callType);
}

void Firefly::deactivateObject(int callType) {
    // A chasing firefly keeps flying, and stays in its parent, when its section leaves the view.
    if (activated() && chasingPlayer_ && callType == kCallSection) return;
    // Tears everything down and restores opacity and scale, so the next activation starts clean.
    if (activated()) {
        setVisible(false);
        if (flashSprite_) flashSprite_->setVisible(false);
        setActivated(false);
        chasingPlayer_ = false;
        runOnce_ = false;
        stopAllActions();
        unscheduleAllSelectors();
        setOpacity(255);
        setScale(startScale_);
        if (flashSprite_) flashSprite_->stopAllActions();
    }
    commonDeactivation(callType);
}

void Firefly::resetObject() {
    if (skipReset()) return;
    // Clears the sleep set at collection, then deactivates and returns to spawn.
    setSleeping(false);
    deactivateObject(kCallDirect);
    setPosition(spawnPosition());
    if (playWorld()) playWorld()->addToSection(this, false);
    speedBoost_ = 1.0f;
    if (flashSprite_) flashSprite_->setVisible(false);
    lockToPlayer_ = false;
}

}  // namespace glimward
