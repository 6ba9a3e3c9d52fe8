#pragma once
// The level's weather: the kinds the level file lists, switched on and off by the weather trigger,
// stepped once a frame after the camera; and the lightning storm, a flash at random intervals.
#include <map>
#include <string>

#include "nodes/CCNode.h"

namespace glimward {

class WeatherEffect;

class WeatherManager : public CCNode {
public:
    // Autoreleased.
    static WeatherManager* node();
    ~WeatherManager() override;
    bool init() override;

    // "snow", "gentleSnow", "windySnow", "rain", "emberRain"; anything else is 0 (no weather).
    static int stringToWeather(const std::string& name);

    // Nothing for 0 or a kind already loaded; the effect is then idle and hidden.
    void loadWeather(int code);
    // Nothing when the kind is not loaded or already active; without fade fully developed at once.
    void activateWeather(int code, bool fade);
    // Nothing when not loaded or not active; without fade hidden at once.
    void deactivateWeather(int code, bool fade);
    void updateWeather();

    // Stores the timing; starts the storm with a flash when it is not running.
    void activateLightningStormWithDelay(float delay, float delayVar);
    void stopLightningStorm();
    // A flash, then the next one after a random delay, while the storm runs.
    void triggerLightning();
    // A bolt behind the level and a white additive flash over it, both gone after 0.5 s.
    void lightningFlash();

    // Null when the kind is not loaded.
    WeatherEffect* weather(int code) const;
    bool lightningStormActive() const { return lightningStormActive_; }
    float lightningDelay() const { return lightningDelay_; }
    float lightningDelayVar() const { return lightningDelayVar_; }

private:
    std::map<std::string, WeatherEffect*> weatherContainer_;  // "%i" of the kind -> retained effect
    bool lightningStormActive_ = false;
    float lightningDelay_ = 0, lightningDelayVar_ = 0;
};

}  // namespace glimward
