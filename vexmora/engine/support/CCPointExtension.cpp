/*
 * Plane point helpers: Euclidean distance, scaling to unit length with an exact-zero guard, and
 * clamping between two bounds given in either order.
 */
#include "CCPointExtension.h"

#include <cmath>

namespace engine {

float ccpDistance(const CCPoint& p, const CCPoint& q) {
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

CCPoint ccpNormalize(const CCPoint& p) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y);
    if (length == 0) {
        return CCPoint();
    }
    const float k = 1.0f / length;
    return CCPoint(p.x * k, p.y * k);
}

float clampf(float value, float bound1, float bound2) {
    // The bounds are sorted first: clampf(12, 10, 0) gets lo 0 and hi 10, and returns 10.
    const float lo = bound1 < bound2 ? bound1 : bound2;
    const float hi = bound1 < bound2 ? bound2 : bound1;
    if (value < lo) {
        return lo;
    }
    return value < hi ? value : hi;
}

}  // namespace engine
