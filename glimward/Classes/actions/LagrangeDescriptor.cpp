/*
 * Samples a Lagrange curve without moving anything. Initialisation sets a 2 s duration, stores the
 * start point and lets PathSamples::run call update in 0.01 s steps. Each call adds the curve
 * point at t, with the end point used for the finish test.
 */
#include "LagrangeDescriptor.h"

#include "CurvePoints.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kSamplerSeconds = 2.0f;
constexpr float kStepSeconds = 0.01f;
}  // namespace

LagrangeDescriptor* LagrangeDescriptor::createLagrangeDescriptor(_ccBezierConfig config, float maxDistance,
                                                                 CGPoint startPos) {
    auto* sampler = new LagrangeDescriptor();
    return ccAutoreleased(sampler, sampler->initWithConfig(config, maxDistance, startPos));
}

bool LagrangeDescriptor::initWithConfig(_ccBezierConfig config, float maxDistance, CGPoint startPos) {
    if (!KXActionLagrangeTo::initWithDuration(kSamplerSeconds, config)) return false;
    samples_.maxDistance = maxDistance;
    // This must come before run, because every sample reads params_[0]; the other three points
    // were set by the init above.
    startFromPosition(startPos);
    samples_.run(this, kStepSeconds, "LagrangeDescriptor");
    return true;
}

void LagrangeDescriptor::startFromPosition(CGPoint position) {
    elapsed_ = 0;
    firstTick_ = true;
    params_[0] = position;
}

void LagrangeDescriptor::update(float t) {
    // params_[3] is the end point, so sampling stops once a point lies within maxDistance of it.
    samples_.add(lagrangePoint(t, params_, 4, kLagrangeKnots4, 4), params_[3]);
}

}  // namespace glimward
