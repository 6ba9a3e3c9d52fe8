#pragma once
// Plays an animation on a sprite: each frame for an equal share of the duration; optionally
// shows the sprite's earlier frame again when the action is stopped (not when it is removed).
#include "actions/CCActionInterval.h"

namespace glimward {

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    // Restores the original frame.
    static CCAnimate* actionWithAnimation(CCAnimation* animation);
    // Duration = frame count x delay.
    static CCAnimate* actionWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    static CCAnimate* actionWithDuration(float duration, CCAnimation* animation, bool restoreOriginalFrame);
    ~CCAnimate() override;
    bool initWithAnimation(CCAnimation* animation);
    bool initWithAnimation(CCAnimation* animation, bool restoreOriginalFrame);
    bool initWithDuration(float duration, CCAnimation* animation, bool restoreOriginalFrame);
    // Shares the animation.
    CCAnimate* copy() const override;
    // The target must be a sprite.
    void startWithTarget(NSObject* target) override;
    void stop() override;
    // An animation without frames shows nothing new.
    void update(float t) override;
    // Copies of the frames, last first.
    CCAnimate* reverse() const override;

    CCAnimation* animation() const { return animation_; }
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setAnimation(CCAnimation* animation);

private:
    CCAnimation* animation_ = nullptr;
    CCSpriteFrame* origFrame_ = nullptr;
    bool restoreOriginalFrame_ = true;
};

}  // namespace glimward
