/*
 * Raises a bitmap-font label on the control layer over a point in the play world. The point is
 * converted from action-layer space to HUD space and clamped to the screen. One action sequence
 * then scales the label up while it rises, holds it, fades and shrinks it, and finally removes it.
 */
#include "LevelLabelShow.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "ControlLayer.h"
#include "PlayWorld.h"

#include <algorithm>

namespace glimward {

namespace {

constexpr float kStepSeconds = 0.6f;
constexpr float kRise = 100.0f;
constexpr float kEaseRate = 2.0f;
constexpr float kEdgeMargin = 4.0f;

}  // namespace

void showLevelLabel(PlayWorld* play, const std::string& text, CGPoint position) {
    CCNode* world = play ? play->actionLayer() : nullptr;
    CCNode* hud = play ? play->controlLayer() : nullptr;
    if (!world || !hud) return;
    CCLabelBMFont* label = CCLabelBMFont::labelWithString(text, "goldFont.fnt");
    if (!label) return;
    // Where the object shows now, moved in so the grown label (and its rise) stays whole on the screen.
    const CGSize screen = CCDirector::sharedDirector()->winSize();
    const CGSize size = label->contentSize();
    // The point goes from action layer to world to HUD space, so the label appears over the object
    // on screen even though the HUD does not move with the camera.
    CGPoint at = hud->convertToNodeSpace(world->convertToWorldSpace(position));
    const float halfWidth = size.width / 2 + kEdgeMargin;
    // e.g. a 120-wide label on a 480-wide screen keeps x between 64 and 416; y also leaves room
    // for the 100 rise plus half the label's height below the top edge.
    at.x = std::max(halfWidth, std::min(at.x, screen.width - halfWidth));
    at.y = std::max(size.height / 2, std::min(at.y, screen.height - kRise - size.height / 2 - kEdgeMargin));
    label->setScale(0.01f);
    label->setPosition(at);
    // Under the controls' sheet (z 1).
    hud->addChild(label, 0);
    auto* rise = CCEaseExponentialInOut::actionWithAction(CCSpawn::actionOne(
        CCScaleTo::actionWithDuration(kStepSeconds, 1.0f), CCMoveBy::actionWithDuration(kStepSeconds, CGPointMake(0, kRise))));
    auto* fade = CCEaseInOut::actionWithAction(
        CCSpawn::actionOne(CCFadeOut::actionWithDuration(kStepSeconds), CCScaleTo::actionWithDuration(kStepSeconds, 0.8f)),
        kEaseRate);
    // The whole run takes about 0.6 + 0.6 + 0.3 + 0.6 + 0.6 = 2.7 s, and the last step removes and
    // cleans up the label, so no caller has to.
    label->runAction(CCSequence::actions(rise, CCDelayTime::actionWithDuration(kStepSeconds),
                                         CCDelayTime::actionWithDuration(0.3f), fade,
                                         CCDelayTime::actionWithDuration(kStepSeconds),
                                         CCCallBlock::actionWithBlock([label] { label->removeFromParentAndCleanup(true); })));
}

}  // namespace glimward
