#include "transitions/CCTransitionMotion.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"

namespace glimward {

namespace {

CCCallFunc* finishOf(CCTransitionScene* transition) {
    return CCCallFunc::actionWithTarget<CCTransitionScene>(transition, &CCTransitionScene::finish);
}

CCActionInterval* easeOut(CCActionInterval* action) { return CCEaseOut::actionWithAction(action, 2.0f); }

CGSize windowSize() { return CCDirector::sharedDirector()->winSize(); }

}  // namespace

// ---- CCTransitionRotoZoom ----

void CCTransitionRotoZoom::onEnter() {
    CCTransitionScene::onEnter();
    CCNode* out = outSceneOrStandIn();
    inScene_->setScale(0.001f);
    out->setScale(1.0f);
    inScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    out->setAnchorPoint(CGPoint{0.5f, 0.5f});
    const float half = duration_ / 2;
    // The outgoing scene spins two full turns while scaling by 0.001 over the first half, then
    // idles through the second.
    CCFiniteTimeAction* rotoZoom = CCSequence::actions(
        CCSpawn::actions(CCScaleBy::actionWithDuration(half, 0.001f), CCRotateBy::actionWithDuration(half, 360 * 2)),
        CCDelayTime::actionWithDuration(half));
    out->runAction(rotoZoom);
    // The reverse plays the delay first, then undoes the spin and scale. The incoming scene, set
    // to 0.001, grows by 1/0.001 = 1000 to full size in the second half and then finishes.
    inScene_->runAction(CCSequence::actions(rotoZoom->reverse(), finishOf(this)));
}

// ---- CCTransitionJumpZoom ----

void CCTransitionJumpZoom::onEnter() {
    CCTransitionScene::onEnter();
    CCNode* out = outSceneOrStandIn();
    const CGSize s = windowSize();
    inScene_->setScale(0.5f);
    inScene_->setPosition(CGPoint{s.width, 0});
    inScene_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    out->setAnchorPoint(CGPoint{0.5f, 0.5f});
    const float quarter = duration_ / 4;
    // Two equal jumps: the outgoing scene's from d/4 to d/2, the incoming scene's from d/2 to 3d/4.
    auto jump = [&] { return CCJumpBy::actionWithDuration(quarter, CGPoint{-s.width, 0}, s.width / 4, 2); };
    // Each call to jump builds a new action, so each scene runs its own instance. Worked for d = 2
    // on a 480-wide window: the outgoing scene jumps 480 left from 0.5 s to 1 s. The incoming one
    // jumps from x 480 to 0 from 1 s to 1.5 s and grows back to 1 by 2 s.
    out->runAction(CCSequence::actions(CCScaleTo::actionWithDuration(quarter, 0.5f), jump()));
    inScene_->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(duration_ / 2),
                                            CCSequence::actions(jump(), CCScaleTo::actionWithDuration(quarter, 1.0f)),
                                            finishOf(this)));
}

// ---- CCTransitionMoveIn ----

void CCTransitionMoveInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    inScene_->runAction(CCSequence::actions(easeActionWithAction(action()), finishOf(this)));
}

void CCTransitionMoveInL::initScenes() { inScene_->setPosition(CGPoint{-windowSize().width, 0}); }

// A move to the origin, so whichever start initScenes picks, the incoming scene ends in place.
CCActionInterval* CCTransitionMoveInL::action() { return CCMoveTo::actionWithDuration(duration_, CGPoint{0, 0}); }

CCActionInterval* CCTransitionMoveInL::easeActionWithAction(CCActionInterval* action) { return easeOut(action); }

void CCTransitionMoveInR::initScenes() { inScene_->setPosition(CGPoint{windowSize().width, 0}); }

void CCTransitionMoveInT::initScenes() { inScene_->setPosition(CGPoint{0, windowSize().height}); }

void CCTransitionMoveInB::initScenes() { inScene_->setPosition(CGPoint{0, -windowSize().height}); }

// ---- CCTransitionSlideIn ----

void CCTransitionSlideInL::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionSlideInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    CCNode* out = outSceneOrStandIn();
    // Each scene gets its own instance of the same move, and the outgoing scene's sequence carries
    // finish. Worked for a 480-wide window: the incoming scene goes from -479.5 to 0 while the
    // outgoing one goes from 0 to 479.5.
    inScene_->runAction(easeActionWithAction(action()));
    out->runAction(CCSequence::actions(easeActionWithAction(action()), finishOf(this)));
}

// Half a point short of the window, as the scenes are placed and moved.
void CCTransitionSlideInL::initScenes() { inScene_->setPosition(CGPoint{-(windowSize().width - 0.5f), 0}); }

CCActionInterval* CCTransitionSlideInL::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{windowSize().width - 0.5f, 0});
}

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action) { return easeOut(action); }

void CCTransitionSlideInR::sceneOrder() { inSceneOnTop_ = true; }

void CCTransitionSlideInR::initScenes() { inScene_->setPosition(CGPoint{windowSize().width - 0.5f, 0}); }

CCActionInterval* CCTransitionSlideInR::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{-(windowSize().width - 0.5f), 0});
}

void CCTransitionSlideInT::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionSlideInT::initScenes() { inScene_->setPosition(CGPoint{0, windowSize().height - 0.5f}); }

CCActionInterval* CCTransitionSlideInT::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{0, -(windowSize().height - 0.5f)});
}

void CCTransitionSlideInB::sceneOrder() { inSceneOnTop_ = true; }

void CCTransitionSlideInB::initScenes() { inScene_->setPosition(CGPoint{0, -(windowSize().height - 0.5f)}); }

CCActionInterval* CCTransitionSlideInB::action() {
    return CCMoveBy::actionWithDuration(duration_, CGPoint{0, windowSize().height - 0.5f});
}

// ---- CCTransitionShrinkGrow ----

void CCTransitionShrinkGrow::onEnter() {
    CCTransitionScene::onEnter();
    CCNode* out = outSceneOrStandIn();
    inScene_->setScale(0.001f);
    out->setScale(1.0f);
    // The anchors at two thirds and one third set the point each scene scales about. Both scalings
    // last the full duration, with finish after the outgoing one's.
    inScene_->setAnchorPoint(CGPoint{2 / 3.0f, 0.5f});
    out->setAnchorPoint(CGPoint{1 / 3.0f, 0.5f});
    inScene_->runAction(easeActionWithAction(CCScaleTo::actionWithDuration(duration_, 1.0f)));
    out->runAction(
        CCSequence::actions(easeActionWithAction(CCScaleTo::actionWithDuration(duration_, 0.01f)), finishOf(this)));
}

CCActionInterval* CCTransitionShrinkGrow::easeActionWithAction(CCActionInterval* action) { return easeOut(action); }

}  // namespace glimward
