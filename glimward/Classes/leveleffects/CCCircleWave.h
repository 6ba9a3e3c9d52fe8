#pragma once
// An expanding ring that marks a blast: radius and opacity tween from the start radius and 255 to
// the end radius and 0, eased out, from creation on. It draws nothing itself (CCCircleAlert does).
#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCCircleWave : public CCNode {
public:
    // Autoreleased; the animation runs through the shared action manager, free of the time warp.
    static CCCircleWave* circleWaveWithStartR(float startR, float endR, float duration);
    bool initWaveWithStartR(float startR, float endR, float duration);

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    ccColor3B color() const { return color_; }
    void setColor(ccColor3B color) { color_ = color; }
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    // "radius" and "opacity" for the tweens.
    bool setValueForKey(const std::string& key, float value) override;

protected:
    // The fields every ring starts with.
    bool initRing(float startR);

    float radius_ = 0;
    float opacity_ = 255;
    ccColor3B color_{255, 255, 255};
    float width_ = 0;
};

}  // namespace glimward
