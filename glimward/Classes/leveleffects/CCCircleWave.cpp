/*
 * Builds a ring node whose radius and opacity are driven by two eased tweens run side by side. The
 * tweens write their values back by key name through setValueForKey. initRing sets the starting
 * fields and is kept separate so a subclass can set up the same ring without starting these
 * tweens.
 */
#include "CCCircleWave.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionTween.h"

namespace glimward {

namespace {

constexpr float kEaseRate = 2.0f;

}  // namespace

CCCircleWave* CCCircleWave::circleWaveWithStartR(float startR, float endR, float duration) {
    auto* wave = new CCCircleWave();
    // On failure, release balances the new, and the caller gets null instead of a half-built node.
    if (!wave->initWaveWithStartR(startR, endR, duration)) {
        wave->release();
        return nullptr;
    }
    wave->autorelease();
    return wave;
}

bool CCCircleWave::initRing(float startR) {
    if (!CCNode::init()) return false;
    radius_ = startR;
    opacity_ = 255;
    color_ = ccColor3B{255, 255, 255};
    return true;
}

bool CCCircleWave::initWaveWithStartR(float startR, float endR, float duration) {
    if (!initRing(startR)) return false;
    // The Spawn runs the radius tween and the opacity tween in parallel over the same duration. It
    // is registered directly on the shared manager with this node as target, not through
    // runAction.
    CCActionManager::sharedManager()->addAction(
        CCSpawn::actionOne(
            CCEaseOut::actionWithAction(CCActionTween::actionWithDuration(duration, "radius", startR, endR), kEaseRate),
            CCEaseOut::actionWithAction(CCActionTween::actionWithDuration(duration, "opacity", 255, 0), kEaseRate)),
        this, false);
    return true;
}

// Returns true only for the two keys handled here. Opacity is stored as a float, so the tween's
// in-between values are kept exactly.
bool CCCircleWave::setValueForKey(const std::string& key, float value) {
    if (key == "radius") {
        radius_ = value;
        return true;
    }
    if (key == "opacity") {
        opacity_ = value;
        return true;
    }
    return CCNode::setValueForKey(key, value);
}

}  // namespace glimward
