#pragma once
// The random helpers every level object, actor and effect shares, and three point helpers.
// Draws come from the process-wide generator (seeded from the clock or --seed) as ccRandom() / 2^31.
#include "base/CGGeometry.h"

namespace glimward {

// A draw in [0, 1).
double randomUnitDraw();
// a + (b - a) x draw: a value in [a, b).
float randomFloatBetween(float a, float b);
// A count from the integer part of min up to max, count i weighted (min + max - i): for (1, 3) the
// counts 1, 2, 3 come 3/6, 2/6, 1/6 of the time.
int weightedRandomCount(float min, float max);

// (x, y) / length, a length below float epsilon counting as 0.001.
CGPoint vectorNormalizeSafe(float x, float y);
float pointDistanceSquared(CGPoint a, CGPoint b);
float pointDistance(CGPoint a, CGPoint b);

}  // namespace glimward
