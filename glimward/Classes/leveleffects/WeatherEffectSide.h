#pragma once
// Weather blown in from the right edge of the view (windy snow): one emitter on a vertical line.
#include "WeatherEffect.h"

namespace glimward {

class WeatherEffectSide : public WeatherEffect {
public:
    ~WeatherEffectSide() override;

    void setupSystem() override;
    void updateSystem() override;
    void quickUpdateSystem() override;
    void activateSystem() override;
    void deactivateSystem() override;
    void hideSystem() override;
    bool isAlive() const override;

    CCParticleSystemQuadExtra* particle() const { return particle_; }

private:
    CCParticleSystemQuadExtra* particle_ = nullptr;  // retained; a child of the "P1" batch
};

}  // namespace glimward
