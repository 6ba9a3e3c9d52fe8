// PlayLayer: the camera operations the level flow needs. The per-frame camera step, zooms, offsets,
// shakes and scripted moves come with the camera.
#include "PlayLayer.h"
#include "Player.h"

namespace glimward {

void PlayLayer::updateCamera(float frameFactor) {}

void PlayLayer::lockCamera(CGPoint point, int type) {
    staticCamera_ = true;
    lockCam2_ = true;
    activeCameraLock_ = type;
    realCameraPos_ = point;
}

void PlayLayer::unlockCamera() {
    if (!enterCameraActive_) staticCamera_ = false;
}

void PlayLayer::moveCameraToPosition(CGPoint point) {
    const CGPoint position = CGPointMake(point.x - screenWidthHalf_, point.y - screenHeightHalf_);
    if (CGPointEqualToPoint(position, cameraPos_)) return;
    cameraPos_ = position;
    switchVisibility(point);
}

void PlayLayer::quickCameraUpdate() {
    if (player_) moveCameraToPosition(player_->position());
}

void PlayLayer::stopCameraMove() {}

}  // namespace glimward
