/*
 * CCAnimate shows an animation's frames on a sprite target, picking the frame from the elapsed
 * fraction t. It retains its animation and, when restoring is on, the frame the sprite showed at
 * start; the destructor releases both. stop puts the saved frame back before the base stop runs.
 * Copies share the same animation object, while reverse builds a new animation from copied frames
 * in reverse order.
 */
#include "actions/CCAnimate.h"

#include <algorithm>

#include "sprites/CCAnimation.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

CCAnimate* CCAnimate::actionWithAnimation(CCAnimation* animation) {
    CCAnimate* action = new CCAnimate();
    return ccAutoreleased(action, action->initWithAnimation(animation));
}

CCAnimate* CCAnimate::actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    CCAnimate* action = new CCAnimate();
    return ccAutoreleased(action, action->initWithAnimation(animation, restoreOriginalFrame));
}

CCAnimate* CCAnimate::actionWithDuration(float duration, CCAnimation* animation, bool restoreOriginalFrame) {
    CCAnimate* action = new CCAnimate();
    return ccAutoreleased(action, action->initWithDuration(duration, animation, restoreOriginalFrame));
}

CCAnimate::~CCAnimate() {
    if (animation_) animation_->release();
    if (origFrame_) origFrame_->release();
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) { return initWithAnimation(animation, true); }

bool CCAnimate::initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    NSAssert(animation != nullptr, "Animate: argument Animation must be non-nil");
    // The duration is frame count times delay, so 8 frames at 0.1 s give 0.8 s.
    return initWithDuration(animation->frames()->count() * animation->delay(), animation, restoreOriginalFrame);
}

bool CCAnimate::initWithDuration(float duration, CCAnimation* animation, bool restoreOriginalFrame) {
    NSAssert(animation != nullptr, "Animate: argument Animation must be non-nil");
    if (!CCActionInterval::initWithDuration(duration)) return false;
    restoreOriginalFrame_ = restoreOriginalFrame;
    // setAnimation retains the new animation before releasing the old one, so passing the current
    // animation again keeps it alive.
    setAnimation(animation);
    // Any frame saved by an earlier start is dropped when the action is re-initialised.
    if (origFrame_) origFrame_->release();
    origFrame_ = nullptr;
    return true;
}

void CCAnimate::setAnimation(CCAnimation* animation) {
    if (animation) animation->retain();
    if (animation_) animation_->release();
    animation_ = animation;
}

CCAnimate* CCAnimate::copy() const {
    CCAnimate* action = new CCAnimate();
    return ccInitialised(action, action->initWithDuration(duration_, animation_, restoreOriginalFrame_));
}

void CCAnimate::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // Releasing here means a restarted action saves the frame that is shown at the new start.
    if (origFrame_) origFrame_->release();
    origFrame_ = nullptr;
    if (restoreOriginalFrame_) {
        // The target must be a sprite. The frame is retained so it stays valid after update
        // switches the sprite to other frames.
        origFrame_ = static_cast<CCSprite*>(target)->displayedFrame();
        origFrame_->retain();
    }
}

void CCAnimate::stop() {
    // The saved frame is restored only when restoring is on, a target is set and a frame was saved
    // at start.
    if (restoreOriginalFrame_ && target_ && origFrame_) static_cast<CCSprite*>(target_)->setDisplayFrame(origFrame_);
    CCActionInterval::stop();
}

void CCAnimate::update(float t) {
    CCArray* frames = animation_->frames();
    uint32_t count = frames->count();
    if (count == 0) return;
    float position = t * count;
    // Negative or not-a-number times (from an ease or a negative warp) show the first frame.
    uint32_t index = position > 0 ? static_cast<uint32_t>(std::min(position, static_cast<float>(count))) : 0;
    // With 4 frames, t = 0.6 gives position 2.4 and frame 2, while t = 1 gives 4, which is clamped
    // to frame 3, so the last frame shows at the end.
    if (index >= count) index = count - 1;
    CCSprite* sprite = static_cast<CCSprite*>(target_);
    CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(frames->objectAtIndex(index));
    // setDisplayFrame is skipped when the frame is already showing, so most updates change
    // nothing.
    if (!sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame);
}

CCAnimate* CCAnimate::reverse() const {
    CCArray* frames = animation_->frames();
    CCArray* reversed = CCArray::arrayWithCapacity(frames->count());
    // The count runs down from the last index, and i-- > 0 stops at 0 without unsigned wrap; an
    // empty animation gives an empty array.
    for (uint32_t i = frames->count(); i-- > 0;) {
        CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(frames->objectAtIndex(i))->copy();
        reversed->addObject(copy);
        // This release balances the ownership that copy returned.
        copy->release();
    }
    CCAnimation* animation = CCAnimation::animationWithFrames(reversed, animation_->delay());
    // The reversed action keeps the same duration and restore flag, and the new animation keeps
    // the original delay.
    return actionWithDuration(duration_, animation, restoreOriginalFrame_);
}

}  // namespace glimward
