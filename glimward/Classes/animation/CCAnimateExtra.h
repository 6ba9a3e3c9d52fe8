#pragma once
// The animate action with a start-frame offset: an offset animation starts at frame frameOffset,
// and past its last frame either wraps to the first (isLooped) or runs functionToCall on its
// target at every later step (unless skipCall), keeping the last frame. Offset 0 is the plain
// animate step. Frames are sprite frames, or whatever a target that shows its frames itself
// (CCAnimateExtraTarget) puts in its animations.
#include <cstdint>

#include "actions/CCAnimate.h"

namespace glimward {

class CCFiniteTimeAction;

// A target that shows animation frames its own way (the multi-part sprite's frames name
// descriptions of CCAnimateFrameCache).
class CCAnimateExtraTarget {
public:
    virtual ~CCAnimateExtraTarget() = default;
    // Shows the frame; false when it was shown already.
    virtual bool showAnimationFrame(NSObject* frame) = 0;
};

class CCAnimateExtra : public CCAnimate {
public:
    // Autoreleased.
    static CCAnimateExtra* actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    ~CCAnimateExtra() override;
    CCAnimateExtra* copy() const override;
    void update(float t) override;

    int32_t frameOffset() const { return frameOffset_; }
    void setFrameOffset(int32_t offset) { frameOffset_ = offset; }
    bool isLooped() const { return isLooped_; }
    void setIsLooped(bool looped) { isLooped_ = looped; }
    bool skipCall() const { return skipCall_; }
    void setSkipCall(bool skip) { skipCall_ = skip; }
    CCFiniteTimeAction* functionToCall() const { return functionToCall_; }
    // Retained.
    void setFunctionToCall(CCFiniteTimeAction* action);
    int32_t currentFrame() const { return currentFrame_; }
    void setCurrentFrame(int32_t frame) { currentFrame_ = frame; }

private:
    int32_t frameOffset_ = 0;
    bool isLooped_ = false;
    bool skipCall_ = false;
    CCFiniteTimeAction* functionToCall_ = nullptr;
    int32_t currentFrame_ = 0;
};

}  // namespace glimward
