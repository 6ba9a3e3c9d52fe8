/*
 * Draws a coloured ring whose radius and opacity are tweened by property name. The radius runs
 * from start to end over the whole duration, while the opacity goes from 255 to kHoldOpacity over
 * the hold and then to 0 over kFadeSeconds. placeAlert colours, places and parents the ring and
 * schedules its removal on the parent. draw renders the ring with additive blending.
 */
#include "CCCircleAlert.h"

#include <GLES/gl.h>

#include <algorithm>

#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionTween.h"
#include "draw/CCDrawingPrimitives.h"
#include "CCSendMessages.h"

namespace glimward {

namespace {

// Opacity reached at the end of the hold.
constexpr float kHoldOpacity = 150;
constexpr float kLineWidth = 4.0f;
// Line segments used to draw the circle.
constexpr int kSegments = 30;

}  // namespace

CCCircleAlert* CCCircleAlert::circleWaveWithStartR(float startR, float endR, float duration) {
    auto* alert = new CCCircleAlert();
    if (!alert->initWaveWithStartR(startR, endR, duration)) {
        // Released at once when init fails.
        alert->release();
        return nullptr;
    }
    alert->autorelease();
    return alert;
}

bool CCCircleAlert::initWaveWithStartR(float startR, float endR, float duration) {
    if (!initRing(startR)) return false;
    // A ring shorter than the fade drops to the held opacity at once.
    const float hold = std::max(0.0f, duration - kFadeSeconds);
    // The opacity sequence lasts hold plus kFadeSeconds, which runs longer than duration whenever
    // duration is below kFadeSeconds.
    CCActionManager::sharedManager()->addAction(
        CCSpawn::actionOne(CCActionTween::actionWithDuration(duration, "radius", startR, endR),
                           CCSequence::actionOne(CCActionTween::actionWithDuration(hold, "opacity", 255, kHoldOpacity),
                                                 CCActionTween::actionWithDuration(kFadeSeconds, "opacity",
                                                                                   kHoldOpacity, 0))),
        this, false);
    return true;
}

CCCircleAlert* CCCircleAlert::placeAlert(CCNode* parent, float startR, float endR, float duration, CGPoint position,
                                         ccColor3B color, int z) {
    // A null parent yields no ring.
    if (!parent) return nullptr;
    CCCircleAlert* alert = circleWaveWithStartR(startR, endR, duration);
    if (!alert) return nullptr;
    alert->setColor(color);
    alert->setPosition(position);
    parent->addChild(alert, z);
    auto* remove = CCSendMessages::actionWithTarget<CCNode>(alert);
    remove->addMessage().call(&CCNode::removeFromParentAndCleanup, true);
    // Not on the ring: its own animation may still be settling when the removal comes.
    CCActionManager::sharedManager()->addAction(
        CCSequence::actionOne(CCDelayTime::actionWithDuration(duration), remove), parent, false);
    return alert;
}

void CCCircleAlert::draw() {
    // Additive blending applies only while the ring draws; the blend pair is restored afterwards.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glLineWidth(kLineWidth);
    // Clamped before the cast so an out-of-range float cannot wrap; for example, 260 draws as 255.
    glColor4ub(color_.r, color_.g, color_.b, static_cast<uint8_t>(std::clamp(opacity_, 0.0f, 255.0f)));
    // Centred on the node's origin, with no line drawn to the centre.
    ccDrawCircle(CGPointZero, radius_, 0, kSegments, false);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace glimward
