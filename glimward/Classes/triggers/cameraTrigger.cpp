/*
 * Parses camera lock axes and builds repeatable camera triggers. When set off outside their
 * cooldown, these triggers pick one of four camera moves and then always retarget the zoom and the
 * camera offset.
 */
#include "cameraTrigger.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// The fade keeps its own timing; this is only what the trigger asks for.
constexpr float kCameraFadeSeconds = 2.0f;

}  // namespace

int cameraLockTypeFromString(const std::string& name) {
    if (name == "x") return kCameraLockX;
    if (name == "y") return kCameraLockY;
    return kCameraLockBoth;
}

cameraTrigger* cameraTrigger::triggerWithZoom(int zoom, bool instantZoom, bool instantMove, bool fadeMove) {
    cameraTrigger* trigger = new cameraTrigger();
    return ccAutoreleased(trigger, trigger->initWithZoom(zoom, instantZoom, instantMove, fadeMove));
}

bool cameraTrigger::initWithZoom(int zoom, bool instantZoom, bool instantMove, bool fadeMove) {
    if (!init()) return false;
    targetZoom_ = zoom;
    instantZoom_ = instantZoom;
    instantMove_ = instantMove;
    fadeMove_ = fadeMove;
    cameraOffset_ = CGPointZero;
    setCallOnlyOnce(false);
    return true;
}

void cameraTrigger::lockCamera(CGPoint position) {
    lockCamera_ = true;
    lockPos_ = position;
}

void cameraTrigger::moveCamera() {
    PlayWorld* layer = playWorld();
    if (!layer) return;
    layer->lockCamera(lockPos_, triggerCameraLock_);
    layer->moveCameraToPosition(lockPos_);
}

void cameraTrigger::activateTrigger() {
    if (onCooldown()) return;
    setOnCooldown(true);
    if (PlayWorld* layer = playWorld()) {
        // The cases are tried in order. A locked fade move does its lock and move inside the fade,
        // through moveCamera. A lock without a fade locks at once and moves only when instantMove
        // is set. An instant move on a static camera unlocks and jumps to the player, or to the
        // origin when there is none. Anything else just unlocks.
        if (lockCamera_ && fadeMove_) {
            layer->fadeInOutWithDuration(kCameraFadeSeconds, CCCallFunc::actionWithTarget(this, &cameraTrigger::moveCamera),
                                         CCDelayTime::actionWithDuration(0));
        } else if (lockCamera_) {
            layer->lockCamera(lockPos_, triggerCameraLock_);
            if (instantMove_) layer->moveCameraToPosition(lockPos_);
        } else if (instantMove_ && layer->staticCamera()) {
            layer->unlockCamera();
            layer->moveCameraToPosition(layer->player() ? layer->player()->position() : CGPointZero);
        } else {
            layer->unlockCamera();
        }
        // Zoom and offsets are set in every case, even while a fade is pending. Offsets are
        // truncated toward zero, so 12.7 gives 12 and -3.9 gives -3.
        layer->setZoomTargetValue(targetZoom_, instantZoom_, 0, "");
        layer->setOffCameraXTarget(std::trunc(cameraOffset_.x), false, 0, "");
        layer->setOffCameraYTarget(std::trunc(cameraOffset_.y), false, 0, "");
    }
    runCooldown();
}

}  // namespace glimward
