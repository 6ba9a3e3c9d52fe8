/*
 * Reads a duration and a finish group from the level element and owns a child countdown ring; the
 * block starts as disabled. On activation, startTimer stops earlier actions, shows the ring and
 * grows the block elastically. When the countdown ends, timerFinished activates the finish group
 * through the play world, and the outro shrink ends in hideTimer, which hides the ring and
 * deactivates the block.
 */
#include "BlockTimer.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "GameManager.h"
#include "LevelValues.h"
#include "MVTimerObject.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

BlockTimer* BlockTimer::createBlockTimer(const platform::PlistValue& element) {
    auto* block = new BlockTimer();
    return ccAutoreleased(block, block->initBlockTimer(element));
}

bool BlockTimer::initBlockTimer(const platform::PlistValue& element) {
    if (!Block::init()) return false;
    timerDuration_ = levelReal(element, "timerDuration");
    finishGroup_ = levelString(element, "finishGroup");
    timer_ = MVTimerObject::createTimerObject();
    if (!timer_) return false;
    addChild(timer_);
    setType(kBlockDisabled);
    return true;
}

void BlockTimer::activateObject(int callType) {
    Block::activateObject(callType);
    // The timer starts only when the base activation left the block activated.
    if (activated()) startTimer();
}

void BlockTimer::startTimer() {
    CCActionManager::sharedManager()->removeAllActionsFromTarget(timer_);
    // Stopping this block's actions cancels a pending outro, so an old hideTimer cannot deactivate
    // a restarted timer.
    stopAllActions();
    timer_->setVisible(true);
    playIntroAnimation();
    timer_->startTimerWithDuration(timerDuration_, this, &BlockTimer::timerFinished);
}

void BlockTimer::playIntroAnimation() {
    setScale(0.1f);
    // Grows from 0.1 to full size over 1 s.
    runAction(CCEaseElasticOut::actionWithAction(CCScaleTo::actionWithDuration(1.0f, 1.0f)));
}

void BlockTimer::timerFinished() {
    PlayWorld* layer = GameManager::sharedState()->playWorld();
    // Without a play world the group is skipped, but the outro still runs.
    if (layer) layer->activateGroupID(finishGroup_, kGroupActivate, true, false, kCallDirect);
    playOutroAnimation();
}

void BlockTimer::playOutroAnimation() {
    // hideTimer runs once the 0.7 s shrink ends.
    runAction(CCSequence::actionOne(CCEaseExponentialIn::actionWithAction(CCScaleTo::actionWithDuration(0.7f, 0.1f)),
                                    CCCallFunc::actionWithTarget<BlockTimer>(this, &BlockTimer::hideTimer)));
}

void BlockTimer::hideTimer() {
    timer_->setVisible(false);
    deactivateObject(kCallDirect);
}

void BlockTimer::setWidthAndHeight() {
    // Size is zero when there is no ring.
    const CGSize size = timer_ ? timer_->textureRect().size : CGSizeZero;
    setSpriteWidth(size.width);
    setSpriteHeight(size.height);
    setBaseWidthAndHeight();
}

}  // namespace glimward
