/*
 * Runs the six flip kinds through runFlip: each onEnter calls the base onEnter and passes the
 * scenes, the duration, a row picked from its orientation and a FlipStyle. runFlip turns the
 * outgoing scene a quarter turn away in the first half and hides it, then shows the incoming one
 * and turns it in over the second half, and that second sequence ends with finish. The zoom kinds
 * also scale both scenes as they turn.
 */
#include "transitions/CCTransitionFlip.h"

#include "actions/CCActionCamera.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

namespace glimward {

namespace {

// How one flip kind turns: the orbits' angle X for each scene, and whether the scenes zoom.
struct FlipStyle {
    float angleXIn, angleXOut;
    bool zoom;
    // ZoomFlipAngular shows the incoming scene once more after its turn.
    bool showAgain;
};

// Runs the two orbits. The second row of the angle table (in from 270, both turning +90) or the first
// (in from 90, both turning -90).
void runFlip(CCTransitionScene* transition, CCScene* in, CCNode* out, float duration, bool secondRow,
             const FlipStyle& style) {
    // Worked: the second row turns the incoming scene from 270 to 360 and the outgoing one from 0
    // to 90. The first row turns them from 90 to 0 and from 0 to -90.
    const float inAngleZ = secondRow ? 270 : 90;
    const float deltaZ = secondRow ? 90 : -90;
    const float half = duration / 2;
    // Hidden so that the first half shows only the outgoing scene; the CCShow in its sequence
    // reveals it as its turn starts.
    in->setVisible(false);
    CCFiniteTimeAction* inOrbit = CCOrbitCamera::actionWithDuration(half, 1, 0, inAngleZ, deltaZ, style.angleXIn, 0);
    CCFiniteTimeAction* outOrbit = CCOrbitCamera::actionWithDuration(half, 1, 0, 0, deltaZ, style.angleXOut, 0);
    CCCallFunc* finish = CCCallFunc::actionWithTarget<CCTransitionScene>(transition, &CCTransitionScene::finish);
    CCDelayTime* wait = CCDelayTime::actionWithDuration(half);
    // finish sits on the incoming scene after half a wait and half a turn, which is the full
    // duration. After hiding, the outgoing scene idles through its second half.
    if (!style.zoom) {
        in->runAction(CCSequence::actions(wait, CCShow::action(), inOrbit, finish));
        out->runAction(CCSequence::actions(outOrbit, CCHide::action(), CCDelayTime::actionWithDuration(half)));
        return;
    }
    // Starts at half size so that the ScaleTo in its turn grows it to 1.
    in->setScale(0.5f);
    CCFiniteTimeAction* inTurn = CCSpawn::actions(inOrbit, CCScaleTo::actionWithDuration(half, 1.0f), CCShow::action());
    if (style.showAgain)
        in->runAction(CCSequence::actions(wait, inTurn, CCShow::action(), finish));
    else
        in->runAction(CCSequence::actions(wait, inTurn, finish));
    CCFiniteTimeAction* outTurn = CCSpawn::actions(outOrbit, CCScaleTo::actionWithDuration(half, 0.5f));
    out->runAction(CCSequence::actions(outTurn, CCHide::action(), CCDelayTime::actionWithDuration(half)));
}

}  // namespace

void CCTransitionFlipX::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationRightOver,
            FlipStyle{0, 0, false, false});
}

// The test here is against 0, so orientation 0 takes the second row, unlike FlipX.
void CCTransitionFlipY::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationUpOver,
            FlipStyle{90, 90, false, false});
}

void CCTransitionFlipAngular::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationRightOver,
            FlipStyle{-45, 45, false, false});
}

void CCTransitionZoomFlipX::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationRightOver,
            FlipStyle{0, 0, true, false});
}

void CCTransitionZoomFlipY::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationUpOver,
            FlipStyle{90, 90, true, false});
}

void CCTransitionZoomFlipAngular::onEnter() {
    CCTransitionSceneOriented::onEnter();
    runFlip(this, inScene_, outSceneOrStandIn(), duration_, orientation_ == kOrientationRightOver,
            FlipStyle{-45, 45, true, true});
}

}  // namespace glimward
