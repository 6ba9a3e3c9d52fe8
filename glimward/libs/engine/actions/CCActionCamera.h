#pragma once
// Actions that move a node's own camera instead of the node. The orbit swings the camera's eye
// round its centre on a sphere (zenith from the z axis, azimuth in the x-y plane), which turns the
// node in 3D; the flip transitions use it. Radii count in the camera's eye distance (2^-23), so
// in practice only the eye's direction matters.
#include "actions/CCActionInterval.h"

namespace glimward {

class CCActionCamera : public CCActionInterval {
public:
    // Reads the target camera's centre, eye and up vectors (points).
    void startWithTarget(NSObject* target) override;
    // A copy played backwards, so that the action and its reverse can run side by side.
    CCActionInterval* reverse() const override;

protected:
    float centerXOrig_ = 0, centerYOrig_ = 0, centerZOrig_ = 0;
    float eyeXOrig_ = 0, eyeYOrig_ = 0, eyeZOrig_ = 0;
    float upXOrig_ = 0, upYOrig_ = 0, upZOrig_ = 0;
};

class CCOrbitCamera : public CCActionCamera {
public:
    // Angles in degrees.
    static CCOrbitCamera* actionWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                             float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    CCOrbitCamera* copy() const override;
    void startWithTarget(NSObject* target) override;
    // Moves the eye; centre and up stay.
    void update(float t) override;
    // The target camera's eye as radius (in eye distances), zenith and azimuth (radians).
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

private:
    float radius_ = 0, deltaRadius_ = 0;
    float angleZ_ = 0, deltaAngleZ_ = 0;
    float angleX_ = 0, deltaAngleX_ = 0;
    float radZ_ = 0, radDeltaZ_ = 0;
    float radX_ = 0, radDeltaX_ = 0;
};

}  // namespace glimward
