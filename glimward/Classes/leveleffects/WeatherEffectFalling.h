#pragma once
// Weather that falls from above the view (snow, gentle snow, embers): the main emitter over the
// camera and four fillers around it, of which the two on the side the camera comes from emit.
#include "WeatherEffect.h"

namespace glimward {

class WeatherEffectFalling : public WeatherEffect {
public:
    ~WeatherEffectFalling() override;

    void setupSystem() override;
    void updateSystem() override;
    void quickUpdateSystem() override;
    void activateSystem() override;
    void deactivateSystem() override;
    void hideSystem() override;
    bool isAlive() const override;

    // Main, left, right, top and bottom filler; null when a file was missing.
    CCParticleSystemQuadExtra* particle() const { return particle_; }
    CCParticleSystemQuadExtra* particle1() const { return particle1_; }
    CCParticleSystemQuadExtra* particle2() const { return particle2_; }
    CCParticleSystemQuadExtra* particle3() const { return particle3_; }
    CCParticleSystemQuadExtra* particle4() const { return particle4_; }

protected:
    // The main emitter's place above the camera.
    void placeMain(const View& v);

private:
    static void resume(CCParticleSystemQuadExtra* system);
    static void stop(CCParticleSystemQuadExtra* system);

    // Retained; their parent is the level's "P1" batch.
    CCParticleSystemQuadExtra* particle_ = nullptr;
    CCParticleSystemQuadExtra* particle1_ = nullptr;
    CCParticleSystemQuadExtra* particle2_ = nullptr;
    CCParticleSystemQuadExtra* particle3_ = nullptr;
    CCParticleSystemQuadExtra* particle4_ = nullptr;
};

}  // namespace glimward
