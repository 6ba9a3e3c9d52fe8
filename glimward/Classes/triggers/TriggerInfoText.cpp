/*
 * Runs the repeatable info-text trigger together with its exclamation mark. setupExklamationMark
 * places the mark from the trigger's position and scale, so those must be set before it is called.
 * activateObject and deactivateObject show and resume, or hide and pause, the mark as the base
 * trigger activates and deactivates. The first activateTrigger starts the mark's fade-out before
 * showing the text. fading_ tells deactivateObject not to pause the mark, so the fade can keep
 * running.
 */
#include "TriggerInfoText.h"

#include "BlockTextArea.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprites/CCSprite.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr int kZExklamationMark = 70;
// This is the downward move of the bob; the sequence then plays it in reverse, so the mark swings
// 8 points down and back over 2 s in total.
constexpr float kMarkBob = -8.0f;
constexpr float kMarkBobSeconds = 1.0f;
constexpr float kMarkBobRate = 2.0f;
constexpr float kMarkFadeSeconds = 0.5f;

}  // namespace

TriggerInfoText* TriggerInfoText::createInfoTextWGroup(const std::string& textGroupID) {
    TriggerInfoText* trigger = new TriggerInfoText();
    return ccAutoreleased(trigger, trigger->initInfoTextWGroup(textGroupID));
}

bool TriggerInfoText::initInfoTextWGroup(const std::string& textGroupID) {
    if (!init()) return false;
    setType(kBlockInfoText);
    setInvisible(true);
    setCallGroupID(textGroupID);
    setCallOnlyOnce(false);
    firstActivate_ = false;
    fading_ = false;
    return true;
}

void TriggerInfoText::setupExklamationMark() {
    CCNode* actionLayer = playWorld() ? playWorld()->actionLayer() : nullptr;
    CCSprite* mark = CCSprite::spriteWithSpriteFrameName("exklamationMark.png");
    if (!actionLayer || !mark) {
        platform::logLine("TriggerInfoText: no exclamation mark (no level or no \"exklamationMark.png\")");
        return;
    }
    exklamationMark_ = mark;
    actionLayer->addChild(mark, kZExklamationMark);
    // The mark sits on the top edge: half of kTriggerSize, scaled by scaleY, above the trigger's
    // centre position.
    mark->setPosition(CGPointMake(position().x, position().y + kTriggerSize * scaleY() / 2));
    CCActionInterval* down =
        CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(kMarkBobSeconds, CGPointMake(0, kMarkBob)), kMarkBobRate);
    mark->runAction(CCRepeatForever::actionWithAction(CCSequence::actionOne(down, down->reverse())));
    // The mark stays paused and hidden until activateObject resumes and shows it.
    mark->pauseSchedulerAndActions();
    mark->setVisible(false);
}

void TriggerInfoText::activateObject(int callType) {
    Trigger::activateObject(callType);
    if (!exklamationMark_) return;
    exklamationMark_->resumeSchedulerAndActions();
    exklamationMark_->setVisible(true);
}

void TriggerInfoText::deactivateObject(int callType) {
    Trigger::deactivateObject(callType);
    if (!exklamationMark_) return;
    // Pausing the mark would also stop its CCFadeOut, so once fading has begun the mark is only
    // hidden.
    if (!fading_) exklamationMark_->pauseSchedulerAndActions();
    exklamationMark_->setVisible(false);
}

void TriggerInfoText::activateTrigger() {
    if (!firstActivate_) {
        firstActivate_ = true;
        fadeOutExklamationMark();
    }
    CCArray* group = playWorld() ? playWorld()->getGroup(callGroupID()) : nullptr;
    if (!group || group->count() == 0) return;
    playWorld()->fadeInInfoText(dynamic_cast<BlockTextArea*>(group->objectAtIndex(0)));
    playTriggeredSound();
}

void TriggerInfoText::fadeOutExklamationMark() {
    fading_ = true;
    if (!exklamationMark_) return;
    // After the 0.5 s fade, hideMe runs on the mark itself.
    exklamationMark_->runAction(CCSequence::actionOne(CCFadeOut::actionWithDuration(kMarkFadeSeconds),
                                                      CCCallFunc::actionWithTarget(exklamationMark_, &CCNode::hideMe)));
}

}  // namespace glimward
