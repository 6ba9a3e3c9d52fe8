/*
 * Gives a sprite menu item a bouncing press. selected scales it up from originalScale_ and
 * unselected scales it back; both go through runScale, which first stops the running press action
 * by its tag so the newest action wins. activate stops every action and snaps to the resting scale
 * before the base runs the callback. Both init variants end in setUpExtra.
 */
#include "CCMenuItemSpriteExtra.h"

#include <utility>

#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"

namespace glimward {

bool CCMenuItemSpriteExtra::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                 const ccMenuInvocation& invocation) {
    if (!CCMenuItemSprite::initFromNormalSprite(normal, selected, disabled, invocation)) return false;
    setUpExtra();
    return true;
}

bool CCMenuItemSpriteExtra::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                 ccMenuItemBlock block) {
    if (!CCMenuItemSprite::initFromNormalSprite(normal, selected, disabled, std::move(block))) return false;
    setUpExtra();
    return true;
}

void CCMenuItemSpriteExtra::setUpExtra() {
    // Each init resets the resting scale, the animation flag and the volume, so values set before
    // init do not survive it.
    originalScale_ = 1.0f;
    // Centred on the item's middle, so the press scales the image about its centre.
    if (CCNode* image = normalImage()) {
        image->setAnchorPoint(CGPoint{0.5f, 0.5f});
        const CGSize size = contentSize();
        image->setPosition(CGPoint{size.width / 2, size.height / 2});
    }
    shouldAnimate_ = true;
    volume_ = 0.6f;
}

void CCMenuItemSpriteExtra::runScale(float duration, float scale) {
    stopActionByTag(kPressActionTag);
    CCAction* action = CCEaseBounceOut::actionWithAction(CCScaleTo::actionWithDuration(duration, scale));
    action->setTag(kPressActionTag);
    runAction(action);
}

void CCMenuItemSpriteExtra::selected() {
    if (isEnabled()) {
        CCMenuItemSprite::selected();
        // With animation off, this early return also skips the delegate call below for an enabled
        // item.
        if (!shouldAnimate_) return;
        runScale(kPressDuration, originalScale_ * kPressScale);
    }
    // This is reached for a disabled item as well, so the delegate hears every press.
    if (delegate_) delegate_->onSelected();
}

void CCMenuItemSpriteExtra::unselected() {
    if (!isEnabled()) return;
    CCMenuItemSprite::unselected();
    if (shouldAnimate_) runScale(kReleaseDuration, originalScale_);
}

void CCMenuItemSpriteExtra::activate() {
    if (!isEnabled()) return;
    // All actions are stopped, not only the press action, so nothing is left running on the item
    // when the callback fires.
    stopAllActions();
    setScale(originalScale_);
    CCMenuItemSprite::activate();
}

// Unlike activate, only the press action is stopped, so other actions on the item keep running.
void CCMenuItemSpriteExtra::resetMenuItemEffects() {
    stopActionByTag(kPressActionTag);
    setScale(originalScale_);
}

}  // namespace glimward
