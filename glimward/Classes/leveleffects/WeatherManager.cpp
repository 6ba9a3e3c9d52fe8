/*
 * Keeps one weather effect per kind code, loaded on demand and keyed by the code's decimal text,
 * and drives a lightning storm. loadWeather must come before activateWeather or deactivateWeather,
 * which do nothing for kinds not loaded. updateWeather updates each shown effect and hides it once
 * its particles are gone. The storm is a self-rescheduling chain: each triggerLightning flashes
 * and queues the next call after a random delay, until the storm flag is cleared.
 */
#include "WeatherManager.h"

#include <GLES/gl.h>

#include <cstdio>

#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "director/CCDirector.h"
#include "nodes/CCLayer.h"
#include "CCSendMessages.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "Lightning.h"
#include "PlayWorld.h"
#include "WeatherEffect.h"

namespace glimward {

namespace {

// The bolt goes beneath the world's content and the flash above it; both are removed after
// kFlashSeconds.
constexpr int kBoltZ = -9;
constexpr int kFlashZ = 997;
constexpr uint8_t kFlashAlpha = 150;
constexpr float kFlashSeconds = 0.5f;

// For example, 4 gives "4"; 16 bytes hold the text of any int.
std::string weatherKey(int code) {
    char key[16];
    std::snprintf(key, sizeof key, "%i", code);
    return key;
}

}  // namespace

WeatherManager* WeatherManager::node() {
    auto* manager = new WeatherManager();
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

WeatherManager::~WeatherManager() {
    // Each entry holds the retain taken in loadWeather.
    for (auto& entry : weatherContainer_) entry.second->release();
}

bool WeatherManager::init() {
    if (!CCNode::init()) return false;
    lightningStormActive_ = false;
    lightningDelay_ = lightningDelayVar_ = 0;
    return true;
}

int WeatherManager::stringToWeather(const std::string& name) {
    static const struct {
        const char* name;
        int code;
    } kNames[] = {{"snow", kWeatherSnow},
                  {"windySnow", kWeatherWindySnow},
                  {"gentleSnow", kWeatherGentleSnow},
                  {"rain", kWeatherRain},
                  {"emberRain", kWeatherEmberRain}};
    for (const auto& row : kNames)
        if (name == row.name) return row.code;
    // Matching is exact and case-sensitive; an unknown name gives kWeatherNone, which loadWeather
    // ignores.
    return kWeatherNone;
}

WeatherEffect* WeatherManager::weather(int code) const {
    auto found = weatherContainer_.find(weatherKey(code));
    return found == weatherContainer_.end() ? nullptr : found->second;
}

void WeatherManager::loadWeather(int code) {
    // Repeat loads are ignored, so each kind has at most one effect.
    if (code == kWeatherNone || weather(code)) return;
    WeatherEffect* effect = WeatherEffect::weatherEffectWithType(code);
    if (!effect) return;
    // The factory's result is autoreleased; this retain keeps it alive in the container.
    effect->retain();
    weatherContainer_[weatherKey(code)] = effect;
}

void WeatherManager::activateWeather(int code, bool fade) {
    WeatherEffect* effect = weather(code);
    if (!effect || effect->isActive()) return;
    effect->activateSystem();
    // Without fade, the weather is fast-forwarded so it shows up already developed.
    if (!fade) effect->quickUpdateSystem();
}

void WeatherManager::deactivateWeather(int code, bool fade) {
    WeatherEffect* effect = weather(code);
    if (!effect || !effect->isActive()) return;
    effect->deactivateSystem();
    // Without fade, it is hidden at once; with fade, it stays shown until updateWeather finds it
    // no longer alive.
    if (!fade) effect->hideSystem();
}

void WeatherManager::updateWeather() {
    for (auto& entry : weatherContainer_) {
        WeatherEffect* effect = entry.second;
        // Hidden effects are skipped, since visibility is the shown state.
        if (!effect->visible()) continue;
        effect->updateSystem();
        if (!effect->isAlive()) effect->hideSystem();
    }
}

// ---- lightning ----

void WeatherManager::activateLightningStormWithDelay(float delay, float delayVar) {
    lightningDelay_ = delay;
    lightningDelayVar_ = delayVar;
    // New delays apply from the next scheduled trigger; returning here keeps a second start from
    // beginning a second chain.
    if (lightningStormActive_) return;
    lightningStormActive_ = true;
    triggerLightning();
}

// The pending trigger still fires once, but it returns at its first check and ends the chain.
void WeatherManager::stopLightningStorm() { lightningStormActive_ = false; }

void WeatherManager::triggerLightning() {
    if (!lightningStormActive_) return;
    lightningFlash();
    auto* next = CCSendMessages::actionWithTarget(this);
    // The next trigger waits a random time from lightningDelay_ to lightningDelay_ +
    // lightningDelayVar_, for example 2 to 5 s for a delay of 2 and a variance of 3.
    next->addMessage().call(&WeatherManager::triggerLightning);
    // Through the manager directly: the storm's rhythm ignores the time warp.
    CCActionManager::sharedManager()->addAction(
        CCSequence::actionOne(
            CCDelayTime::actionWithDuration(randomFloatBetween(lightningDelay_, lightningDelay_ + lightningDelayVar_)),
            next),
        this, false);
}

void WeatherManager::lightningFlash() {
    PlayWorld* layer = GameManager::sharedState()->playWorld();
    if (!layer) return;
    const CGSize window = CCDirector::sharedDirector()->winSize();
    const float w = window.width, h = window.height;
    // The strike and bolt x are drawn separately, each from the middle half of the window.
    const float strikeX = randomFloatBetween(w / 4, 3 * w / 4);
    const float boltX = randomFloatBetween(w / 4, 3 * w / 4);
    Lightning* bolt = Lightning::lightningWithStrikePoint(CGPointMake(strikeX, -h));
    bolt->setPosition(CGPointMake(boltX, h));
    layer->worldNode()->addChild(bolt, kBoltZ);

    CCLayerColor* flash = CCLayerColor::layerWithColor(ccColor4B{255, 255, 255, kFlashAlpha});
    // Additive blending: the white layer brightens whatever lies under it.
    flash->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    layer->worldNode()->addChild(flash, kFlashZ);
    // The flash waits 0.09 to 0.13 s, then blinks once over 0.16 to 0.20 s, so it is done by about
    // 0.33 s, before the 0.5 s removal.
    const float delay = 0.08f + randomFloatBetween(0.01f, 0.05f);
    const float blink = 0.15f + randomFloatBetween(0.01f, 0.05f);
    flash->runAction(
        CCSequence::actionOne(CCDelayTime::actionWithDuration(delay), CCBlink::actionWithDuration(blink, 1)));

    auto* removeBolt = CCSendMessages::actionWithTarget<CCNode>(bolt);
    removeBolt->addMessage().call(&CCNode::removeFromParentAndCleanup, true);
    auto* removeFlash = CCSendMessages::actionWithTarget<CCNode>(flash);
    removeFlash->addMessage().call(&CCNode::removeFromParentAndCleanup, true);
    // Both nodes are removed through the shared manager with this as the target, after
    // kFlashSeconds.
    CCActionManager::sharedManager()->addAction(
        CCSequence::actions(CCDelayTime::actionWithDuration(kFlashSeconds), removeBolt, removeFlash), this, false);
}

}  // namespace glimward
