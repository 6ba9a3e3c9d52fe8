/*
 * Implements the camera actions: on start the base records the target node's camera centre, eye
 * and up, and the orbit then rewrites only the eye on each update, from spherical coordinates
 * round that recorded centre. Degree arguments become radians in two places: the deltas at init
 * and the start angles at start, so update only interpolates. sphericalRadius goes the other way
 * and reads a camera's current eye back into the same units.
 */
#include "actions/CCActionCamera.h"

#include <cmath>

#include "nodes/CCCamera.h"
#include "nodes/CCNode.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.1415927f;
}  // namespace

// ---- CCActionCamera ----

void CCActionCamera::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // targetNode() must yield a node with a camera here; the centre read now stays the fixed point
    // the orbit swings round.
    CCCamera* camera = targetNode()->camera();
    camera->centerX(&centerXOrig_, &centerYOrig_, &centerZOrig_);
    camera->eyeX(&eyeXOrig_, &eyeYOrig_, &eyeZOrig_);
    camera->upX(&upXOrig_, &upYOrig_, &upZOrig_);
}

CCActionInterval* CCActionCamera::reverse() const { return CCReverseTime::actionWithAction(ccAutoreleasedCopy(this)); }

// ---- CCOrbitCamera ----

CCOrbitCamera* CCOrbitCamera::actionWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* orbit = new CCOrbitCamera();
    return ccAutoreleased(orbit,
                          orbit->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}

bool CCOrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    radius_ = radius;
    deltaRadius_ = deltaRadius;
    angleZ_ = angleZ;
    deltaAngleZ_ = deltaAngleZ;
    angleX_ = angleX;
    deltaAngleX_ = deltaAngleX;
    radDeltaZ_ = deltaAngleZ * kDegreesToRadians;
    radDeltaX_ = deltaAngleX * kDegreesToRadians;
    return true;
}

CCOrbitCamera* CCOrbitCamera::copy() const {
    auto* copy = new CCOrbitCamera();
    // Owned by the caller, like every copy; the radian deltas are rebuilt from the stored degrees.
    return ccInitialised(copy, copy->initWithDuration(duration_, radius_, deltaRadius_, angleZ_, deltaAngleZ_, angleX_,
                                                      deltaAngleX_));
}

void CCOrbitCamera::startWithTarget(NSObject* target) {
    CCActionCamera::startWithTarget(target);
    // Start angles are converted on each start, so changing them between runs takes effect on the
    // next start.
    radZ_ = angleZ_ * kDegreesToRadians;
    radX_ = angleX_ * kDegreesToRadians;
}

void CCOrbitCamera::update(float t) {
    // The radius is counted in eye distances and scaled to points; e.g. radius 1 with deltaRadius
    // 0 keeps the eye one eye distance from the centre throughout.
    const float r = (radius_ + deltaRadius_ * t) * CCCamera::getZEye();
    const float za = radZ_ + radDeltaZ_ * t;
    const float xa = radX_ + radDeltaX_ * t;
    // za is the zenith from the z axis and xa the azimuth in the x-y plane; e.g. za = 90° puts the
    // eye level with the centre, and xa = 0 puts it on the +x side.
    const float i = std::sin(za) * std::cos(xa) * r + centerXOrig_;
    const float j = std::sin(za) * std::sin(xa) * r + centerYOrig_;
    const float k = std::cos(za) * r + centerZOrig_;
    targetNode()->camera()->setEyeX(i, j, k);
}

void CCOrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const {
    float ex, ey, ez, cx, cy, cz;
    CCCamera* camera = targetNode()->camera();
    camera->eyeX(&ex, &ey, &ez);
    camera->centerX(&cx, &cy, &cz);
    const float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // These guards keep the divisions below finite when the eye lies on the centre's z axis or on
    // the centre itself. asin only covers −90°..90°, so an eye on the −x side has its azimuth
    // mirrored: an eye straight along −x gives y/s = 0 and azimuth π. The radius is divided by the
    // eye distance, matching the units update multiplies back.
    if (s == 0) s = kFloatEpsilon;
    if (r == 0) r = kFloatEpsilon;
    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? kPi - std::asin(y / s) : std::asin(y / s);
    *radius = r / CCCamera::getZEye();
}

}  // namespace glimward
