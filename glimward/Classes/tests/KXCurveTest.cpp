/*
 * Checks curve building: which control points a curve of a given type and order keeps, how samples
 * spread between the end points, which sample counts are refused, and the pixels of the round cap
 * image.
 */
#include <gtest/gtest.h>

#include "CurveData.h"
#include "EngineTest.h"
#include "KXCurve.h"

namespace glimward::test {
namespace {

using KXCurveTest = EngineTest;

TEST_F(KXCurveTest, ControlPointsPastTheOrderAreIgnoredAndUnknownOrdersSampleNothing) {
    KXCurve* curve = KXCurve::curveFromType(kKXCurveLagrange, 2, 10);
    ASSERT_TRUE(curve);
    // Order 2 takes four control points, so index 4 is past the end: setting it leaves the list at
    // four and reading it gives a zero point.
    EXPECT_EQ(curve->paramCount(), 4);
    curve->setPoint(CGPoint{50, 60}, 4);
    EXPECT_EQ(curve->params().size(), 4u);
    EXPECT_EQ(curve->pointAtIndex(4).x, 0);
    for (int i = 0; i < 4; ++i) curve->setPoint(CGPoint{10.0f * i, 5}, i);
    curve->invalidate();
    // Ten samples over points at x 0, 10, 20 and 30 put sample 0 on the first point and sample 9
    // on the last.
    EXPECT_FLOAT_EQ(curve->curve()->samples[9].x, 30);
    EXPECT_FLOAT_EQ(curve->curve()->samples[0].x, 0);

    KXCurve* odd = KXCurve::curveFromType(kKXCurveLagrange, 3, 10);
    for (int i = 0; i < 5; ++i) odd->setPoint(CGPoint{10.0f * i, 5}, i);
    // Flags are cleared first so the check below shows that invalidating an order-3 curve sets
    // none.
    odd->curve()->flags = 0;
    odd->invalidate();
    for (const CGPoint& p : odd->curve()->samples) EXPECT_EQ(p.x, 0);
    EXPECT_EQ(odd->curve()->flags, 0);
}

TEST_F(KXCurveTest, ABezierCurveOfOrderOneRunsFromItsFirstToItsLastPoint) {
    KXCurve* curve = KXCurve::curveFromType(kKXCurveBezier, 1, 5);
    curve->setPoint(CGPoint{0, 0}, 0);
    curve->setPoint(CGPoint{50, 100}, 1);
    curve->setPoint(CGPoint{100, 0}, 2);
    curve->invalidate();
    const std::vector<CGPoint>& s = curve->curve()->samples;
    EXPECT_FLOAT_EQ(s[0].x, 0);
    // Index 2 of 5 samples is t = 0.5, and the quadratic through (0,0), (50,100), (100,0) gives x
    // = 0.25·0 + 0.5·50 + 0.25·100 = 50 and y = 0.5·100 = 50.
    EXPECT_FLOAT_EQ(s[2].x, 50);
    EXPECT_FLOAT_EQ(s[2].y, 50);
    EXPECT_FLOAT_EQ(s[4].x, 100);
}

TEST_F(KXCurveTest, CurvesOfFewerThanTwoSegmentsAreRefused) {
    for (int segments : {-3, 0, 1}) EXPECT_EQ(KXCurve::curveFromType(kKXCurveLagrange, 2, segments), nullptr);
    EXPECT_TRUE(KXCurve::curveFromType(kKXCurveLagrange, 2, 2));
}

TEST_F(KXCurveTest, TheCapIsAWhiteDiscInsideAOnePixelBorder) {
    const CGImage cap = roundCapImage(8);
    ASSERT_EQ(cap.width, 20);
    ASSERT_EQ(cap.height, 20);
    auto alpha = [&](int x, int y) { return cap.pixels[(y * 20 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(10, 10), 255);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(0, 10), 0);
    EXPECT_GT(alpha(1, 10), 0);
    EXPECT_EQ(cap.pixels[(10 * 20 + 10) * 4], 255);
}

}  // namespace
}  // namespace glimward::test
