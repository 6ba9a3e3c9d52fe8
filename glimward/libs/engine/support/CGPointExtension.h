#pragma once
// 2D vector arithmetic on points and power-of-two rounding, all in single precision.
#include <cstdint>

#include "base/CGGeometry.h"

namespace glimward {

inline CGPoint ccpAdd(CGPoint a, CGPoint b) { return CGPoint{a.x + b.x, a.y + b.y}; }
inline CGPoint ccpSub(CGPoint a, CGPoint b) { return CGPoint{a.x - b.x, a.y - b.y}; }
inline CGPoint ccpMult(CGPoint v, float s) { return CGPoint{v.x * s, v.y * s}; }
inline CGPoint ccpNeg(CGPoint v) { return CGPoint{-v.x, -v.y}; }
inline float ccpDot(CGPoint a, CGPoint b) { return a.x * b.x + a.y * b.y; }

// Smallest power of two at or above x; 0 stays 0 and values above 2^31 wrap to 0.
uint32_t ccNextPOT(uint32_t x);

float ccpLength(CGPoint v);
float ccpDistance(CGPoint a, CGPoint b);
// (0, 0) gives not-a-number components.
CGPoint ccpNormalize(CGPoint v);
// Radians from -pi to pi.
float ccpToAngle(CGPoint v);
CGPoint ccpLerp(CGPoint a, CGPoint b, float alpha);
// Bounds may come in either order; a not-a-number value gives the upper bound.
float clampf(float value, float bound1, float bound2);
CGPoint ccpCompMult(CGPoint a, CGPoint b);
// Counter-clockwise rotation of v about pivot.
CGPoint ccpRotateByAngle(CGPoint v, CGPoint pivot, float angle);

// Lines AB and PQ. True when they meet at A + s(B - A) = P + t(Q - P), or when they coincide
// (then s and t hold the undivided cross products). False for parallel lines and for a line
// given by two equal points, which leaves s and t unwritten. s and t may be null.
bool ccpLineIntersect(CGPoint A, CGPoint B, CGPoint P, CGPoint Q, float* s, float* t);

}  // namespace glimward
