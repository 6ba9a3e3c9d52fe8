/*
 * Builds the context button from three UI-sheet frames and drives it through three states: show
 * (pop up, fade in, then bob forever), fade (shrink and fade, then hide) and hide. buttonActive_
 * gates show and fade, so a repeated call does nothing until the state changes. The frames are
 * retained only once init has fully succeeded, and the destructor releases the ones still set. The
 * scale setters divide every value by the parent's scale.
 */
#include "ActionButton.h"

#include "ActionTrigger.h"
#include "Block.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kPopScale = 0.1f;
constexpr float kPopTime = 0.3f, kPopFadeTime = 0.4f, kFadeTime = 0.3f;
constexpr float kBobTime = 1.5f, kBobDepth = -5, kEaseRate = 2;

// `value` divided by the parent's factor; the value itself with no parent or a flat one.
float undoParentScale(float value, const CCNode* parent, float parentScale) {
    // A zero factor is treated like no parent, so the division never runs by zero. Example: a
    // parent at 2 turns 0.1 into 0.05.
    if (!parent || parentScale == 0) return value;
    return value / parentScale;
}

}  // namespace

ActionButton* ActionButton::createActionButtonWithType(int type) {
    ActionButton* button = new ActionButton();
    return ccAutoreleased(button, button->initActionButtonWithType(type));
}

ActionButton::~ActionButton() {
    for (CCSpriteFrame* frame : {teleportFrame_, chatFrame_, shopFrame_})
        if (frame) frame->release();
}

bool ActionButton::initActionButtonWithType(int) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    teleportFrame_ = cache->spriteFrameByName("ActionButton_Teleport.png");
    chatFrame_ = cache->spriteFrameByName("ActionButton_Chat.png");
    shopFrame_ = cache->spriteFrameByName("ActionButton_Shop.png");
    // The frames are not retained yet, so they are cleared to keep the destructor from releasing
    // frames this object never retained.
    if (!teleportFrame_ || !chatFrame_ || !shopFrame_) {
        platform::logLine("ActionButton: the UI sheet's action-button frames are missing; no action button");
        teleportFrame_ = chatFrame_ = shopFrame_ = nullptr;
        return false;
    }
    if (!initWithSpriteFrame(teleportFrame_)) {
        teleportFrame_ = chatFrame_ = shopFrame_ = nullptr;
        return false;
    }
    // Retained only here, after both checks have passed, which pairs each retain with the
    // destructor's release.
    for (CCSpriteFrame* frame : {teleportFrame_, chatFrame_, shopFrame_}) frame->retain();
    playLayer_ = GameManager::sharedState()->playLayer();
    buttonActive_ = false;
    setVisible(false);
    // -1 can never equal the type passed next, so updateABType(0) is not skipped. Kind 0 matches
    // no case, so the teleport frame from init stays shown.
    activeType_ = -1;
    updateABType(0);
    return true;
}

void ActionButton::updateABType(int type) {
    // A repeat of the current type leaves the frame as it is.
    if (type == activeType_) return;
    activeType_ = type;
    switch (type) {
        case kKindTeleport: setDisplayFrame(teleportFrame_); break;
        case kKindDialog: setDisplayFrame(chatFrame_); break;
        case kKindShop:
        case kKindTutorial: setDisplayFrame(shopFrame_); break;
        default: break;
    }
}

void ActionButton::showActionButton(Block* trigger) {
    // An already shown button keeps its running pop and bob instead of restarting them.
    if (buttonActive_ || !trigger) return;
    // Cancels a fade still running, including its pending hideActionButton, so the button is not
    // hidden right after it shows.
    stopAllActions();
    buttonActive_ = true;
    CGPoint at = CGPointZero;
    if (auto* action = dynamic_cast<ActionTrigger*>(trigger)) at = action->buttonPosition();
    // Used when the trigger is not an ActionTrigger or gives (0,0). Example: a trigger at (100,50)
    // with spriteHeight 40 and a texture height of 30 gives (100, 50+20+30) = (100,100).
    if (at.x == 0 && at.y == 0) {
        const CGPoint t = trigger->position();
        at = CGPointMake(t.x, t.y + trigger->spriteHeight() / 2 + textureRect().size.height);
    }
    setPosition(at);
    setVisible(true);
    setOpacity(0);
    setScale(kPopScale);
    runAction(CCEaseIn::actionWithAction(CCScaleTo::actionWithDuration(kPopTime, 1.0f), kEaseRate));
    runAction(CCActionTween::actionWithDuration(kPopFadeTime, "opacity", 0, 255));
    // Moves 5 points down in 1.5 s and back, forever; only stopAllActions, in show or hide, ends
    // it.
    auto* bob = CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(kBobTime, CGPointMake(0, kBobDepth)),
                                              kEaseRate);
    runAction(CCRepeatForever::actionWithAction(
        static_cast<CCActionInterval*>(CCSequence::actionOne(bob, bob->reverse()))));
}

void ActionButton::fadeActionButton() {
    if (!buttonActive_) return;
    // Cleared at once, so a show can start during the fade; its stopAllActions then drops the
    // pending hide.
    buttonActive_ = false;
    runAction(CCEaseIn::actionWithAction(CCScaleTo::actionWithDuration(kFadeTime, kPopScale), kEaseRate));
    // Fades from the current opacity, so a fade started mid pop-in does not jump to full first.
    runAction(CCSequence::actionOne(CCActionTween::actionWithDuration(kFadeTime, "opacity", opacity(), 0),
                                    CCCallFunc::actionWithTarget(this, &ActionButton::hideActionButton)));
}

void ActionButton::hideActionButton() {
    // Also cleared here because hide can be called directly, without a fade first.
    buttonActive_ = false;
    setVisible(false);
    stopAllActions();
}

void ActionButton::setScale(float scale) {
    CCSprite::setScale(undoParentScale(scale, parent(), parent() ? parent()->scaleX() : 0));
}

void ActionButton::setScaleX(float scaleX) {
    CCSprite::setScaleX(undoParentScale(scaleX, parent(), parent() ? parent()->scaleX() : 0));
}

void ActionButton::setScaleY(float scaleY) {
    CCSprite::setScaleY(undoParentScale(scaleY, parent(), parent() ? parent()->scaleY() : 0));
}

}  // namespace glimward
