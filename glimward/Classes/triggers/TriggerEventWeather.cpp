/*
 * Routes weather and lightning events through a set of callbacks held in one function-local
 * static, filled by setWeatherRequests. The weather type is converted at creation through
 * stringToWeather, so setWeatherRequests must run before the level builds these events; otherwise
 * the type stays 0. Any callback missing at run time leads to unconnected instead. unconnected
 * logs only on its first call in the process.
 */
#include "TriggerEventWeather.h"

#include "LevelValues.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

WeatherRequests& connection() {
    static WeatherRequests requests;
    return requests;
}

// Logs the first request that finds nothing connected.
void unconnected() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    platform::logLine("TriggerEvent: no weather manager is connected; weather and lightning requests do nothing");
}

}  // namespace

// Replaces every callback at once, so a field left empty in the new set turns that request into a
// logged no-op.
void setWeatherRequests(WeatherRequests requests) { connection() = std::move(requests); }

TriggerEventWeather* TriggerEventWeather::createWeatherTrigger(const platform::PlistValue& element) {
    TriggerEventWeather* event = new TriggerEventWeather();
    return ccAutoreleased(event, event->initWeatherTrigger(element));
}

bool TriggerEventWeather::initWeatherTrigger(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(false);
    toggle_ = levelBool(element, "toggleON");
    fade_ = levelBool(element, "fade");
    const WeatherRequests& weather = connection();
    weatherType_ = weather.stringToWeather ? weather.stringToWeather(levelString(element, "weatherType")) : 0;
    return true;
}

void TriggerEventWeather::runEvent() {
    const WeatherRequests& weather = connection();
    // toggleON chooses activate, and otherwise deactivate. Both receive the type and fade flag
    // stored at creation.
    const auto& request = toggle_ ? weather.activateWeather : weather.deactivateWeather;
    request ? request(weatherType_, fade_) : unconnected();
}

TriggerEventLightning* TriggerEventLightning::createLightningTrigger(const platform::PlistValue& element) {
    TriggerEventLightning* event = new TriggerEventLightning();
    return ccAutoreleased(event, event->initLightningTrigger(element));
}

bool TriggerEventLightning::initLightningTrigger(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    toggle_ = levelBool(element, "toggleON");
    delay_ = levelReal(element, "delay");
    delayVar_ = levelReal(element, "delayVar");
    const std::string type = levelString(element, "lightningType");
    // Only the exact text "storm" gives a storm; any other text gives a strike.
    lightningType_ = type == "storm" ? kLightningStorm : kLightningStrike;
    // Only the exact text "strike" makes the event once-only, so any other non-storm type becomes
    // a repeating strike.
    setCallOnlyOnce(type == "strike");
    return true;
}

void TriggerEventLightning::runEvent() {
    const WeatherRequests& weather = connection();
    if (lightningType_ == kLightningStorm && toggle_) {
        weather.activateLightningStorm ? weather.activateLightningStorm(delay_, delayVar_) : unconnected();
    } else if (lightningType_ == kLightningStorm) {
        weather.stopLightningStorm ? weather.stopLightningStorm() : unconnected();
    } else {
        // A strike flashes whatever toggleON says.
        weather.lightningFlash ? weather.lightningFlash() : unconnected();
    }
}

}  // namespace glimward
