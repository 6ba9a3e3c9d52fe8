#pragma once
// Falling rain that also splashes where it meets the ground: at most one of 30 splash systems
// starts per frame, at a point found by probing down from a random spot of the view.
#include "base/CCArray.h"
#include "WeatherEffectFalling.h"

namespace glimward {

class WeatherEffectFallingRain : public WeatherEffectFalling {
public:
    static constexpr int kSplashCount = 30;

    ~WeatherEffectFallingRain() override;

    void setupSystem() override;
    void updateSystem() override;
    void activateSystem() override;
    void hideSystem() override;

    // A point on the ground under a random spot of the view, or (0, 0) when the probe finds none.
    CGPoint getRandomPosition() const;
    CCArray* particleContainer() const { return particleContainer_; }

private:
    CCArray* particleContainer_ = nullptr;  // retained
};

}  // namespace glimward
