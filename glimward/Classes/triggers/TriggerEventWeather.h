#pragma once
// The weather and lightning events: they switch a loaded weather effect on or off, strike one flash,
// or start, retime and stop a lightning storm through the level's weather manager. Both repeat,
// except a single strike.
//
// They reach the weather manager through WeatherRequests: until the level's weather manager is
// connected there, each request is logged once and does nothing.
#include <functional>
#include <string>

#include "TriggerEvent.h"

namespace glimward {

struct WeatherRequests {
    std::function<int(const std::string& name)> stringToWeather;  // 0 for an unknown name
    std::function<void(int kind, bool fade)> activateWeather;
    std::function<void(int kind, bool fade)> deactivateWeather;
    std::function<void(float delay, float delayVar)> activateLightningStorm;
    std::function<void()> stopLightningStorm;
    std::function<void()> lightningFlash;
};

// Replaces the connection; an empty member stays unconnected.
void setWeatherRequests(WeatherRequests requests);

class TriggerEventWeather : public TriggerEvent {
public:
    // "toggleON", "fade", "weatherType" (a weather name).
    static TriggerEventWeather* createWeatherTrigger(const platform::PlistValue& element);
    bool initWeatherTrigger(const platform::PlistValue& element);
    void runEvent() override;
    int weatherType() const { return weatherType_; }

private:
    bool toggle_ = false, fade_ = false;
    int weatherType_ = 0;
};

// "lightningType": "strike" one flash (once-only), "storm" a storm on or off, else one flash.
enum LightningType { kLightningStrike = 0, kLightningStorm = 1 };

class TriggerEventLightning : public TriggerEvent {
public:
    // "toggleON", "delay", "delayVar", "lightningType".
    static TriggerEventLightning* createLightningTrigger(const platform::PlistValue& element);
    bool initLightningTrigger(const platform::PlistValue& element);
    void runEvent() override;
    int lightningType() const { return lightningType_; }

private:
    bool toggle_ = false;
    float delay_ = 0, delayVar_ = 0;
    int lightningType_ = kLightningStrike;
};

}  // namespace glimward
