/*
 * Wipes a still of the outgoing scene off the live incoming one. onEnter draws the outgoing scene
 * into a render texture and switches the live scenes with hideOutShowIn. It then runs a progress
 * timer showing that texture from 100 down to 0 percent, followed by finish. The CW kind changes
 * only the timer type. onExit stops the timer's actions and removes it by tag.
 */
#include "transitions/CCTransitionRadial.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionProgressTimer.h"
#include "director/CCDirector.h"
#include "nodes/CCProgressTimer.h"
#include "nodes/CCRenderTexture.h"
#include "sprites/CCSprite.h"

namespace glimward {

void CCTransitionRadialCCW::sceneOrder() { inSceneOnTop_ = false; }

int CCTransitionRadialCCW::radialType() { return kCCProgressTimerTypeRadialCCW; }

int CCTransitionRadialCW::radialType() { return kCCProgressTimerTypeRadialCW; }

void CCTransitionRadialCCW::onEnter() {
    CCTransitionScene::onEnter();
    const CGSize size = CCDirector::sharedDirector()->winSize();
    const CGPoint middle{size.width / 2, size.height / 2};
    CCCallFunc* finish = CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::finish);
    CCRenderTexture* still =
        CCRenderTexture::renderTextureWithWidth(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!still) {
        // No picture to wipe: change over at once rather than never.
        hideOutShowIn();
        runAction(finish);
        return;
    }
    still->sprite()->setAnchorPoint(CGPoint{0.5f, 0.5f});
    still->setPosition(middle);
    still->setAnchorPoint(CGPoint{0.5f, 0.5f});
    // Cleared to opaque black first, so with no outgoing scene the still is all black.
    still->clear(0, 0, 0, 1);
    still->begin();
    if (outScene_) outScene_->visit();
    still->end();
    hideOutShowIn();
    CCProgressTimer* wipe = CCProgressTimer::progressWithTexture(still->sprite()->texture());
    wipe->sprite()->setFlipY(true);
    wipe->setType(radialType());
    wipe->setPercentage(100);
    wipe->setPosition(middle);
    wipe->setAnchorPoint(CGPoint{0.5f, 0.5f});
    // Worked: with a 2 s duration the picture shows fully at 0 s, half at 1 s and not at all at 2
    // s, when finish runs.
    wipe->runAction(CCSequence::actions(CCProgressFromTo::actionWithDuration(duration_, 100, 0), finish));
    addChild(wipe, 2, kSceneRadial);
}

void CCTransitionRadialCCW::onExit() {
    if (CCNode* wipe = getChildByTag(kSceneRadial)) {
        // Call-backs still queued retain this transition; a wipe cut short must drop them.
        wipe->stopAllActions();
        removeChild(wipe, false);
    }
    CCTransitionScene::onExit();
}

}  // namespace glimward
