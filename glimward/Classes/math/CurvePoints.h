#pragma once
// Points on smooth curves through a few control points: a Lagrange polynomial passing through
// every control point at its knot, and a Bezier curve by repeated linear interpolation.
#include "base/CGGeometry.h"

namespace glimward {

// Knots of four control points are 0.33 and 0.66 inside, as the curves were drawn with.
constexpr float kLagrangeKnots4[4] = {0.0f, 0.33f, 0.66f, 1.0f};
constexpr float kLagrangeKnots3[3] = {0.0f, 0.5f, 1.0f};

// The sum of the first count points weighted by their basis values over knotCount knots.
CGPoint lagrangePoint(float t, const CGPoint* points, int count, const float* knots, int knotCount);
// Up to eight control points count.
CGPoint bezierPoint(float t, const CGPoint* points, int count);

}  // namespace glimward
