#pragma once
// A ring drawn as a 30-segment line circle, growing at a steady rate while it holds its opacity
// and then fades out over its last 0.3 s.
#include "CCCircleWave.h"

namespace glimward {

class CCCircleAlert : public CCCircleWave {
public:
    static constexpr float kFadeSeconds = 0.3f;

    // Autoreleased; animating from creation.
    static CCCircleAlert* circleWaveWithStartR(float startR, float endR, float duration);
    bool initWaveWithStartR(float startR, float endR, float duration);
    // A coloured alert at `position` in `parent` at z, taken out of it once it has grown.
    static CCCircleAlert* placeAlert(CCNode* parent, float startR, float endR, float duration, CGPoint position,
                                     ccColor3B color, int z);
    void draw() override;
};

}  // namespace glimward
