#pragma once
// Fading after-images: every interval a copy of the target sprite is dropped beside the position
// target (same position, parent, one z below, same flips) and fades from the start alpha to 0, then
// removes itself. The trail node itself is hidden; it ends after its duration, telling its
// delegate. Multi-part sprites (CCAnimatedSprite) leave no copies, but the trail still ends.
#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCSprite;
class GhostTrailEffect;

// Told when a trail ends (also when it is destroyed without having ended).
class GhostTrailDelegate {
public:
    virtual void ghostTrailFinished(GhostTrailEffect* trail) = 0;

protected:
    ~GhostTrailDelegate() = default;
};

class GhostTrailEffect : public CCNode {
public:
    // Autoreleased.
    static GhostTrailEffect* createTrailEffect();
    bool initTrailEffect();
    ~GhostTrailEffect() override;

    // One copy now, then one every interval; stops itself after the duration. Seconds throughout.
    void runWithTarget(CCSprite* target, float interval, float fadeTime, float duration);
    void trailSnapshot(float unused = 0);
    // Copies draw additively.
    void doBlendAdditive();
    // Tells the delegate, stops and leaves its parent; copies already dropped fade out on their own.
    void stopTrail();

    CCSprite* target() const { return target_; }
    void setTarget(CCSprite* target);
    CCNode* posTarget() const { return posTarget_; }
    void setPosTarget(CCNode* node);
    float startAlpha() const { return startAlpha_; }
    void setStartAlpha(float alpha) { startAlpha_ = alpha; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blend) { blendFunc_ = blend; }
    GhostTrailDelegate* delegate() const { return delegate_; }
    void setDelegate(GhostTrailDelegate* delegate) { delegate_ = delegate; }

private:
    void tellDelegate();

    // Both retained, so a trail outliving its player never copies a freed sprite.
    CCSprite* target_ = nullptr;
    CCNode* posTarget_ = nullptr;
    float interval_ = 0, fadeTime_ = 0;
    float startAlpha_ = 255;
    ccBlendFunc blendFunc_{};
    GhostTrailDelegate* delegate_ = nullptr;  // not retained
};

}  // namespace glimward
