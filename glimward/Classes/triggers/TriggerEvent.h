#pragma once
// Triggers that do one thing to the world instead of calling a group: each kind overrides runEvent.
// An event is built once-only (the kinds that repeat clear it), calls no group of its own, acts
// behind the 1 s cooldown and plays no trigger sound. Events that act on the hero do nothing in a
// level without one.
#include <string>

#include "Trigger.h"
#include "base/ccTypes.h"
#include "platform/PlistValue.h"

namespace glimward {

class Player;

class TriggerEvent : public Trigger {
public:
    // Group "0", call group "0", once-only.
    bool initTriggerEvent();
    // Cooldown, runEvent, runCooldown.
    void activateTrigger() override;
    virtual void runEvent() {}

protected:
    // The hero of the level, or null.
    Player* hero() const;
};

class TriggerEventShake : public TriggerEvent {
public:
    static TriggerEventShake* createShakeEvent(float duration, CGPoint strength);
    void runEvent() override;

private:
    float shakeDuration_ = 0;
    CGPoint shakeStrength_;
};

// Returns a falling hero to the last safe spot; repeatable.
class TriggerEventFallDeath : public TriggerEvent {
public:
    static TriggerEventFallDeath* createFallDeathEvent();
    bool initFallDeathEvent();
    void runEvent() override;
};

// Stores its own position as the last safe spot; repeatable.
class TriggerEventSafeSpot : public TriggerEvent {
public:
    static TriggerEventSafeSpot* createSafeSpotEvent();
    bool initSafeSpotEvent();
    void runEvent() override;
};

// Pauses, else resumes, else stops the running camera flight.
class TriggerEventStopCameraMove : public TriggerEvent {
public:
    static TriggerEventStopCameraMove* createStopCameraEvent(bool stop, bool pause, bool resume);
    void runEvent() override;

private:
    bool stop_ = false, pause_ = false, resume_ = false;
};

class TriggerEventTintPlayer : public TriggerEvent {
public:
    static TriggerEventTintPlayer* createTintPlayerTrigger(ccColor3B color);
    void runEvent() override;
    ccColor3B targetColor() const { return targetColor_; }

private:
    ccColor3B targetColor_{255, 255, 255};
};

class TriggerEventScalePlayer : public TriggerEvent {
public:
    static TriggerEventScalePlayer* createScalePlayerTrigger(float scale);
    void runEvent() override;

private:
    float targetScale_ = 1;
};

// Shows or hides the background and the middle parallax plane.
class TriggerEventToggleBG : public TriggerEvent {
public:
    static TriggerEventToggleBG* createToggleBG(bool on);
    void runEvent() override;

private:
    bool toggle_ = false;
};

class TriggerEventpropellActor : public TriggerEvent {
public:
    static TriggerEventpropellActor* createPropellEvent(CGPoint force);
    bool initPropellEvent(CGPoint force);
    void runEvent() override;

private:
    CGPoint force_;
};

// Opens the pause menu when asked to; the id is kept and not used.
class TriggerEventPassCheckpoint : public TriggerEvent {
public:
    static TriggerEventPassCheckpoint* createCheckpointEvent(const std::string& checkpointID, bool shouldPause);
    bool initCheckpointEvent(const std::string& checkpointID, bool shouldPause);
    void runEvent() override;
    const std::string& checkpointID() const { return checkpointID_; }

private:
    std::string checkpointID_;
    bool shouldPause_ = false;
};

// An event with an id and no action of its own.
class TriggerEventCustom : public TriggerEvent {
public:
    static TriggerEventCustom* createCustomEvent(const std::string& eventID);
    bool initCustomEvent(const std::string& eventID);
    const std::string& eventID() const { return eventID_; }

private:
    std::string eventID_;
};

// Switches the spotlight darkness on ("opacity", "fade") or off.
class TriggerEventToggleShadow : public TriggerEvent {
public:
    static TriggerEventToggleShadow* createShadowToggle(const platform::PlistValue& element);
    bool initShadowToggle(const platform::PlistValue& element);
    void runEvent() override;

private:
    bool toggle_ = false, fade_ = false;
    int shadowOpacity_ = 0;
};

// Camera limit kinds as the level names them ("limitType").
enum CameraLimitType { kCameraLimitNone = 0, kCameraLimitTop = 1, kCameraLimitBottom = 2, kCameraLimitLeft = 3, kCameraLimitRight = 4 };

// Sets one camera limit where the event stands (x for left and right, y otherwise), or resets it
// to 0 with "resetLimit".
class TriggerEventCameraLimit : public TriggerEvent {
public:
    static TriggerEventCameraLimit* createCameraLimit(const platform::PlistValue& element);
    bool initCameraLimit(const platform::PlistValue& element);
    void runEvent() override;
    int cLimit() const { return cLimit_; }
    float limitVal() const { return limitVal_; }

private:
    int cLimit_ = kCameraLimitNone;
    float limitVal_ = 0;
    bool resetLimit_ = false;
};

}  // namespace glimward
