/*
 * Samples a cubic Bézier path as a 2-second interval action. Set-up stores the control and end
 * points relative to the start position, gives samples_ the maximum distance and runs it over this
 * action with a 0.02-second step. update(t) evaluates the curve and passes each point to samples_
 * with the absolute end point.
 */
#include "BezierDescriptor.h"

#include "support/CGPointExtension.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kSamplerSeconds = 2.0f;
constexpr float kStepSeconds = 0.02f;
}  // namespace

BezierDescriptor* BezierDescriptor::createBezierDescriptor(_ccBezierConfig config, float maxDistance,
                                                           CGPoint startPos) {
    auto* sampler = new BezierDescriptor();
    return ccAutoreleased(sampler, sampler->initWithConfig(config, maxDistance, startPos));
}

bool BezierDescriptor::initWithConfig(_ccBezierConfig config, float maxDistance, CGPoint startPos) {
    if (!CCActionInterval::initWithDuration(kSamplerSeconds)) return false;
    config_ = config;
    samples_.maxDistance = maxDistance;
    startFromPosition(startPos);
    samples_.run(this, kStepSeconds, "BezierDescriptor");
    return true;
}

// Apply once per configuration: a second call subtracts the position again.
void BezierDescriptor::startFromPosition(CGPoint position) {
    startPosition_ = position;
    config_.controlPoint_1 = ccpSub(config_.controlPoint_1, position);
    config_.controlPoint_2 = ccpSub(config_.controlPoint_2, position);
    config_.endPosition = ccpSub(config_.endPosition, position);
}

void BezierDescriptor::update(float t) {
    // Cubic Bernstein weights with the start term folded into startPosition_: t = 0 gives the
    // start, t = 1 the start plus the relative end.
    const float u = 1 - t;
    CGPoint p = startPosition_;
    p = ccpAdd(p, ccpMult(config_.controlPoint_1, 3 * t * u * u));
    p = ccpAdd(p, ccpMult(config_.controlPoint_2, 3 * t * t * u));
    p = ccpAdd(p, ccpMult(config_.endPosition, t * t * t));
    samples_.add(p, ccpAdd(startPosition_, config_.endPosition));
}

}  // namespace glimward
