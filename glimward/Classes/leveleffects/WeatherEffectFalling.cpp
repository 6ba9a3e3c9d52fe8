/*
 * Runs falling weather as one main emitter over the view plus four filler emitters to its left,
 * right, top and bottom. updateSystem moves all five with the camera each frame. While the effect
 * is active, only the fillers on the sides the camera heads towards emit. quickUpdateSystem
 * fast-forwards the main emitter only. Activation shows all five and restarts the main one;
 * deactivation stops all five without hiding them.
 */
#include "WeatherEffectFalling.h"

#include "CCParticleSystemQuadExtra.h"

namespace glimward {

namespace {

// Twenty steps of 0.1 s: two seconds of fall simulated at once.
constexpr int kQuickSteps = 20;
constexpr float kQuickStepSeconds = 0.1f;

}  // namespace

WeatherEffectFalling::~WeatherEffectFalling() {
    for (CCParticleSystemQuadExtra** system : {&particle_, &particle1_, &particle2_, &particle3_, &particle4_})
        releaseSystem(system);
}

void WeatherEffectFalling::setupSystem() {
    particle_ = makeSystem(mainSystem_);
    for (CCParticleSystemQuadExtra** filler : {&particle1_, &particle2_, &particle3_, &particle4_})
        *filler = makeSystem(secondSystem_);
}

void WeatherEffectFalling::placeMain(const View& v) {
    if (!particle_) return;
    // The emitter spans the view's width, x from camera.x to camera.x + 2c, at b above the camera.
    particle_->setPosition(CGPointMake(v.camera.x + v.c, v.camera.y + v.b));
    particle_->setPosVar(CGPointMake(v.c, 0));
}

void WeatherEffectFalling::updateSystem() {
    const View v = view();
    placeMain(v);
    const CGPoint main = CGPointMake(v.camera.x + v.c, v.camera.y + v.b);
    struct Filler {
        CCParticleSystemQuadExtra* system;
        CGPoint at, variance;
    };
    // With c = 240 and b = 340: the left filler covers x from camera.x - 120 to camera.x and y
    // from camera.y to camera.y + 340; the right one covers x from camera.x + 480 to + 600; the
    // top one covers y from camera.y + 340 to + 425; the bottom one covers y from camera.y - 85 to
    // camera.y.
    const Filler fillers[] = {
        {particle1_, {main.x - 1.25f * v.c, main.y - v.b / 2}, {v.c / 4, v.b / 2}},
        {particle2_, {main.x + 1.25f * v.c, main.y - v.b / 2}, {v.c / 4, v.b / 2}},
        {particle3_, {main.x, main.y + v.b / 8}, {v.c, v.b / 8}},
        {particle4_, {main.x, main.y - 1.125f * v.b}, {v.c, v.b / 8}},
    };
    for (const Filler& f : fillers) {
        if (!f.system) continue;
        f.system->setPosition(f.at);
        f.system->setPosVar(f.variance);
    }
    // Inactive fillers stay stopped; only their places are kept up to date.
    if (!isActive_) return;
    // Fill in on the side the camera moves towards; a still camera counts as moving left and down.
    const bool right = v.camera.x > v.lastCamera.x;
    stop(right ? particle1_ : particle2_);
    resume(right ? particle2_ : particle1_);
    const bool up = v.camera.y > v.lastCamera.y;
    stop(up ? particle4_ : particle3_);
    resume(up ? particle3_ : particle4_);
}

void WeatherEffectFalling::quickUpdateSystem() {
    placeMain(view());
    if (!particle_) return;
    for (int i = 0; i < kQuickSteps; ++i) particle_->update(kQuickStepSeconds);
}

void WeatherEffectFalling::activateSystem() {
    isActive_ = true;
    setVisible(true);
    for (CCParticleSystemQuadExtra* system : {particle_, particle1_, particle2_, particle3_, particle4_})
        showSystem(system, true);
    // Only the main emitter restarts here; the fillers start at the next updateSystem.
    if (particle_) particle_->resetSystem();
}

void WeatherEffectFalling::deactivateSystem() {
    isActive_ = false;
    // Stopped but still visible, so particles already emitted fall out; updateWeather hides the
    // effect once isAlive turns false.
    for (CCParticleSystemQuadExtra* system : {particle_, particle1_, particle2_, particle3_, particle4_}) stop(system);
}

void WeatherEffectFalling::hideSystem() {
    setVisible(false);
    for (CCParticleSystemQuadExtra* system : {particle_, particle1_, particle2_, particle3_, particle4_})
        showSystem(system, false);
}

bool WeatherEffectFalling::isAlive() const {
    // Alive while emitting or while any particle remains; a missing main file counts as dead.
    return particle_ && (particle_->active() || particle_->particleCount() > 0);
}

void WeatherEffectFalling::resume(CCParticleSystemQuadExtra* system) {
    if (system) system->resumeSystem();
}

void WeatherEffectFalling::stop(CCParticleSystemQuadExtra* system) {
    if (system) system->stopSystem();
}

}  // namespace glimward
