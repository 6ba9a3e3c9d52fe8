/*
 * An outer ring sprite holds a radial progress timer as a child drawn behind it at the centre. A
 * countdown tweens the "percentage" key from 100 to 0, which reaches setPercentage through
 * setValueForKey, and then runs the done action. setPercentage recolours the ring only when the
 * whole percent changes, and at 0 shows a full grey ring. Opacity changes are passed on to the
 * inner sprite.
 */
#include "MVTimerObject.h"

#include <GLES/gl.h>

#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionTween.h"
#include "nodes/CCProgressTimer.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

MVTimerObject* MVTimerObject::createTimerObject() {
    auto* timer = new MVTimerObject();
    if (timer->initTimerObject()) {
        timer->autorelease();
        return timer;
    }
    platform::logLine("MVTimerObject: the timer ring pictures are missing");
    timer->release();
    return nullptr;
}

bool MVTimerObject::initTimerObject() {
    // A missing outer or inner picture fails init, and the creator logs it.
    if (!initWithFile("timer_outerCircle.png")) return false;
    progressTimer_ = CCProgressTimer::progressWithFile("timer_innerCircle.png");
    if (!progressTimer_) return false;
    progressTimer_->setType(kCCProgressTimerTypeRadialCCW);
    const CGSize size = contentSize();
    progressTimer_->setPosition(CGPointMake(size.width / 2, size.height / 2));
    progressTimer_->setPercentage(100);
    progressTimer_->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    addChild(progressTimer_, -1);
    return true;
}

void MVTimerObject::colourRing(uint8_t r, uint8_t g, uint8_t b) {
    progressTimer_->sprite()->setColor(ccc3(r, g, b));
    progressTimer_->updateColor();
}

void MVTimerObject::startCountdown(float duration, CCFiniteTimeAction* done) {
    colourRing(0, 255, 0);
    // Setting -1 forces the next setPercentage to recolour, whatever value it gets.
    lastPercentage_ = -1;
    // Any earlier countdown is removed along with its done call, so a restart cannot trigger the
    // old callback.
    CCActionManager::sharedManager()->removeAllActionsFromTarget(this);
    // Setting 100 makes percentage() return 100, which the tween then uses as its start value.
    setPercentage(100);
    // Through the manager directly: the countdown keeps the action defaults, free of the time warp.
    CCAction* countdown =
        CCSequence::actionOne(CCActionTween::actionWithDuration(duration, "percentage", percentage(), 0), done);
    countdown->setTag(0);
    CCActionManager::sharedManager()->addAction(countdown, this, false);
}

void MVTimerObject::setPercentage(float percentage) {
    progressTimer_->setPercentage(percentage);
    const int whole = static_cast<int>(percentage);
    if (whole == lastPercentage_) return;
    lastPercentage_ = whole;
    // Red rises as green falls. At 75, red is 255 − 191.25, giving 63, and green is 191; at 100
    // the ring is pure green.
    colourRing(static_cast<uint8_t>(static_cast<int>(255 - percentage * 2.55f)),
               static_cast<uint8_t>(static_cast<int>(percentage * 2.55f)), 0);
    // Any value in [0, 1) truncates to 0 and shows a full grey ring, after which percentage()
    // reads 100.
    if (whole != 0) return;
    progressTimer_->setPercentage(100);
    colourRing(100, 100, 100);
}

float MVTimerObject::percentage() const { return progressTimer_->percentage(); }

bool MVTimerObject::setValueForKey(const std::string& key, float value) {
    if (key != "percentage") return CCSprite::setValueForKey(key, value);
    setPercentage(value);
    return true;
}

void MVTimerObject::setOpacity(uint8_t opacity) {
    CCSprite::setOpacity(opacity);
    // Until the inner timer exists, only the outer ring's opacity changes.
    if (progressTimer_) {
        progressTimer_->sprite()->setOpacity(opacity);
        progressTimer_->updateColor();
    }
}

}  // namespace glimward
