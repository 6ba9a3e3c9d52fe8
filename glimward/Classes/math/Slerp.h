#pragma once
// Turning a rotation smoothly towards a target along the shorter arc.
#include "base/CGGeometry.h"

namespace glimward {

// The angle t of the way from current to target (radians), the shorter way round.
float slerpAngle(float current, float target, float t);
// Spherical interpolation of two 2D unit vectors, the shorter way round.
void slerpVector2(CGPoint* out, CGPoint from, CGPoint to, float t);

}  // namespace glimward
