/*
 * Supplies the shared random draws, each scaled from ccRandom() into [0, 1), plus small point
 * helpers built on the cocos point extension functions.
 */
#include "GameRandom.h"

#include <cmath>

#include "support/CGPointExtension.h"
#include "support/ccRandom.h"

namespace glimward {

double randomUnitDraw() { return static_cast<double>(ccRandom()) / 2147483648.0; }

// Example: a = 2, b = 4 and a draw of 0.25 give 2.5.
float randomFloatBetween(float a, float b) { return static_cast<float>(a + (b - a) * randomUnitDraw()); }

int weightedRandomCount(float min, float max) {
    const int first = static_cast<int>(min);
    double sum = 0;
    for (int i = first; i <= max; ++i) sum += i;
    const double draw = randomUnitDraw();
    double total = 0;
    for (int i = first; i <= max; ++i) {
        // The running total of the weights reaches 1 at max. Example for (1, 3): the sum is 6 and
        // the totals are 0.5, 0.833 and 1, so a draw of 0.6 first passes at i = 2 and returns 2.
        total += (static_cast<double>(min) + max - i) / sum;
        if (draw <= total) return i;
    }
    // This is reached only if rounding keeps the total below the draw.
    return first;
}

CGPoint vectorNormalizeSafe(float x, float y) {
    float length = std::sqrt(x * x + y * y);
    // For a zero vector the divisor becomes 0.001, so the result is (0, 0) instead of a division
    // by zero.
    if (length < 1.1920929e-7f) length = 0.001f;
    return CGPoint{x / length, y / length};
}

// This skips the square root, for comparisons where only the order of distances matters.
float pointDistanceSquared(CGPoint a, CGPoint b) {
    const CGPoint d = ccpSub(a, b);
    return ccpDot(d, d);
}

float pointDistance(CGPoint a, CGPoint b) { return ccpDistance(a, b); }

}  // namespace glimward
