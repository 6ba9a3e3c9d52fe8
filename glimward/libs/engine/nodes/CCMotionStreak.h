#pragma once
// A fading trail behind a moving node: every frame the streak lays its own world position into a
// ribbon child once it has moved further than the minimum segment length from the last point.
#include <string>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCRibbon;
class CCTexture2D;

class CCMotionStreak : public CCNode {
public:
    // Autoreleased; null when the image cannot be loaded. Fade in seconds; segment length and
    // width in points; texture length in pixels.
    static CCMotionStreak* streakWithFade(float fade, float minSegment, const std::string& image, float width,
                                          float length, ccColor4B color);
    bool initWithFade(float fade, float minSegment, const std::string& image, float width, float length,
                      ccColor4B color);

    // Scheduled every frame by initWithFade.
    void update(float dt) override;

    CCRibbon* ribbon() const { return ribbon_; }
    CCTexture2D* texture() const;
    void setTexture(CCTexture2D* texture);
    ccBlendFunc blendFunc() const;
    void setBlendFunc(ccBlendFunc blendFunc);

private:
    CCRibbon* ribbon_ = nullptr;  // a child
    float segThreshold_ = 0;
    float width_ = 0;
    CGPoint lastLocation_;  // world, points
};

}  // namespace glimward
