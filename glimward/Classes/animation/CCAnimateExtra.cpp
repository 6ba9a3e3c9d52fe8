/*
 * An animate action that can start at a frame offset and wrap round when looped. When not looped,
 * it runs a copy of a stored action once the offset pushes past the last frame. Frames go to a
 * target implementing CCAnimateExtraTarget, or else to a sprite.
 */
#include "CCAnimateExtra.h"

#include <algorithm>

#include "sprites/CCAnimation.h"
#include "base/CCArray.h"
#include "nodes/CCNode.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "base/ccCreate.h"

namespace glimward {

CCAnimateExtra* CCAnimateExtra::actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame) {
    auto* action = new CCAnimateExtra();
    return ccAutoreleased(action, action->initWithAnimation(animation, restoreOriginalFrame));
}

CCAnimateExtra::~CCAnimateExtra() {
    if (functionToCall_) functionToCall_->release();
}

// The copy keeps the offset, loop flag, skip flag and call; setFunctionToCall retains the call
// again.
CCAnimateExtra* CCAnimateExtra::copy() const {
    auto* action = new CCAnimateExtra();
    action->initWithDuration(duration_, animation(), restoreOriginalFrame());
    action->frameOffset_ = frameOffset_;
    action->isLooped_ = isLooped_;
    action->skipCall_ = skipCall_;
    action->setFunctionToCall(functionToCall_);
    return action;
}

void CCAnimateExtra::setFunctionToCall(CCFiniteTimeAction* action) {
    if (action) action->retain();
    if (functionToCall_) functionToCall_->release();
    functionToCall_ = action;
}

void CCAnimateExtra::update(float t) {
    CCArray* frames = animation()->frames();
    const uint32_t count = frames->count();
    if (count == 0) return;
    const float position = t * static_cast<float>(count);
    // The index is the offset plus t times the frame count, truncated. For example, 8 frames,
    // offset 3 and t 0.7 give 3 + 5 = 8.
    uint32_t index = static_cast<uint32_t>(frameOffset_) + (position > 0 ? static_cast<uint32_t>(position) : 0);
    // Only a non-zero offset takes this branch: looped, 8 wraps to 0; otherwise the frame is left
    // unchanged.
    if (index >= count && frameOffset_ != 0) {
        if (isLooped_) {
            index -= count;
        } else {
            // A copy, so the call can run again at the next step while the last one still runs.
            if (!skipCall_ && functionToCall_) targetNode()->runAction(ccAutoreleasedCopy(functionToCall_));
            return;
        }
    }
    // With offset 0, t of 1 gives index count, which is clamped to the last frame.
    index = std::min(index, count - 1);
    NSObject* frame = frames->objectAtIndex(index);
    bool shown;
    if (auto* custom = dynamic_cast<CCAnimateExtraTarget*>(target_)) {
        shown = custom->showAnimationFrame(frame);
    } else {
        auto* sprite = static_cast<CCSprite*>(target_);
        auto* spriteFrame = static_cast<CCSpriteFrame*>(frame);
        // A sprite frame counts as shown only when it differs from the one displayed, so
        // currentFrame_ changes only on a real change.
        shown = !sprite->isFrameDisplayed(spriteFrame);
        if (shown) sprite->setDisplayFrame(spriteFrame);
    }
    if (shown) currentFrame_ = static_cast<int32_t>(index);
}

}  // namespace glimward
