/*
 * Blends two 2D unit vectors along the arc between them, and turns a rotation towards a target by
 * blending unit vectors of the half angles.
 */
#include "Slerp.h"

#include <cmath>

namespace glimward {

namespace {
constexpr float kNearlyEqual = 0.0001f;
}  // namespace

void slerpVector2(CGPoint* out, CGPoint p, CGPoint q, float t) {
    float d = p.x * q.x + p.y * q.y;
    // q and -q lie on the same line, so flipping a q that points away from p makes the blend take
    // the shorter arc.
    if (d < 0) {
        q = CGPointMake(-q.x, -q.y);
        d = -d;
    }
    float wp = 1 - t, wq = t;
    // When the vectors nearly coincide, sin(theta) is close to 0, so plain linear weights are used
    // instead of dividing by it.
    if (1 - d > kNearlyEqual) {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wp = std::sin((1 - t) * theta) / s;
        wq = std::sin(t * theta) / s;
    }
    *out = CGPointMake(p.x * wp + q.x * wq, p.y * wp + q.y * wq);
}

float slerpAngle(float current, float target, float t) {
    // Half angles make the interpolation take the shorter way round the circle.
    CGPoint result;
    // Example: current 0 and target 3π/2 give the half-angle vectors (1, 0) and (-0.707, 0.707).
    // Their dot product is negative, so the second vector flips to the half angle -π/4. The blend
    // then runs from 0 to -π/2, a quarter turn, instead of three quarters.
    slerpVector2(&result, CGPointMake(std::cos(current / 2), std::sin(current / 2)),
                 CGPointMake(std::cos(target / 2), std::sin(target / 2)), t);
    // atan2 lies in (-π, π], so the returned angle lies in (-2π, 2π].
    return 2 * std::atan2(result.y, result.x);
}

}  // namespace glimward
