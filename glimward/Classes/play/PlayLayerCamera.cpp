// PlayLayer: the camera. A point in level units (the view's lower-left corner) that eases after the
// player, keeps to the limits, locks, shakes, zooms by scaling the layers and follows scripted moves.
#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCActionTweenSetter.h"
#include "nodes/CCParallaxNode.h"
#include "CCSendMessages.h"
#include "sprites/CCSprite.h"
#include "ControlLayer.h"
#include "PlayLayer.h"
#include "PlayRules.h"
#include "Player.h"
#include "TriggerCameraMove.h"
#include "platform/Random.h"

namespace glimward {

namespace {

// Each frame the camera's lower-left corner in level units eases toward a point built from the
// player and offsets, or from a locked point. A scripted target can then override it, shake is
// added and the result is clamped to limits adjusted for zoom. placeLayers then scales and
// positions each plane from that corner. Zoom and the two offsets change through tagged tween
// actions that write their fields step by step, so a new request stops the old one by tag. Limits,
// locks and shake only set fields that the next updateCamera reads.
enum CameraTag { kTagZoom = 101, kTagShake = 102, kTagOffsetX = 103, kTagOffsetY = 104 };
enum CameraLock { kLockX = 1, kLockY = 2 };
enum CameraLimitKind { kLimitTop = 1, kLimitBottom = 2, kLimitLeft = 3, kLimitRight = 4 };
constexpr float kDefaultTweenSeconds = 2.0f;
constexpr float kHandBackDistance = 100;
constexpr float kHandBackLeftEdge = 250;

// The point that, converted by the layer, lands on the view centre: the layer's new position.
CGPoint centredLayerPosition(CCNode* layer, CGPoint focus, CGPoint half) {
    const CGPoint world = layer->convertToWorldSpace(focus);
    return CGPointMake(half.x - world.x, half.y - world.y);
}

}  // namespace

// ---- the frame's step ----

void PlayLayer::updateCamera(float frameFactor) {
    // Saved before any change, so it holds the previous frame's corner.
    lastCameraPos_ = cameraPos_;
    updateZoom();
    const CGSize screen = CGSizeMake(screenWidth_, screenHeight_);
    // The same scale placeLayers uses, so the limits match what is drawn.
    const float s = zoomValue_ == 1 ? 1.0f : zoomLayerScale(zoomValue_);
    const CameraLimits raw{cameraLimitTop_, cameraLimitBottom_, cameraLimitLeft_, cameraLimitRight_};
    const CameraLimits limits = zoomedCameraLimits(raw, screen, s);

    const CGPoint playerAt = player_ ? player_->position() : CGPointZero;
    CGPoint follow = CGPointMake(playerAt.x + offCameraX_, playerAt.y + offCameraY_);
    // With lock kLockX only x is pinned, with kLockY only y, and with any other value both axes
    // take the locked point.
    if (staticCamera_) {
        if (activeCameraLock_ != kLockY) follow.x = realCameraPos_.x;
        if (activeCameraLock_ != kLockX) follow.y = realCameraPos_.y;
    }
    const float goalY = cameraAxisGoal(follow.y, limits.bottom, limits.top, raw.top != 0, screenHeight_);
    // Each frame covers a fraction of the remaining gap: a gap of 100 with easing 10 moves 10, and
    // easing 1 jumps straight to the goal.
    cameraPos_.y += (goalY - cameraPos_.y) / static_cast<float>(cameraEasingY_);
    const float goalX = cameraAxisGoal(follow.x, limits.left, limits.right, raw.right != 0, screenWidth_);
    cameraPos_.x += (goalX - cameraPos_.x) / static_cast<float>(cameraEasingX_);

    // The target's position is a view centre, hence the half-screen shift; it overrides the eased
    // result under the same lock convention as above.
    if (cameraMoveActive_ && cameraTarget_) {
        const CGPoint t = cameraTarget_->position();
        if (activeCameraMoveLock_ != kLockY) cameraPos_.x = t.x - screenWidthHalf_;
        if (activeCameraMoveLock_ != kLockX) cameraPos_.y = t.y - screenHeightHalf_;
    }
    // Control returns to the player once the view centre is within 100 units of the follow point,
    // or while the corner is left of 250 and follow.y differs from the corner's y.
    if (unlockPending_) {
        const float dx = follow.x - (cameraPos_.x + screenWidthHalf_);
        const float dy = follow.y - (cameraPos_.y + screenHeightHalf_);
        if (std::hypot(dx, dy) < kHandBackDistance || (cameraPos_.x < kHandBackLeftEdge && follow.y != cameraPos_.y)) {
            unlockPending_ = false;
            if (player_) player_->unlockActor();
            teleportActive_ = false;
        }
    }
    // Added after easing and before clamping, so a shake never pushes the view past the limits.
    if (shakeCamera_) {
        cameraPos_.x += cameraShakeOffset(shakeStrength_.x, platform::random());
        cameraPos_.y += cameraShakeOffset(shakeStrength_.y, platform::random());
    }
    cameraPos_ = clampCameraPosition(cameraPos_, raw, limits, screen);
    placeLayers();
}

// Uses the raw limits as set, not the zoom-adjusted ones.
HeroRoom PlayLayer::heroRoom() const {
    return heroRoomFor(CameraLimits{cameraLimitTop_, cameraLimitBottom_, cameraLimitLeft_, cameraLimitRight_},
                       largestXPos_);
}

// Positions are zeroed first so that the conversion in centredLayerPosition reflects only each
// layer's new scale, not last frame's offset.
void PlayLayer::placeLayers() {
    const CGPoint half = CGPointMake(screenWidthHalf_, screenHeightHalf_);
    CCNode* planes[] = {actionLayer_, middleParallax_, frontParallax_};
    for (CCNode* plane : planes)
        if (plane) plane->setPosition(CGPointZero);
    for (CCNode* node : {static_cast<CCNode*>(roundedLayer_), planes[0], planes[1], planes[2]})
        if (node) node->setScale(1);
    if (zoomValue_ != 1) {
        const float s = zoomLayerScale(zoomValue_);
        if (roundedLayer_) roundedLayer_->setScale(s);
        if (actionLayer_) actionLayer_->setScale(s);
        // The two parallax planes get their own scale factors, so they zoom at different rates
        // from the action layer.
        if (frontParallax_) frontParallax_->setScale(zoomLayerScale(zoomValue_, 1.5f));
        if (middleParallax_) middleParallax_->setScale(zoomLayerScale(zoomValue_, 0.6f));
    }
    if (actionLayer_) {
        const CGPoint at = centredLayerPosition(
            actionLayer_, CGPointMake(cameraPos_.x + half.x, cameraPos_.y + half.y), half);
        actionLayer_->setPosition(at);
        // The rounded layer follows the action layer at whole-unit positions.
        if (roundedLayer_) roundedLayer_->setPosition(CGPointMake(std::round(at.x), std::round(at.y)));
    }
    // The middle plane tracks half the camera motion and the front plane one and a half times it:
    // a camera x of 200 puts their focus at 100 and 300 past the half width.
    if (middleParallax_)
        middleParallax_->setPosition(centredLayerPosition(
            middleParallax_, CGPointMake(cameraPos_.x * 0.5f + half.x, cameraPos_.y * 0.5f + half.y), half));
    if (frontParallax_)
        frontParallax_->setPosition(centredLayerPosition(
            frontParallax_, CGPointMake(cameraPos_.x * 1.5f + half.x, cameraPos_.y * 1.5f + half.y), half));
    // This node is shifted by the raw corner with no scaling or centring.
    if (parallax_) parallax_->setPosition(CGPointMake(-cameraPos_.x, -cameraPos_.y));
}

// ---- zoom and offsets ----

void PlayLayer::setZoomTargetValue(int target, bool instant, float duration, const std::string& easeType) {
    // A repeated target is ignored, so it neither restarts the tween nor resets the timing.
    if (target == zoomTarget_) return;
    zoomTarget_ = target;
    if (zoomValue_ < static_cast<float>(target)) {
        // More of the level will show: the window widens before the first zoomed frame.
        updateSectionView_ = false;
        calculateNewSectionSpan(target);
    } else {
        updateSectionView_ = true;
    }
    // A tween still running would carry the zoom off again after an instant set.
    stopActionByTag(kTagZoom);
    if (instant) {
        zoomValue_ = static_cast<float>(target);
        zoomActive_ = false;
        return;
    }
    // A duration of 0 means two seconds and an empty ease means "InOut"; zoomFinished runs once
    // the tween ends.
    CCActionInterval* tween = CCActionTweenSetter::actionWithDuration(
        duration == 0 ? kDefaultTweenSeconds : duration, [this](float v) { zoomValue_ = v; }, zoomValue_,
        static_cast<float>(target));
    CCAction* zoom = CCSequence::actionOne(getEasedAction(easeType.empty() ? "InOut" : easeType, tween),
                                           CCCallFunc::actionWithTarget(this, &PlayLayer::zoomFinished));
    zoom->setTag(kTagZoom);
    runAction(zoom);
    zoomActive_ = true;
}

void PlayLayer::updateZoom() {
    // Runs once per deferred request, and only when the live value equals the target.
    if (!updateSectionView_ || zoomValue_ != static_cast<float>(zoomTarget_)) return;
    updateSectionView_ = false;
    calculateNewSectionSpan(static_cast<int>(zoomValue_));
}

// Shared by both axes: stored keeps the last requested target, so the early return compares
// against requests, not against the value mid-tween.
void PlayLayer::tweenCameraOffset(float* offset, float* stored, float target, bool instant, float duration,
                                  const std::string& easeType, int tag) {
    if (target == *stored) return;
    *stored = target;
    stopActionByTag(tag);
    if (instant) {
        *offset = target;
        return;
    }
    CCActionInterval* tween = CCActionTweenSetter::actionWithDuration(
        duration == 0 ? kDefaultTweenSeconds : duration, [offset](float v) { *offset = v; }, *offset, target);
    CCAction* action = getEasedAction(easeType.empty() ? "InOut" : easeType, tween);
    action->setTag(tag);
    runAction(action);
}

void PlayLayer::setOffCameraXTarget(float target, bool instant, float duration, const std::string& easeType) {
    tweenCameraOffset(&offCameraX_, &offCameraXTarget_, target, instant, duration, easeType, kTagOffsetX);
}

void PlayLayer::setOffCameraYTarget(float target, bool instant, float duration, const std::string& easeType) {
    tweenCameraOffset(&offCameraY_, &offCameraYTarget_, target, instant, duration, easeType, kTagOffsetY);
}

// ---- limits, locks and shake ----

void PlayLayer::setCameraLimit(int kind, float value) {
    // Unknown kinds change nothing; a top or right limit of 0 makes updateCamera pass false for
    // that axis to cameraAxisGoal.
    switch (kind) {
        case kLimitTop:
            cameraLimitTop_ = value;
            break;
        case kLimitBottom:
            cameraLimitBottom_ = value;
            break;
        case kLimitLeft:
            cameraLimitLeft_ = value;
            break;
        case kLimitRight:
            cameraLimitRight_ = value;
            break;
        default:
            break;
    }
}

// Takes effect on the next updateCamera, which reads the lock type and point.
void PlayLayer::lockCamera(CGPoint point, int type) {
    staticCamera_ = true;
    lockCam2_ = true;
    activeCameraLock_ = type;
    realCameraPos_ = point;
}

void PlayLayer::unlockCamera() {
    // Ignored while enterCameraActive_ is set, so the camera stays pinned.
    if (!enterCameraActive_) staticCamera_ = false;
}

void PlayLayer::shakeCamera(float duration, CGPoint strength) {
    // A zero duration leaves any running shake untouched. Otherwise the earlier timer is stopped
    // and replaced, and deactivateCameraShake runs when the new one ends.
    if (duration == 0) return;
    stopActionByTag(kTagShake);
    shakeStrength_ = strength;
    shakeCamera_ = true;
    CCAction* timer = CCSequence::actionOne(CCDelayTime::actionWithDuration(duration),
                                            CCCallFunc::actionWithTarget(this, &PlayLayer::deactivateCameraShake));
    timer->setTag(kTagShake);
    runAction(timer);
}

// ---- direct moves ----

void PlayLayer::moveCameraToPosition(CGPoint point) {
    // The given point is a view centre; the camera stores the lower-left corner. An unchanged
    // corner returns before switchVisibility.
    const CGPoint position = CGPointMake(point.x - screenWidthHalf_, point.y - screenHeightHalf_);
    if (CGPointEqualToPoint(position, cameraPos_)) return;
    cameraPos_ = position;
    switchVisibility(point);
}

void PlayLayer::moveCameraTargetToPosition(CGPoint point) {
    // Moving the target as well keeps an active scripted move from pulling the camera back on the
    // next frame.
    if (cameraTarget_) cameraTarget_->setPosition(point);
    moveCameraToPosition(point);
}

void PlayLayer::quickCameraUpdate() {
    // Snaps without easing or clamping; does nothing when there is no player.
    if (player_) moveCameraToPosition(player_->position());
}

}  // namespace glimward
