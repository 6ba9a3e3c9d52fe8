/*
 * Out-of-line vector helpers built on the header's inline add, subtract, scale and dot.
 */
#include "support/CGPointExtension.h"

#include <cmath>

namespace glimward {

uint32_t ccNextPOT(uint32_t x) {
    // Subtracting one first keeps an exact power: 8 becomes 7, stays 7 after smearing, and adding
    // one gives 8; 5 becomes 4, smears to 7 and gives 8.
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

float ccpLength(CGPoint v) { return std::sqrt(ccpDot(v, v)); }

float ccpDistance(CGPoint a, CGPoint b) { return ccpLength(ccpSub(a, b)); }

CGPoint ccpNormalize(CGPoint v) { return ccpMult(v, 1.0f / ccpLength(v)); }

float ccpToAngle(CGPoint v) { return std::atan2(v.y, v.x); }

CGPoint ccpLerp(CGPoint a, CGPoint b, float alpha) {
    // alpha is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate along
    // the line.
    return ccpAdd(ccpMult(a, 1.0f - alpha), ccpMult(b, alpha));
}

float clampf(float value, float bound1, float bound2) {
    float lower = bound1 > bound2 ? bound2 : bound1;
    float upper = bound1 > bound2 ? bound1 : bound2;
    if (value < lower) return lower;
    if (value < upper) return value;
    return upper;
}

CGPoint ccpCompMult(CGPoint a, CGPoint b) { return CGPoint{a.x * b.x, a.y * b.y}; }

CGPoint ccpRotateByAngle(CGPoint v, CGPoint pivot, float angle) {
    CGPoint r = ccpSub(v, pivot);
    float c = std::cos(angle);
    float s = std::sin(angle);
    return ccpAdd(CGPoint{r.x * c - r.y * s, r.x * s + r.y * c}, pivot);
}

bool ccpLineIntersect(CGPoint A, CGPoint B, CGPoint P, CGPoint Q, float* s, float* t) {
    if (CGPointEqualToPoint(A, B) || CGPointEqualToPoint(P, Q)) return false;
    CGPoint BA = ccpSub(B, A);
    CGPoint QP = ccpSub(Q, P);
    CGPoint AP = ccpSub(A, P);
    // With A(0,0), B(2,0), P(1,-1) and Q(1,1), the denominator is 4 and both cross products are 2,
    // so s = t = 0.5 at (1,0).
    float denominator = QP.y * BA.x - QP.x * BA.y;
    float sv = QP.x * AP.y - QP.y * AP.x;
    float tv = BA.x * AP.y - BA.y * AP.x;
    // These are written undivided before the parallel test, so with a zero denominator s and t
    // hold the raw cross products whatever is returned.
    if (s) *s = sv;
    if (t) *t = tv;
    if (denominator == 0) return sv == 0 || tv == 0;
    if (s) *s = sv / denominator;
    if (t) *t = tv / denominator;
    return true;
}

}  // namespace glimward
