/*
 * Implements the event kinds, each a small trigger that stores its settings at creation and acts
 * in runEvent. Every creator goes through makeEvent, which builds the object, runs a kind-specific
 * initialiser and autoreleases by its result. Each initialiser calls initTriggerEvent first and
 * only then clears once-only for the kinds that repeat. That order matters, because
 * initTriggerEvent sets once-only and would undo an earlier change. activateTrigger is the shared
 * entry: cooldown guard, runEvent, then runCooldown.
 */
#include "TriggerEvent.h"

#include "GameManager.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// The class-form creators of the kinds: new, the kind's own initialiser, autoreleased.
template <class T, class Init>
T* makeEvent(Init init) {
    T* event = new T();
    // The initialiser lambdas capture the creator's arguments by reference. This holds because
    // init runs inside this call, before the creator returns.
    return ccAutoreleased(event, init(event));
}

}  // namespace

bool TriggerEvent::initTriggerEvent() {
    if (!initWithID("0", "0")) return false;
    setCallOnlyOnce(true);
    return true;
}

void TriggerEvent::activateTrigger() {
    if (onCooldown()) return;
    // The cooldown is set before runEvent, so a second activation arriving while the event runs
    // returns at the guard above.
    setOnCooldown(true);
    runEvent();
    runCooldown();
}

Player* TriggerEvent::hero() const { return playWorld() ? playWorld()->player() : nullptr; }

TriggerEventShake* TriggerEventShake::createShakeEvent(float duration, CGPoint strength) {
    // A failed initTriggerEvent returns false before any setting is written, and ccAutoreleased
    // receives that failure.
    return makeEvent<TriggerEventShake>([&](TriggerEventShake* e) {
        if (!e->initTriggerEvent()) return false;
        e->shakeDuration_ = duration;
        e->shakeStrength_ = strength;
        return true;
    });
}

void TriggerEventShake::runEvent() {
    if (playWorld()) playWorld()->shakeCamera(shakeDuration_, shakeStrength_);
}

TriggerEventFallDeath* TriggerEventFallDeath::createFallDeathEvent() {
    return makeEvent<TriggerEventFallDeath>([](TriggerEventFallDeath* e) { return e->initFallDeathEvent(); });
}

bool TriggerEventFallDeath::initFallDeathEvent() {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(false);
    return true;
}

void TriggerEventFallDeath::runEvent() {
    // Reads the spot that TriggerEventSafeSpot last stored in the game manager, so the hero is
    // returned to the most recently stored safe spot.
    if (Player* player = hero()) player->playerFell(GameManager::sharedState()->lastSafeSpot());
}

TriggerEventSafeSpot* TriggerEventSafeSpot::createSafeSpotEvent() {
    return makeEvent<TriggerEventSafeSpot>([](TriggerEventSafeSpot* e) { return e->initSafeSpotEvent(); });
}

bool TriggerEventSafeSpot::initSafeSpotEvent() {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(false);
    return true;
}

// Stores this trigger's own position, not the hero's.
void TriggerEventSafeSpot::runEvent() { GameManager::sharedState()->setLastSafeSpot(position()); }

TriggerEventStopCameraMove* TriggerEventStopCameraMove::createStopCameraEvent(bool stop, bool pause, bool resume) {
    return makeEvent<TriggerEventStopCameraMove>([&](TriggerEventStopCameraMove* e) {
        if (!e->initTriggerEvent()) return false;
        e->stop_ = stop;
        e->pause_ = pause;
        e->resume_ = resume;
        return true;
    });
}

void TriggerEventStopCameraMove::runEvent() {
    PlayWorld* layer = playWorld();
    if (!layer) return;
    // Pause is checked first, so pause and resume both set means pause. With neither set, the
    // flight stops.
    if (pause_) {
        layer->pauseCameraMove();
    } else if (resume_) {
        layer->resumeCameraMove();
    } else {
        layer->stopCameraMove();
    }
}

TriggerEventTintPlayer* TriggerEventTintPlayer::createTintPlayerTrigger(ccColor3B color) {
    return makeEvent<TriggerEventTintPlayer>([&](TriggerEventTintPlayer* e) {
        if (!e->initTriggerEvent()) return false;
        e->setCallOnlyOnce(false);
        e->targetColor_ = color;
        return true;
    });
}

void TriggerEventTintPlayer::runEvent() {
    // Packs red into the low byte, green into the next byte and blue into bits 16 to 23. For
    // example, (255, 128, 0) gives 255 + 128 × 256 = 33023.
    const uint32_t packed = targetColor_.r | (targetColor_.g << 8) | (static_cast<uint32_t>(targetColor_.b) << 16);
    if (Player* player = hero()) player->tintObject(packed);
}

TriggerEventScalePlayer* TriggerEventScalePlayer::createScalePlayerTrigger(float scale) {
    return makeEvent<TriggerEventScalePlayer>([&](TriggerEventScalePlayer* e) {
        if (!e->initTriggerEvent()) return false;
        e->setCallOnlyOnce(false);
        e->targetScale_ = scale;
        return true;
    });
}

void TriggerEventScalePlayer::runEvent() {
    if (Player* player = hero()) player->setScale(targetScale_);
}

TriggerEventToggleBG* TriggerEventToggleBG::createToggleBG(bool on) {
    return makeEvent<TriggerEventToggleBG>([&](TriggerEventToggleBG* e) {
        if (!e->initTriggerEvent()) return false;
        e->setCallOnlyOnce(false);
        e->toggle_ = on;
        return true;
    });
}

void TriggerEventToggleBG::runEvent() {
    if (playWorld()) playWorld()->toggleBackground(toggle_);
}

TriggerEventpropellActor* TriggerEventpropellActor::createPropellEvent(CGPoint force) {
    return makeEvent<TriggerEventpropellActor>([&](TriggerEventpropellActor* e) { return e->initPropellEvent(force); });
}

// Unlike the tint, scale, background, shadow and limit kinds, the propel event keeps the once-only
// setting from initTriggerEvent.
bool TriggerEventpropellActor::initPropellEvent(CGPoint force) {
    if (!initTriggerEvent()) return false;
    force_ = force;
    return true;
}

void TriggerEventpropellActor::runEvent() {
    // Only the hero is pushed, by force_'s x and y.
    if (Player* player = hero()) player->propellActor(force_.x, force_.y, 0);
}

TriggerEventPassCheckpoint* TriggerEventPassCheckpoint::createCheckpointEvent(const std::string& checkpointID,
                                                                              bool shouldPause) {
    return makeEvent<TriggerEventPassCheckpoint>(
        [&](TriggerEventPassCheckpoint* e) { return e->initCheckpointEvent(checkpointID, shouldPause); });
}

bool TriggerEventPassCheckpoint::initCheckpointEvent(const std::string& checkpointID, bool shouldPause) {
    if (!initTriggerEvent()) return false;
    checkpointID_ = checkpointID;
    shouldPause_ = shouldPause;
    return true;
}

void TriggerEventPassCheckpoint::runEvent() {
    // Without shouldPause the event does nothing beyond starting its cooldown.
    if (shouldPause_ && playWorld()) playWorld()->pauseGame();
}

TriggerEventCustom* TriggerEventCustom::createCustomEvent(const std::string& eventID) {
    return makeEvent<TriggerEventCustom>([&](TriggerEventCustom* e) { return e->initCustomEvent(eventID); });
}

bool TriggerEventCustom::initCustomEvent(const std::string& eventID) {
    if (!initTriggerEvent()) return false;
    eventID_ = eventID;
    return true;
}

TriggerEventToggleShadow* TriggerEventToggleShadow::createShadowToggle(const platform::PlistValue& element) {
    return makeEvent<TriggerEventToggleShadow>([&](TriggerEventToggleShadow* e) { return e->initShadowToggle(element); });
}

bool TriggerEventToggleShadow::initShadowToggle(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(false);
    toggle_ = levelBool(element, "toggleON");
    fade_ = levelBool(element, "fade");
    shadowOpacity_ = levelInt(element, "opacity");
    return true;
}

void TriggerEventToggleShadow::runEvent() {
    PlayWorld* layer = playWorld();
    if (!layer) return;
    if (toggle_) {
        // The integer opacity from the level is handed over as a float. The fade flag is passed
        // when switching on and when switching off.
        layer->activateSpotlightSystemWithOpacity(static_cast<float>(shadowOpacity_), fade_);
    } else {
        layer->deactivateSpotlightSystem(fade_);
    }
}

TriggerEventCameraLimit* TriggerEventCameraLimit::createCameraLimit(const platform::PlistValue& element) {
    return makeEvent<TriggerEventCameraLimit>([&](TriggerEventCameraLimit* e) { return e->initCameraLimit(element); });
}

bool TriggerEventCameraLimit::initCameraLimit(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(false);
    const std::string type = levelString(element, "limitType");
    // An unknown "limitType" leaves cLimit_ at kCameraLimitNone, which then counts as vertical
    // below and takes the y value.
    if (type == "left") {
        cLimit_ = kCameraLimitLeft;
    } else if (type == "right") {
        cLimit_ = kCameraLimitRight;
    } else if (type == "top") {
        cLimit_ = kCameraLimitTop;
    } else if (type == "bottom") {
        cLimit_ = kCameraLimitBottom;
    }
    // The point is always read, and is ignored when "resetLimit" is set.
    const CGPoint at = levelPoint(element, "position");
    const bool horizontal = cLimit_ == kCameraLimitLeft || cLimit_ == kCameraLimitRight;
    resetLimit_ = levelBool(element, "resetLimit");
    // Example: "left" at (120, 40) gives 120, "top" at the same point gives 40, and "resetLimit"
    // gives 0 for either.
    limitVal_ = resetLimit_ ? 0 : (horizontal ? at.x : at.y);
    return true;
}

void TriggerEventCameraLimit::runEvent() {
    if (playWorld()) playWorld()->setCameraLimit(cLimit_, limitVal_);
}

}  // namespace glimward
