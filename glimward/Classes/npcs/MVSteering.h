#pragma once
// A small steering engine: each frame forces (wander, flee, seek) add into an acceleration that is
// integrated into a capped velocity and a position handed back to the owner through setPos.
#include "base/CGGeometry.h"

namespace glimward {

class BaseGameEntity;

class MVSteering {
public:
    // Zero caps and vectors, then a random start acceleration in [0, 0.5) on each axis.
    MVSteering* initSteeringWithTarget(BaseGameEntity* owner);

    void setMaxSpeed(float speed);
    void setMaxForce(float force);
    void setSpeedMax(float speed, float force);
    // Speed in [speed - speedRange, speed + speedRange), force in [force - forceRange, force + forceRange).
    void setSpeedMax(float speed, float speedRange, float force, float forceRange);
    void setWanderingRadius(float circleRadius, float lookAhead, float turningAngle);
    // Places the steering at the centre of a w x h box bounding its wander target.
    void setupStartPos(CGPoint centre, float width, float height);
    void setPos(CGPoint point);
    void setPosition(CGPoint point);

    void update(float delta);
    CGPoint steer(CGPoint target, bool ease, float easeDistance);
    void seek(CGPoint target, float factor);
    // Seeks only a target at least `range` away.
    void seek(CGPoint target, float range, float factor);
    void flee(CGPoint point, float panicDistance, float factor);
    void wander(float factor);
    // Mirrors a point outside the box back inside it; a mirrored point turns the wander and brakes.
    CGPoint handleEdges(CGPoint point, float turn);
    void resetVectorsToZero();
    // Takes `factor` of the velocity away (1 stops it).
    void brake(float factor);
    // Every third call: when the point one obstacle radius ahead along the velocity lies in a solid
    // level object, steers away from it. True when it did.
    bool avoidObstacles();
    float obstacleRadius() const { return radius_; }
    void setObstacleRadius(float radius) { radius_ = radius; }

    float maxSpeed() const { return maxSpeed_; }
    float maxForce() const { return maxForce_; }
    CGPoint internalPosition() const { return internalPosition_; }
    CGPoint oldInternalPosition() const { return oldInternalPosition_; }
    CGPoint velocity() const { return velocity_; }
    void setVelocity(CGPoint velocity) { velocity_ = velocity; }
    CGPoint acceleration() const { return acceleration_; }
    void setAcceleration(CGPoint acceleration) { acceleration_ = acceleration; }
    CGPoint steeringForce() const { return steeringForce_; }
    float wanderTheta() const { return wanderTheta_; }
    void setWanderTheta(float theta) { wanderTheta_ = theta; }
    float wanderTurningRadius() const { return wanderTurningRadius_; }
    float leftEdge() const { return leftEdge_; }
    float rightEdge() const { return rightEdge_; }
    float topEdge() const { return topEdge_; }
    float bottomEdge() const { return bottomEdge_; }
    CGPoint position() const { return position_; }

private:
    float maxSpeed_ = 0, maxSpeedSQ_ = 0, maxForce_ = 0, maxForceSQ_ = 0;
    CGPoint internalPosition_, oldInternalPosition_, velocity_, acceleration_, steeringForce_;
    float wanderTheta_ = 0;
    float wanderMaxTurnCircleRadius_ = 0, wanderLookAheadDistance_ = 0, wanderTurningRadius_ = 0;
    float leftEdge_ = 0, rightEdge_ = 0, topEdge_ = 0, bottomEdge_ = 0;
    BaseGameEntity* owner_ = nullptr;  // not owned
    CGPoint position_;
    float radius_ = 0;
    int obstacleCounter_ = 0;
};

}  // namespace glimward
