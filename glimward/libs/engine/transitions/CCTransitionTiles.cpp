#include "transitions/CCTransitionTiles.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionGrid.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionTiledGrid.h"
#include "director/CCDirector.h"

namespace glimward {

namespace {

// 12 rows and as many columns as the window's aspect gives (truncated).
ccGridSize tileGridSize() {
    const CGSize s = CCDirector::sharedDirector()->winSize();
    // Worked: 480 x 320 gives 12 * 1.5 = 18 columns, 1024 x 768 gives 16, and 320 x 480 gives 8.
    return ccg(static_cast<int>(12 * s.width / s.height), 12);
}

// The outgoing scene runs the tile action, hands over and switches its grid off.
void runOnOutgoing(CCTransitionScene* transition, CCNode* out, CCActionInterval* action) {
    // finish follows the action, so the hand-over is scheduled only once the tiles are done.
    out->runAction(CCSequence::actions(
        action, CCCallFunc::actionWithTarget<CCTransitionScene>(transition, &CCTransitionScene::finish),
        CCStopGrid::action()));
}

}  // namespace

// ---- CCTransitionTurnOffTiles ----

void CCTransitionTurnOffTiles::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionTurnOffTiles::onEnter() {
    CCTransitionScene::onEnter();
    // Seed 0: every run switches the tiles off in the same order.
    CCActionInterval* tiles = CCTurnOffTiles::actionWithSize(tileGridSize(), duration_);
    runOnOutgoing(this, outSceneOrStandIn(), easeActionWithAction(tiles));
}

CCActionInterval* CCTransitionTurnOffTiles::easeActionWithAction(CCActionInterval* action) { return action; }

// ---- CCTransitionSplitCols and CCTransitionSplitRows ----

void CCTransitionSplitCols::onEnter() {
    CCTransitionScene::onEnter();
    // Hidden until hideOutShowIn runs between the halves, so the opening split shows only the
    // outgoing scene.
    inScene_->setVisible(false);
    CCActionInterval* split = action();
    // Both halves and the switch form one sequence, so the easing shapes the whole out-and-back
    // rather than each half. Worked: a 1 s duration gives 3 columns splitting over 0.5 s and
    // closing over 0.5 s.
    CCFiniteTimeAction* there = CCSequence::actions(
        split, CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::hideOutShowIn),
        split->reverse());
    // The grid is the transition's own: it takes both scenes as drawn.
    runAction(CCSequence::actions(easeActionWithAction(static_cast<CCActionInterval*>(there)),
                                  CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::finish),
                                  CCStopGrid::action()));
}

CCActionInterval* CCTransitionSplitCols::action() { return CCSplitCols::actionWithCols(3, duration_ / 2.0f); }

CCActionInterval* CCTransitionSplitCols::easeActionWithAction(CCActionInterval* action) {
    return CCEaseInOut::actionWithAction(action, 3.0f);
}

CCActionInterval* CCTransitionSplitRows::action() { return CCSplitRows::actionWithRows(3, duration_ / 2.0f); }

// ---- tile fades ----

void CCTransitionFadeTR::sceneOrder() { inSceneOnTop_ = false; }

void CCTransitionFadeTR::onEnter() {
    CCTransitionScene::onEnter();
    runOnOutgoing(this, outSceneOrStandIn(), easeActionWithAction(actionWithSize(tileGridSize())));
}

CCTiledGrid3DAction* CCTransitionFadeTR::actionWithSize(ccGridSize size) {
    return CCFadeOutTRTiles::actionWithSize(size, duration_);
}

CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action) { return action; }

// FadeBL, FadeUp and FadeDown differ from FadeTR only in the tile action made here.
CCTiledGrid3DAction* CCTransitionFadeBL::actionWithSize(ccGridSize size) {
    return CCFadeOutBLTiles::actionWithSize(size, duration_);
}

CCTiledGrid3DAction* CCTransitionFadeUp::actionWithSize(ccGridSize size) {
    return CCFadeOutUpTiles::actionWithSize(size, duration_);
}

CCTiledGrid3DAction* CCTransitionFadeDown::actionWithSize(ccGridSize size) {
    return CCFadeOutDownTiles::actionWithSize(size, duration_);
}

}  // namespace glimward
