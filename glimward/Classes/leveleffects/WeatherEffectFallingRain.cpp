/*
 * Adds ground splashes to falling rain. setupSystem builds a pool of up to kSplashCount splash
 * systems. Each updateSystem takes the first splash with no particles left and restarts it at a
 * ground point from getRandomPosition, so at most one splash starts per frame. Showing and hiding
 * are extended to cover the pool.
 */
#include "WeatherEffectFallingRain.h"

#include <algorithm>

#include "CCParticleSystemQuadExtra.h"
#include "DummyObject.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "PlayWorld.h"

namespace glimward {

namespace {

// The probe steps down 50 units at a time, using a box 20 wide and 40 high.
constexpr float kProbeStep = 50;
constexpr float kProbeWidth = 20, kProbeHeight = 40;

}  // namespace

WeatherEffectFallingRain::~WeatherEffectFallingRain() {
    if (particleContainer_) particleContainer_->release();
}

void WeatherEffectFallingRain::setupSystem() {
    WeatherEffectFalling::setupSystem();
    particleContainer_ = new CCArray();
    particleContainer_->initWithCapacity(kSplashCount);
    for (int i = 0; i < kSplashCount; ++i) {
        CCParticleSystemQuadExtra* splash = makeSystem("raindropHit.plist");
        // A missing file ends the pool early, so it can hold fewer than kSplashCount systems.
        if (!splash) break;
        particleContainer_->addObject(splash);
        // The array's hold replaces the one makeSystem took.
        splash->release();
    }
}

void WeatherEffectFallingRain::updateSystem() {
    WeatherEffectFalling::updateSystem();
    CCParticleSystemQuadExtra* free = nullptr;
    for (uint32_t i = 0; i < particleContainer_->count() && !free; ++i) {
        auto* splash = static_cast<CCParticleSystemQuadExtra*>(particleContainer_->objectAtIndex(i));
        if (splash->particleCount() == 0) free = splash;
    }
    if (!free) return;
    const CGPoint at = getRandomPosition();
    // (0, 0) means no ground was found, and the free splash stays idle this frame.
    if (at.x == 0 && at.y == 0) return;
    free->setPosition(at);
    free->resetSystem();
}

CGPoint WeatherEffectFallingRain::getRandomPosition() const {
    PlayWorld* layer = GameManager::sharedState()->playWorld();
    const View v = view();
    const double r1 = randomUnitDraw();
    const double r2 = randomUnitDraw();
    // Both draws come before this check, so each call uses up two random values.
    if (!layer) return CGPointZero;
    // Depth runs from b/4 to b. For b = 340 and r1 = 0.5, depth = 212.5, and probes start at
    // camera.y + 162.5, step down by 50, and end at camera.y + 12.5. x falls anywhere from
    // camera.x to camera.x + 2c.
    const float depth = static_cast<float>(v.b / 4 + r1 * (3 * v.b / 4));
    const float x = static_cast<float>(v.camera.x + 2 * v.c * r2);
    const float top = v.camera.y + depth;
    for (float distance = kProbeStep; distance < depth; distance += kProbeStep) {
        if (!layer->willCollide(CGRectMake(x, top - distance, kProbeWidth, kProbeHeight), true)) continue;
        const DummyObject* probe = layer->collisionDummy();
        // The splash goes at the higher of the dummy's two recorded collision heights.
        return CGPointMake(x, std::max(probe->lastYCollision(), probe->lastBlockYCollision()));
    }
    return CGPointZero;
}

void WeatherEffectFallingRain::activateSystem() {
    WeatherEffectFalling::activateSystem();
    for (uint32_t i = 0; i < particleContainer_->count(); ++i)
        showSystem(static_cast<CCParticleSystemQuadExtra*>(particleContainer_->objectAtIndex(i)), true);
}

void WeatherEffectFallingRain::hideSystem() {
    WeatherEffectFalling::hideSystem();
    for (uint32_t i = 0; i < particleContainer_->count(); ++i)
        showSystem(static_cast<CCParticleSystemQuadExtra*>(particleContainer_->objectAtIndex(i)), false);
}

}  // namespace glimward
