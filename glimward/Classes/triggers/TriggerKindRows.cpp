// The trigger factory's rows for the camera, event, info-text and flow kinds: each kind's
// constructor with the element's keys, and the extra work its row asks for.
#include "LevelKindTable.h"
#include "LevelValues.h"
#include "PlayLayer.h"
#include "TriggerCameraMove.h"
#include "cameraTrigger.h"

namespace glimward {

using platform::PlistValue;

namespace {

using Make = std::function<Trigger*(PlayLayer*, const PlistValue&)>;

LevelKindTable::Creator kind(Make make) {
    return [make](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
        Trigger* trigger = make(layer, element);
        return trigger ? layer->finishTrigger(trigger, element) : nullptr;
    };
}

Trigger* camera(PlayLayer*, const PlistValue& e) {
    cameraTrigger* t = cameraTrigger::triggerWithZoom(levelInt(e, "zoomTarget"), levelBool(e, "instantZoom"),
                                                      levelBool(e, "instantMove"), levelBool(e, "fadeMove"));
    if (!t) return nullptr;
    t->setCameraOffset(levelPoint(e, "cameraOffset"));
    t->setTriggerCameraLock(cameraLockTypeFromString(levelString(e, "cameraLockType")));
    if (levelBool(e, "lockCamera")) t->lockCamera(levelPoint(e, "targetPosition"));
    return t;
}

Trigger* cameraMove(PlayLayer* layer, const PlistValue& e) {
    TriggerCameraMove* t = TriggerCameraMove::createTriggerCameraMove();
    if (!t) return nullptr;
    t->setUnskippable(levelBool(e, "unskippable"));
    t->setCinematic(levelBool(e, "cinematic"));
    t->setMyAction(layer->generateTriggerAction(e, t));
    t->setTriggerCameraLock(cameraLockTypeFromString(levelString(e, "cameraLockType")));
    return t;
}

}  // namespace

void connectCameraEventFlowTriggerKinds(LevelKindTable& table) {
    table.setCreator("cameraTrigger", kind(camera));
    table.setCreator("TriggerCameraMove", kind(cameraMove));
}

}  // namespace glimward
