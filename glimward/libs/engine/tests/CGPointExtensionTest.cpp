/*
 * These tests check the point and scalar helpers against hand-worked values: power-of-two
 * rounding, lengths, angles, normalisation, interpolation, rotation, clamping and line
 * intersection. The tests need no fixture and no GL.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/CGPointExtension.h"

using namespace glimward;

namespace {

constexpr float kPi = 3.14159265358979f;

// Zero stays zero. Above 2^31, the next power (2^32) does not fit in 32 bits, so the result wraps
// to 0.
TEST(CGPointExtension, NextPowerOfTwoRoundsUpAndWrapsAboveTwoToThe31) {
    struct Case { uint32_t in, out; };
    for (const Case& c : {Case{0, 0}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {1025, 2048},
                          {2147483648u, 2147483648u}, {2147483649u, 0}, {4294967295u, 0}})
        EXPECT_EQ(ccNextPOT(c.in), c.out) << "in=" << c.in;
}

TEST(CGPointExtension, LengthsDistancesAndAngles) {
    EXPECT_FLOAT_EQ(ccpLength(ccp(3, 4)), 5);
    EXPECT_FLOAT_EQ(ccpDistance(ccp(1, 1), ccp(4, 5)), 5);
    // Angles come out as atan2(y, x) would give them: (-1, 0) gives pi, not -pi.
    EXPECT_FLOAT_EQ(ccpToAngle(ccp(0, 1)), kPi / 2);
    EXPECT_FLOAT_EQ(ccpToAngle(ccp(-1, 0)), kPi);
    EXPECT_FLOAT_EQ(ccpToAngle(ccp(0, -1)), -kPi / 2);
}

TEST(CGPointExtension, NormalizeScalesToUnitLengthAndZeroGivesNotANumber) {
    CGPoint n = ccpNormalize(ccp(3, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A zero vector has no direction, so both parts come back NaN rather than zero.
    CGPoint z = ccpNormalize(ccp(0, 0));
    EXPECT_TRUE(std::isnan(z.x));
    EXPECT_TRUE(std::isnan(z.y));
}

TEST(CGPointExtension, LerpCompMultAndRotation) {
    CGPoint l = ccpLerp(ccp(0, 10), ccp(10, 20), 0.25f);
    EXPECT_FLOAT_EQ(l.x, 2.5f);
    EXPECT_FLOAT_EQ(l.y, 12.5f);
    CGPoint m = ccpCompMult(ccp(2, 3), ccp(4, -5));
    EXPECT_FLOAT_EQ(m.x, 8);
    EXPECT_FLOAT_EQ(m.y, -15);
    CGPoint r = ccpRotateByAngle(ccp(1, 0), ccp(0, 0), kPi / 2);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // Rotation is about the pivot: (3, 2) lies 1 right of (2, 2), and half a turn puts it 1 left,
    // at (1, 2).
    CGPoint about = ccpRotateByAngle(ccp(3, 2), ccp(2, 2), kPi);
    EXPECT_NEAR(about.x, 1, 1e-6);
    EXPECT_NEAR(about.y, 2, 1e-6);
}

TEST(CGPointExtension, ClampOrdersItsBounds) {
    struct Case { float value, bound1, bound2, out; };
    // Bounds work in either order, so 10, 0 clamps like 0, 10.
    for (const Case& c : {Case{5, 10, 0, 5}, {-1, 0, 10, 0}, {10, 0, 10, 10}, {11, 10, 0, 10}, {3, 0, 10, 3}})
        EXPECT_EQ(clampf(c.value, c.bound1, c.bound2), c.out) << c.value << " in " << c.bound1 << ".." << c.bound2;
    // NaN comes out as the upper bound, 10.
    EXPECT_EQ(clampf(NAN, 0, 10), 10);
}

TEST(CGPointExtension, LineIntersection) {
    struct Case {
        const char* name;
        CGPoint A, B, P, Q;
        bool meets;
        float s, t;  // -99: left unwritten
    };
    // s and t place the meeting point along AB and along PQ. In the second case the lines meet at
    // (3, 0), which is 3 lengths of AB from A and halfway along PQ. Parallel lines write -1,
    // collinear ones return true with 0, and a degenerate segment leaves both values unwritten.
    const Case cases[] = {
        {"crossing diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, 0.5f, 0.5f},
        {"beyond the segments", {0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3, 0.5f},
        {"parallel distinct", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, -1, -1},
        {"same line, undivided", {0, 0}, {1, 0}, {2, 0}, {3, 0}, true, 0, 0},
        {"A equals B", {1, 1}, {1, 1}, {0, 2}, {2, 0}, false, -99, -99},
        {"P equals Q", {0, 0}, {2, 2}, {5, 5}, {5, 5}, false, -99, -99},
    };
    for (const Case& c : cases) {
        float s = -99, t = -99;
        EXPECT_EQ(ccpLineIntersect(c.A, c.B, c.P, c.Q, &s, &t), c.meets) << c.name;
        EXPECT_FLOAT_EQ(s, c.s) << c.name;
        EXPECT_FLOAT_EQ(t, c.t) << c.name;
    }
}

}  // namespace
