// The trigger factory's rows for the camera, event, info-text and flow kinds: each kind's
// constructor with the element's keys, and the extra work its row asks for.
#include "CheckpointTrigger.h"
#include "LevelKindTable.h"
#include "LevelValues.h"
#include "PlayLayer.h"
#include "TETutorialPopup.h"
#include "TriggerAICommand.h"
#include "TriggerCameraMove.h"
#include "TriggerEvent.h"
#include "TriggerEventSound.h"
#include "TriggerEventWeather.h"
#include "TriggerExitLevel.h"
#include "TriggerGuide.h"
#include "TriggerInfoText.h"
#include "TriggerMovableDespawner.h"
#include "cameraTrigger.h"

namespace glimward {

using platform::PlistValue;

namespace {

using Make = std::function<Trigger*(PlayLayer*, const PlistValue&)>;

// Wraps a trigger-building function as a table creator. A null result passes through as null, and
// every built trigger goes through the layer's finishTrigger with the same element; the table
// receives finishTrigger's return value.
LevelKindTable::Creator kind(Make make) {
    return [make](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
        Trigger* trigger = make(layer, element);
        return trigger ? layer->finishTrigger(trigger, element) : nullptr;
    };
}

// The zoom target and the three flags go to the constructor. Offset, lock axis and lock position
// are set afterwards, and "targetPosition" is read only when "lockCamera" is true.
Trigger* camera(PlayLayer*, const PlistValue& e) {
    cameraTrigger* t = cameraTrigger::triggerWithZoom(levelInt(e, "zoomTarget"), levelBool(e, "instantZoom"),
                                                      levelBool(e, "instantMove"), levelBool(e, "fadeMove"));
    if (!t) return nullptr;
    t->setCameraOffset(levelPoint(e, "cameraOffset"));
    // Only "x" and "y" choose a single axis; any other string, including an empty one, locks both
    // axes.
    t->setTriggerCameraLock(cameraLockTypeFromString(levelString(e, "cameraLockType")));
    if (levelBool(e, "lockCamera")) t->lockCamera(levelPoint(e, "targetPosition"));
    return t;
}

Trigger* cameraMove(PlayLayer* layer, const PlistValue& e) {
    TriggerCameraMove* t = TriggerCameraMove::createTriggerCameraMove();
    if (!t) return nullptr;
    t->setUnskippable(levelBool(e, "unskippable"));
    t->setCinematic(levelBool(e, "cinematic"));
    // generateTriggerAction receives the new trigger as well as the element, and its result
    // becomes the trigger's action.
    t->setMyAction(layer->generateTriggerAction(e, t));
    t->setTriggerCameraLock(cameraLockTypeFromString(levelString(e, "cameraLockType")));
    return t;
}

// A non-zero "textDuration" builds a TriggerGuide, otherwise a TriggerInfoText. For example, 3
// gives a guide that fades its text after 3 s, while 0 gives an info-text trigger with an
// exclamation mark.
Trigger* infoText(PlayLayer*, const PlistValue& e) {
    const float duration = levelReal(e, "textDuration");
    if (duration != 0) return TriggerGuide::guideWithGroup(levelString(e, "textID"), duration);
    TriggerInfoText* t = TriggerInfoText::createInfoTextWGroup(levelString(e, "textID"));
    if (!t) return nullptr;
    // Scale and position are set before setupExklamationMark, because that call places the mark
    // from the position and scaleY.
    const CGPoint scale = levelPoint(e, "scale");
    t->setScaleX(scale.x);
    t->setScaleY(scale.y);
    t->setPosition(levelPoint(e, "position"));
    t->setupExklamationMark();
    return t;
}

// The tint colour is built from three separate byte values read from "red", "green" and "blue".
Trigger* tint(PlayLayer*, const PlistValue& e) {
    return TriggerEventTintPlayer::createTintPlayerTrigger(
        ccc3(levelColourByte(e, "red"), levelColourByte(e, "green"), levelColourByte(e, "blue")));
}

}  // namespace

// Registers one creator for each kind name. Every row goes through kind, so finishTrigger runs on
// each trigger that is built, and each row reads only the keys its constructor needs.
void connectCameraEventFlowTriggerKinds(LevelKindTable& table) {
    table.setCreator("TETutorialPopup", kind([](PlayLayer* layer, const PlistValue& e) -> Trigger* {
                         TETutorialPopup* event = TETutorialPopup::createTutorialPopup(e);
                         // The layer loads the popup's lesson picture while the level is being
                         // read, and only when construction succeeded.
                         if (event) layer->loadLessonPicture(event->tutorialImage());
                         return event;
                     }));
    table.setCreator("TriggerEventSound", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventSound::createSoundTrigger(e);
                     }));
    table.setCreator("cameraTrigger", kind(camera));
    table.setCreator("checkpointTrigger", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return CheckpointTrigger::triggerWithValues(levelString(e, "dontResetGroup"));
                     }));
    table.setCreator("TriggerEventCameraLimit", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventCameraLimit::createCameraLimit(e);
                     }));
    table.setCreator("TriggerCameraMove", kind(cameraMove));
    table.setCreator("TriggerInfoText", kind(infoText));
    // The exit, fall-death, safe-spot and despawner constructors read no keys, but finishTrigger
    // still receives the element.
    table.setCreator("TriggerExitLevel", kind([](PlayLayer*, const PlistValue&) -> Trigger* {
                         return TriggerExitLevel::createExitTrigger();
                     }));
    table.setCreator("TriggerEventPassCheckpoint", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventPassCheckpoint::createCheckpointEvent(levelString(e, "checkpointID"),
                                                                                  levelBool(e, "shouldPause"));
                     }));
    // Both group IDs are passed as strings; nothing here checks that the groups exist.
    table.setCreator("TriggerAICommand", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerAICommand::createWithTarget(levelString(e, "targetGroupID"),
                                                                   levelString(e, "commandGroupID"));
                     }));
    table.setCreator("TriggerEventShake", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventShake::createShakeEvent(levelReal(e, "shakeDuration"),
                                                                    levelPoint(e, "shakeStrength"));
                     }));
    table.setCreator("TriggerEventpropellActor", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventpropellActor::createPropellEvent(levelPoint(e, "force"));
                     }));
    table.setCreator("TriggerEventTintPlayer", kind(tint));
    table.setCreator("TriggerEventScalePlayer", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventScalePlayer::createScalePlayerTrigger(levelReal(e, "targetScale"));
                     }));
    table.setCreator("TriggerEventToggleBG", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventToggleBG::createToggleBG(levelBool(e, "toggleON"));
                     }));
    // The weather and lightning rows, like the sound, camera-limit and shadow rows, hand the whole
    // element to their trigger, which reads its own keys.
    table.setCreator("TriggerEventWeather", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventWeather::createWeatherTrigger(e);
                     }));
    table.setCreator("TriggerEventLightning", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventLightning::createLightningTrigger(e);
                     }));
    table.setCreator("TriggerEventToggleShadow", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventToggleShadow::createShadowToggle(e);
                     }));
    table.setCreator("TriggerEventFallDeath", kind([](PlayLayer*, const PlistValue&) -> Trigger* {
                         return TriggerEventFallDeath::createFallDeathEvent();
                     }));
    table.setCreator("TriggerEventSafeSpot", kind([](PlayLayer*, const PlistValue&) -> Trigger* {
                         return TriggerEventSafeSpot::createSafeSpotEvent();
                     }));
    table.setCreator("TriggerMovableDespawner", kind([](PlayLayer*, const PlistValue&) -> Trigger* {
                         return TriggerMovableDespawner::createMovableDespawner();
                     }));
    table.setCreator("TriggerEventStopCameraMove", kind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerEventStopCameraMove::createStopCameraEvent(
                             levelBool(e, "stopCM"), levelBool(e, "pauseCM"), levelBool(e, "resumeCM"));
                     }));
}

}  // namespace glimward
