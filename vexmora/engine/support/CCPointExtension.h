#pragma once
// Point and scalar helpers used by particles and scrolling.
#include "CCGeometry.h"

namespace engine {

float ccpDistance(const CCPoint& p, const CCPoint& q);
// The zero vector normalises to the zero point.
CCPoint ccpNormalize(const CCPoint& p);
// The bounds may come in either order.
float clampf(float value, float bound1, float bound2);

}  // namespace engine
