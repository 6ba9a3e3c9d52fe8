/*
 * Builds weather effects from a table that maps each kind code to its main and filler particle
 * files and to the subclass that runs them. It also holds the helpers the subclasses share.
 * weatherEffectWithType finds the row and constructs the subclass. initWeatherWithType then fills
 * in the screen measures and file names before the subclass creates its systems, and leaves the
 * effect stopped and hidden. view gives each update the camera and the emitter spans, while
 * makeSystem, showSystem and releaseSystem create, toggle and drop the retained particle systems.
 */
#include "WeatherEffect.h"

#include "director/CCDirector.h"
#include "CCParticleSystemQuadExtra.h"
#include "GameManager.h"
#include "PlayWorld.h"
#include "WeatherEffectFallingRain.h"
#include "WeatherEffectSide.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Kinds without a row, kWeatherNone among them, get no effect. An empty filler name goes with an
// effect class that loads no filler.
struct WeatherRow {
    int type;
    const char* main;
    const char* filler;
    WeatherEffect* (*make)();
};

template <class T>
WeatherEffect* makeEffect() {
    return new T();
}

const WeatherRow kWeatherTable[] = {
    {kWeatherSnow, "weatherSnow.plist", "weatherSnowFiller.plist", makeEffect<WeatherEffectFalling>},
    {kWeatherWindySnow, "windySnow.plist", "", makeEffect<WeatherEffectSide>},
    {kWeatherGentleSnow, "gentleSnow.plist", "gentleSnowFiller.plist", makeEffect<WeatherEffectFalling>},
    {kWeatherRain, "weatherRain.plist", "weatherRainFiller.plist", makeEffect<WeatherEffectFallingRain>},
    {kWeatherEmberRain, "weatherEmberRain.plist", "weatherEmberRainFiller.plist", makeEffect<WeatherEffectFalling>},
};

// Linear search by code, so row order need not follow the enum; null for any code not listed, 0
// included.
const WeatherRow* rowFor(int type) {
    for (const WeatherRow& row : kWeatherTable)
        if (row.type == type) return &row;
    return nullptr;
}

}  // namespace

WeatherEffect* WeatherEffect::weatherEffectWithType(int type) {
    const WeatherRow* row = rowFor(type);
    if (!row) return nullptr;
    WeatherEffect* effect = row->make();
    // Init runs after construction so that the virtual setupSystem reaches the subclass; on
    // failure the object from new is released once and the caller gets null.
    if (!effect->initWeatherWithType(type)) {
        effect->release();
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool WeatherEffect::initWeatherWithType(int type) {
    if (!CCNode::init()) return false;
    const CGSize window = CCDirector::sharedDirector()->winSize();
    screenWidth = window.width;
    screenHeight = window.height;
    screenWidthHalf = window.width / 2;
    screenHeightHalf = window.height / 2;
    weatherType_ = type;
    setupWeatherNames();
    // Systems are made only after the names are set, then stopped and hidden, so a new effect
    // stays idle until it is activated.
    setupSystem();
    deactivateSystem();
    hideSystem();
    return true;
}

void WeatherEffect::setupWeatherNames() {
    const WeatherRow* row = rowFor(weatherType_);
    mainSystem_ = row ? row->main : "";
    secondSystem_ = row ? row->filler : "";
}

WeatherEffect::View WeatherEffect::view() const {
    View v;
    const PlayWorld* layer = GameManager::sharedState()->playWorld();
    const float zoom = layer ? layer->zoomValue() : 0;
    if (layer) {
        v.camera = layer->cameraPos();
        v.lastCamera = layer->lastCameraPos();
    }
    // With a 480 by 320 window and no zoom, c = 240 and b = 340: half the width to each side of
    // the centre, and 20 above the top edge.
    v.c = screenWidthHalf + zoom * 0.9f;
    v.b = screenHeight + 20 + zoom * 1.8f;
    return v;
}

CCParticleSystemQuadExtra* WeatherEffect::makeSystem(const std::string& file) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return nullptr;
    // The effect's own hold on the system, balanced by releaseSystem in the subclass destructors.
    system->retain();
    if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->addParticleSystem(system, "P1");
    // Stopped so that nothing emits until the effect is activated.
    system->stopSystem();
    system->setPositionType(kCCPositionTypeRelative);
    return system;
}

void WeatherEffect::showSystem(CCParticleSystemQuadExtra* system, bool shown) {
    if (system) system->setVisible(shown);
}

void WeatherEffect::releaseSystem(CCParticleSystemQuadExtra** system) {
    // Nulls the field, so a repeated call stops at this check.
    if (!*system) return;
    (*system)->release();
    *system = nullptr;
}

}  // namespace glimward
