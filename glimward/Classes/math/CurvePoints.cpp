/*
 * Computes points on curves through a handful of control points, either by Lagrange interpolation
 * over given knots or by the Bezier construction of repeated linear interpolation.
 */
#include "CurvePoints.h"

#include <array>

namespace glimward {

// Each point is weighted by its Lagrange basis value, which is 1 at its own knot and 0 at every
// other knot, so the curve passes through points[i] at t = knots[i]. Example: knots {0, 0.5, 1}
// and t = 0.5 give the weights 0, 1, 0, so the result is points[1].
CGPoint lagrangePoint(float t, const CGPoint* points, int count, const float* knots, int knotCount) {
    CGPoint sum{0, 0};
    for (int i = 0; i < count && i < knotCount; ++i) {
        float basis = 1;
        // The product runs over all knotCount knots, so knots past count still shape the weights
        // even though their points add nothing.
        for (int j = 0; j < knotCount; ++j)
            if (j != i) basis *= (t - knots[j]) / (knots[i] - knots[j]);
        sum.x += points[i].x * basis;
        sum.y += points[i].y * basis;
    }
    return sum;
}

CGPoint bezierPoint(float t, const CGPoint* points, int count) {
    if (count <= 0) return CGPoint{0, 0};
    // Curves here have at most four control points; longer lists take their first eight.
    std::array<CGPoint, 8> q{};
    const int n = count < 8 ? count : 8;
    for (int k = 0; k < n; ++k) q[k] = points[k];
    // Each round replaces q[k] with the mix of q[k] and q[k+1] at t, and shortens the list by one.
    // Example with three points at t = 0.5: the result is p0/4 + p1/2 + p2/4. At t = 0 the result
    // is points[0], and at t = 1 it is points[n-1].
    for (int r = n - 1; r >= 1; --r)
        for (int k = 0; k < r; ++k)
            q[k] = CGPoint{(1 - t) * q[k].x + t * q[k + 1].x, (1 - t) * q[k].y + t * q[k + 1].y};
    return q[0];
}

}  // namespace glimward
