/*
 * Moves an owner with seek, flee and wander forces. Each force call adds a capped force into
 * acceleration_. update then adds acceleration into velocity, capped at maxSpeed_, moves
 * internalPosition_ by that velocity, clears acceleration and passes the new position to the
 * owner's setPos. Forces therefore count only when added between two update calls; a force added
 * after update applies to the next frame. Wander points are kept inside the box from
 * setupStartPos, whose edges stay 0 until it runs. avoidObstacles asks the owner's play world, so
 * it does nothing for an owner without one.
 */
#include "MVSteering.h"

#include <cmath>

#include "BaseGameEntity.h"
#include "GameRandom.h"
#include "PlayWorld.h"

namespace glimward {

namespace {
constexpr float kNearZero = 1.1920929e-7f;
// Upper bound, per axis, of the random start push drawn in initSteeringWithTarget.
constexpr float kStartAcceleration = 0.5f;
// Share of the velocity kept each time a wander point has to be mirrored back inside the box.
constexpr float kEdgeBrake = 0.9f;
constexpr int kObstacleTestEvery = 3;

// Squared lengths are compared with maxSpeedSQ_ and maxForceSQ_, which are kept alongside the
// caps, so no square root is needed for the tests.
float lengthSquared(CGPoint v) { return v.x * v.x + v.y * v.y; }
CGPoint normalised(CGPoint v) { return vectorNormalizeSafe(v.x, v.y); }
CGPoint scaled(CGPoint v, float k) { return CGPointMake(v.x * k, v.y * k); }
}  // namespace

// Both caps start at 0, so until setMaxSpeed or setMaxForce runs, every force and every velocity
// is cut down to zero length by the caps.
MVSteering* MVSteering::initSteeringWithTarget(BaseGameEntity* owner) {
    owner_ = owner;
    maxSpeed_ = maxSpeedSQ_ = maxForce_ = maxForceSQ_ = 0;
    wanderTheta_ = 0;
    resetVectorsToZero();
    internalPosition_ = oldInternalPosition_ = position_ = CGPointZero;
    const float ax = float(randomUnitDraw()) * kStartAcceleration;
    const float ay = float(randomUnitDraw()) * kStartAcceleration;
    acceleration_ = CGPointMake(ax, ay);
    return this;
}

void MVSteering::setMaxSpeed(float speed) {
    // A negative cap becomes 0. The squared copy is refreshed here, since update and steer test
    // against it.
    maxSpeed_ = speed < 0 ? 0 : speed;
    maxSpeedSQ_ = maxSpeed_ * maxSpeed_;
}

void MVSteering::setMaxForce(float force) {
    maxForce_ = force < 0 ? 0 : force;
    maxForceSQ_ = maxForce_ * maxForce_;
}

void MVSteering::setSpeedMax(float speed, float force) {
    setMaxSpeed(speed);
    setMaxForce(force);
}

void MVSteering::setSpeedMax(float speed, float speedRange, float force, float forceRange) {
    // Each cap is drawn once around its centre and then clamped, e.g. speed 2 with range 3 draws
    // from [-1, 5), and any negative draw becomes 0.
    setMaxSpeed(randomFloatBetween(speed - speedRange, speed + speedRange));
    setMaxForce(randomFloatBetween(force - forceRange, force + forceRange));
}

void MVSteering::setWanderingRadius(float circleRadius, float lookAhead, float turningAngle) {
    wanderMaxTurnCircleRadius_ = circleRadius;
    wanderLookAheadDistance_ = lookAhead;
    // The turning value is added to wanderTheta_, which feeds cos and sin, so it is in radians.
    wanderTurningRadius_ = turningAngle;
}

void MVSteering::setupStartPos(CGPoint centre, float width, float height) {
    // The edges are centred on the start point, e.g. centre (100, 50) with width 40 gives a left
    // edge of 80 and a right edge of 120.
    setPos(centre);
    leftEdge_ = centre.x - width / 2;
    rightEdge_ = centre.x + width / 2;
    bottomEdge_ = centre.y - height / 2;
    topEdge_ = centre.y + height / 2;
}

void MVSteering::setPos(CGPoint point) {
    // setPos moves both the reported and the integrated position. setPosition alone leaves
    // internalPosition_ as it was, so the next update continues from there and overwrites that
    // move.
    setPosition(point);
    oldInternalPosition_ = internalPosition_;
    internalPosition_ = point;
}

void MVSteering::setPosition(CGPoint point) {
    position_ = point;
    if (owner_) owner_->setPos(point);
}

void MVSteering::update(float delta) {
    oldInternalPosition_ = internalPosition_;
    // Velocity gains the whole acceleration each call, whatever the delta; only the position step
    // below is scaled by delta.
    velocity_ = CGPointMake(velocity_.x + acceleration_.x, velocity_.y + acceleration_.y);
    // Above the cap, the velocity keeps its direction and is cut to exactly maxSpeed_.
    if (lengthSquared(velocity_) > maxSpeedSQ_) velocity_ = scaled(normalised(velocity_), maxSpeed_);
    internalPosition_ = CGPointMake(internalPosition_.x + delta * velocity_.x, internalPosition_.y + delta * velocity_.y);
    // Cleared so that each frame's forces are summed anew.
    acceleration_ = CGPointZero;
    setPosition(internalPosition_);
}

CGPoint MVSteering::steer(CGPoint target, bool ease, float easeDistance) {
    // s starts as the offset from the integrated position to the target. If the target is within
    // the near-zero distance, s is returned unchanged and unscaled.
    CGPoint s = CGPointMake(target.x - internalPosition_.x, target.y - internalPosition_.y);
    const float distanceSQ = lengthSquared(s);
    if (distanceSQ > kNearZero) {
        float m = maxSpeed_;
        // With easing, inside easeDistance the multiplier shrinks in proportion to the distance,
        // e.g. maxSpeed 2, offset (30, 40) and easeDistance 100 gives distance 50 and m = 2 * 50 /
        // 100 = 1.
        if (ease && distanceSQ < easeDistance * easeDistance) m = maxSpeed_ * std::sqrt(distanceSQ) / easeDistance;
        s = scaled(s, m);
        s = CGPointMake(s.x - velocity_.x, s.y - velocity_.y);
        // The offset, scaled by m and minus the current velocity, is capped to maxForce_ in
        // length.
        if (lengthSquared(s) > maxForceSQ_) s = scaled(normalised(s), maxForce_);
    }
    // Kept for steeringForce(), so the last computed force can be read later.
    steeringForce_ = s;
    return s;
}

void MVSteering::seek(CGPoint target, float factor) {
    CGPoint f = steer(target, false, 1.0f);
    if (factor != 1) f = scaled(f, factor);
    acceleration_ = CGPointMake(acceleration_.x + f.x, acceleration_.y + f.y);
}

void MVSteering::seek(CGPoint target, float range, float factor) {
    // Inside `range` no force is added at all; there is no slowdown near the target.
    if (pointDistanceSquared(target, internalPosition_) < range * range) return;
    seek(target, factor);
}

void MVSteering::flee(CGPoint point, float panicDistance, float factor) {
    // Beyond panicDistance the point is ignored. Inside it, the eased steer toward the point is
    // subtracted, which pushes away from it.
    if (pointDistanceSquared(point, internalPosition_) > panicDistance * panicDistance) return;
    CGPoint f = steer(point, true, panicDistance);
    if (factor != 1) f = scaled(f, factor);
    acceleration_ = CGPointMake(acceleration_.x - f.x, acceleration_.y - f.y);
}

void MVSteering::wander(float factor) {
    // r lies in [-1, 1); it both jitters the wander angle and, when nonzero, lets handleEdges turn
    // it further.
    const float r = 2 * float(randomUnitDraw()) - 1;
    wanderTheta_ += r * wanderTurningRadius_;
    const CGPoint ahead = scaled(normalised(velocity_), wanderLookAheadDistance_);
    // The wander circle sits lookAhead ahead along the heading and is mirrored into the box before
    // the target on its rim is chosen.
    const CGPoint centre =
        handleEdges(CGPointMake(internalPosition_.x + ahead.x, internalPosition_.y + ahead.y), r);
    const CGPoint target = CGPointMake(centre.x + wanderMaxTurnCircleRadius_ * std::cos(wanderTheta_),
                                       centre.y + wanderMaxTurnCircleRadius_ * std::sin(wanderTheta_));
    CGPoint f = steer(target, false, 1.0f);
    if (factor != 1) f = scaled(f, factor);
    acceleration_ = CGPointMake(acceleration_.x + f.x, acceleration_.y + f.y);
}

// Each axis reflects across the edge it crossed, e.g. right edge 100 and x 110 gives 90. A point
// more than a box width outside can stay outside after one reflection.
CGPoint MVSteering::handleEdges(CGPoint point, float turn) {
    bool mirrored = false;
    if (point.x > rightEdge_) {
        point.x = rightEdge_ - (point.x - rightEdge_);
        mirrored = true;
    } else if (point.x < leftEdge_) {
        point.x = leftEdge_ - (point.x - leftEdge_);
        mirrored = true;
    }
    if (point.y > topEdge_) {
        point.y = topEdge_ - (point.y - topEdge_);
        mirrored = true;
    } else if (point.y < bottomEdge_) {
        point.y = bottomEdge_ - (point.y - bottomEdge_);
        mirrored = true;
    }
    if (!mirrored) return point;
    // A mirrored point turns the wander angle by one more turning step, except when the draw was
    // exactly 0.
    if (turn != 0) wanderTheta_ += wanderTurningRadius_;
    velocity_ = scaled(velocity_, kEdgeBrake);
    return point;
}

// Keeps 1 - factor of the velocity, e.g. factor 0.25 leaves 75%. A factor above 1 reverses it.
void MVSteering::brake(float factor) { velocity_ = scaled(velocity_, 1 - factor); }

bool MVSteering::avoidObstacles() {
    // The point test walks nine sections of the level: not worth doing every frame.
    if (++obstacleCounter_ < kObstacleTestEvery) return false;
    // The counter resets only when a probe is due, so the checks fall on every third call, e.g.
    // calls 3, 6 and 9.
    obstacleCounter_ = 0;
    PlayWorld* world = owner_ ? owner_->playWorld() : nullptr;
    if (!world) return false;
    // The probe point lies one obstacle radius ahead along the heading; with radius_ 0 it is the
    // current position.
    const CGPoint heading = scaled(normalised(velocity_), radius_);
    const CGPoint ahead = CGPointMake(internalPosition_.x + heading.x, internalPosition_.y + heading.y);
    // A 1 by 1 rectangle centred on the probe point stands in for that point in the world's
    // collision test.
    if (!world->willCollide(CGRectMake(ahead.x - 0.5f, ahead.y - 0.5f, 1, 1), false)) return false;
    // The eased steer toward the blocked point is subtracted, so the push away from it grows with
    // the radius.
    const CGPoint f = steer(ahead, true, radius_);
    acceleration_ = CGPointMake(acceleration_.x - f.x, acceleration_.y - f.y);
    return true;
}

void MVSteering::resetVectorsToZero() {
    // The integrated position is kept, so after this call the steering restarts from rest where it
    // stands.
    velocity_ = acceleration_ = steeringForce_ = CGPointZero;
}

}  // namespace glimward
