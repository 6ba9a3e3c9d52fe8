#pragma once
// Changes the camera's standing state when the hero walks in: a lock on a point (on one axis or
// both, optionally jumped to behind the black fade) or an unlock, then always the zoom and the
// camera offsets. Repeatable behind the 1 s cooldown; it plays no sound of its own.
#include "Trigger.h"

namespace glimward {

// Axes of a camera lock as the level names them ("cameraLockType").
enum CameraLockType { kCameraLockBoth = 0, kCameraLockX = 1, kCameraLockY = 2 };

// "x" 1, "y" 2, anything else (or absent) 0.
int cameraLockTypeFromString(const std::string& name);

class cameraTrigger : public Trigger {
public:
    // Autoreleased.
    static cameraTrigger* triggerWithZoom(int zoom, bool instantZoom, bool instantMove, bool fadeMove);
    // Repeatable, offset (0, 0).
    bool initWithZoom(int zoom, bool instantZoom, bool instantMove, bool fadeMove);

    // Cooldown; the lock (behind the fade with fadeMove) or the unlock; the zoom and the offsets.
    void activateTrigger() override;
    // The lock on lockPos and the jump to it.
    void moveCamera();

    CGPoint cameraOffset() const { return cameraOffset_; }
    void setCameraOffset(CGPoint offset) { cameraOffset_ = offset; }
    int triggerCameraLock() const { return triggerCameraLock_; }
    void setTriggerCameraLock(int lock) { triggerCameraLock_ = lock; }
    // Makes the trigger a lock on the point.
    void lockCamera(CGPoint position);
    bool locksCamera() const { return lockCamera_; }
    CGPoint lockPos() const { return lockPos_; }
    int targetZoom() const { return targetZoom_; }
    bool instantZoom() const { return instantZoom_; }
    bool instantMove() const { return instantMove_; }
    bool fadeMove() const { return fadeMove_; }

private:
    int targetZoom_ = 0;
    bool instantZoom_ = false;
    bool instantMove_ = false;
    bool fadeMove_ = false;
    CGPoint cameraOffset_;
    bool lockCamera_ = false;
    CGPoint lockPos_;
    int triggerCameraLock_ = kCameraLockBoth;
};

}  // namespace glimward
