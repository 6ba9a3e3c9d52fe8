/*
 * Builds and runs the shake, fall and return of a shaky platform. createShakyAction stores one
 * sequence under a tag: shake, pause, disable, fall and hide, then either deactivate or wait and
 * reactivate. The player's landing through stickyBlock or a direct activation runs it, and the tag
 * check stops a second start while it runs. runningShaky_ is set by the player's landing and
 * cleared by reactivation and reset. While it is set, section deactivation leaves the block alone.
 * Reactivation puts the block and its connected children back at spawn and fades them in unless
 * the block is invisible.
 */
#include "ShakyBlock.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// The shake-and-fall sequence runs under this tag, so that a second start finds it running.
constexpr int kTagShakySequence = 114;
constexpr float kDefaultDelay = 3.0f;
constexpr float kShakeStep = 0.05f;
constexpr float kShakeWidth = 5.0f;
constexpr float kShakePause = 0.2f;
constexpr float kFallSeconds = 0.7f;
constexpr float kFallDepth = -300.0f;
constexpr float kFadeInSeconds = 0.5f;

}  // namespace

// Each shake is two 0.05 s moves, 5 right then 5 back, so n shakes take n × 0.1 s and end where
// they started.
CCFiniteTimeAction* shakeAction(int shakes) {
    return CCRepeat::actionWithAction(
        CCSequence::actionOne(CCMoveBy::actionWithDuration(kShakeStep, CGPointMake(kShakeWidth, 0)),
                              CCMoveBy::actionWithDuration(kShakeStep, CGPointMake(-kShakeWidth, 0))),
        static_cast<unsigned>(shakes));
}

// Drops 300 units in 0.7 s, eased in at rate 2 so it speeds up as it falls.
CCFiniteTimeAction* fallAction() {
    return CCEaseIn::actionWithAction(CCMoveBy::actionWithDuration(kFallSeconds, CGPointMake(0, kFallDepth)), 2.0f);
}

ShakyBlock* ShakyBlock::blockWithTexture(const std::string& frameName) {
    auto* block = new ShakyBlock();
    return ccAutoreleased(block, block->initWithSpriteFrameName(frameName));
}

ShakyBlock::~ShakyBlock() {
    if (myAction_) myAction_->release();
}

void ShakyBlock::setCustomVariables() { setM_pID(-1); }

void ShakyBlock::createShakyAction(float delay, int shakes, bool dontReactivate) {
    if (delay == 0) delay = kDefaultDelay;
    // With dontReactivate the sequence ends with a direct deactivation; otherwise it waits the
    // delay and then brings the block back.
    CCFiniteTimeAction* ending =
        dontReactivate ? static_cast<CCFiniteTimeAction*>(CCCallBlock::actionWithBlock([this] { endWithDeactivation(); }))
                       : CCSequence::actionOne(CCDelayTime::actionWithDuration(delay),
                                               CCCallBlock::actionWithBlock([this] { reactivateShaky(); }));
    CCAction* sequence = CCSequence::actionsWithList(
        {shakeAction(shakes), CCDelayTime::actionWithDuration(kShakePause), CCCallBlock::actionWithBlock([this] { disableBlock(); }),
         fallAction(), CCCallBlock::actionWithBlock([this] { sleepAndDeactivate(); }), ending});
    sequence->setTag(kTagShakySequence);
    holdAction(myAction_, sequence);
}

void ShakyBlock::activateShaky(bool byPlayer) {
    // A player landing does nothing while the block waits for a trigger; the direct activation
    // from a group call still starts it.
    if (byPlayer && activateByTrigger()) return;
    // The engine refuses to start a sequence that is still running.
    if (!myAction_ || getActionByTag(kTagShakySequence)) return;
    runAction(myAction_);
}

void ShakyBlock::stickyBlock(BaseGameEntity* rider) {
    // Only the player sets it off, and only once until runningShaky_ is cleared again.
    if (!rider || rider->myType() != kEntityPlayer || runningShaky_) return;
    runningShaky_ = true;
    activateShaky(true);
}

void ShakyBlock::disableBlock() {
    // Runs after the shake pause and before the fall: the block and its children sleep but stay
    // visible while they drop.
    setSleeping(true);
    forEachConnectedChild([](BaseGameEntity* child) { child->setSleeping(true); });
}

// Runs after the fall: the block and its children are hidden as well as asleep.
void ShakyBlock::sleepAndDeactivate() {
    forEachConnectedChild([](BaseGameEntity* child) {
        child->setSleeping(true);
        child->setVisible(false);
    });
    setSleeping(true);
    setVisible(false);
}

void ShakyBlock::fadeIn(BaseGameEntity* entity, float toOpacity) {
    // Tweens opacity from 0 over 0.5 s under its own tag, so that updateStanceSensitive can stop
    // it.
    CCAction* fade = CCActionTween::actionWithDuration(kFadeInSeconds, "opacity", 0, toOpacity);
    fade->setTag(kTagShakyFadeIn);
    entity->runAction(fade);
}

void ShakyBlock::reactivateShaky() {
    setSleeping(false);
    setPosition(spawnPosition());
    runningShaky_ = false;
    resetChildren();
    PlayWorld* layer = playWorld();
    if (layer) layer->addToSection(this, true);
    // The block is filed at its spawn first; if that section is not active, the block is
    // deactivated there and not shown.
    if (layer && !layer->isSectionActive(currentSection())) {
        deactivateObject(kCallSection);
        return;
    }
    // Cleared so that the activation that follows starts from the inactive state.
    setActivated(false);
    activateObject(kCallSection);
    // An invisible block is activated but gets no stance update and no fade, and its children are
    // not activated here.
    if (invisible()) return;
    updateStanceSensitive();
    fadeIn(this, opacity());
    forEachConnectedChild([this](BaseGameEntity* child) {
        child->activateObject(kCallSection);
        fadeIn(child, child->baseOpacity());
    });
}

// ---- life cycle ----

void ShakyBlock::activateObject(int callType) {
    if (callType == kCallDirect) activateShaky(false);
    InteractiveBlock::activateObject(callType);
}

void ShakyBlock::deactivateObject(int callType) {
    // A shaking or fallen block is not hidden by its section.
    if (runningShaky_) return;
    // Restores the base opacity before the base deactivation.
    setOpacity(static_cast<uint8_t>(baseOpacity()));
    InteractiveBlock::deactivateObject(callType);
}

void ShakyBlock::resetObject() {
    if (skipReset()) return;
    if (!invisible()) setOpacity(static_cast<uint8_t>(baseOpacity()));
    runningShaky_ = false;
    // A reset stops the sequence mid-way and clears the flag, so the next landing can start it
    // again.
    stopActionByTag(kTagShakySequence);
    InteractiveBlock::resetObject();
}

void ShakyBlock::updateStanceSensitive() {
    // A fade-in still running is stopped before the stance update sets the opacity.
    stopActionByTag(kTagShakyFadeIn);
    InteractiveBlock::updateStanceSensitive();
}

}  // namespace glimward
