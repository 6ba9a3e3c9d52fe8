/*
 * Runs windy snow as a single emitter on a vertical line just past the right edge of the view,
 * moved with the camera on each update.
 */
#include "WeatherEffectSide.h"

#include "CCParticleSystemQuadExtra.h"

namespace glimward {

namespace {

constexpr float kQuickSeconds = 4.0f;

}  // namespace

WeatherEffectSide::~WeatherEffectSide() { releaseSystem(&particle_); }

void WeatherEffectSide::setupSystem() { particle_ = makeSystem(mainSystem_); }

void WeatherEffectSide::updateSystem() {
    if (!particle_) return;
    const View v = view();
    // With c = 240 and b = 340, the line sits at camera.x + 490 and spans y from about camera.y -
    // 57 to camera.y + 397.
    particle_->setPosition(CGPointMake(v.camera.x + 2 * v.c + 10, v.camera.y + v.b / 2));
    particle_->setPosVar(CGPointMake(0, v.b / 1.5f));
}

void WeatherEffectSide::quickUpdateSystem() {
    if (!particle_) return;
    const View v = view();
    // For the fast-forward, the emitter sits at camera.x + 2c, higher and with a narrower spread,
    // and a single 4 s step develops it; the next updateSystem moves it back.
    particle_->setPosition(CGPointMake(v.camera.x + 2 * v.c, v.camera.y + v.b));
    particle_->setPosVar(CGPointMake(0, v.b / 2));
    particle_->update(kQuickSeconds);
}

void WeatherEffectSide::activateSystem() {
    setVisible(true);
    isActive_ = true;
    showSystem(particle_, true);
    if (particle_) particle_->resetSystem();
}

void WeatherEffectSide::deactivateSystem() {
    isActive_ = false;
    if (particle_) particle_->stopSystem();
}

void WeatherEffectSide::hideSystem() {
    setVisible(false);
    showSystem(particle_, false);
}

bool WeatherEffectSide::isAlive() const {
    return particle_ && (particle_->active() || particle_->particleCount() > 0);
}

}  // namespace glimward
