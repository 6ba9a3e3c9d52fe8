/*
 * Tests the curve helpers and the path samplers. lagrangePoint must return its points exactly at
 * the knots, and bezierPoint reduces to a line for two points and a constant for one.
 * KXActionLagrangeTo moves its target through its start, then the config's two control points,
 * then the end. The Lagrange and Bezier descriptors record points roughly a maximum distance apart
 * from a start until close to the curve's end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BezierDescriptor.h"
#include "support/CGPointExtension.h"
#include "CurvePoints.h"
#include "EngineTest.h"
#include "KXActionLagrangeTo.h"
#include "LagrangeDescriptor.h"

namespace glimward::test {
namespace {

using CurvesTest = EngineTest;

TEST_F(CurvesTest, LagrangePassesExactlyThroughItsPointsAtTheKnots) {
    const CGPoint line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const CGPoint bent[4] = {{5, 7}, {-3, 40}, {60, -2}, {12, 9}};
    // Equality is exact, not approximate, for both a straight and a bent set of points.
    for (const CGPoint* points : {line, bent})
        for (int i = 0; i < 4; ++i) {
            const CGPoint p = lagrangePoint(kLagrangeKnots4[i], points, 4, kLagrangeKnots4, 4);
            EXPECT_EQ(p.x, points[i].x) << "knot " << i;
            EXPECT_EQ(p.y, points[i].y) << "knot " << i;
        }
    const CGPoint three[3] = {{0, 0}, {10, 20}, {30, 0}};
    // Three points with t = 0.5 are expected to give exactly the middle point, (10, 20).
    const CGPoint middle = lagrangePoint(0.5f, three, 3, kLagrangeKnots3, 3);
    EXPECT_EQ(middle.x, 10);
    EXPECT_EQ(middle.y, 20);
}

TEST_F(CurvesTest, BezierOfTwoPointsIsLinearAndOfOnePointConstant) {
    const CGPoint two[2] = {{0, 10}, {100, 30}};
    const CGPoint one[1] = {{7, 8}};
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const CGPoint p = bezierPoint(t, two, 2);
        EXPECT_FLOAT_EQ(p.x, 100 * t);
        EXPECT_FLOAT_EQ(p.y, 10 + 20 * t);
        const CGPoint q = bezierPoint(t, one, 1);
        EXPECT_EQ(q.x, 7);
        EXPECT_EQ(q.y, 8);
    }
}

TEST_F(CurvesTest, TheLagrangeActionMovesItsNodeThroughTheControlPoints) {
    CCNode* node = CCNode::node();
    node->setPosition(CGPoint{4, 2});
    // The config's order is end (90, 0), first control (30, 60), second control (60, −60). The
    // node's position (4, 2) is taken as the start.
    _ccBezierConfig config{{90, 0}, {30, 60}, {60, -60}};
    KXActionLagrangeTo* action = KXActionLagrangeTo::actionWithDuration(1, config);
    action->startWithTarget(node);
    struct Case { float t; CGPoint at; };
    for (const Case& c : {Case{0, {4, 2}}, {0.33f, {30, 60}}, {0.66f, {60, -60}}, {1, {90, 0}}}) {
        action->update(c.t);
        EXPECT_EQ(node->position().x, c.at.x) << "t " << c.t;
        EXPECT_EQ(node->position().y, c.at.y) << "t " << c.t;
    }
    // The copy keeps the duration. It is not autoreleased, so the test releases it.
    KXActionLagrangeTo* copy = action->copy();
    EXPECT_EQ(copy->duration(), 1);
    copy->startWithTarget(node);
    copy->update(1);
    EXPECT_EQ(node->position().x, 90);
    copy->release();
}

// Straight paths from (100, 100) to (300, 100) covered at even speed by both samplers.
void expectSpacedPoints(const std::vector<CGPoint>& points, CGPoint first, float firstTolerance) {
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x, first.x, firstTolerance);
    EXPECT_NEAR(points.front().y, first.y, 1e-3);
    for (size_t i = 1; i < points.size(); ++i) {
        const float gap = ccpDistance(points[i - 1], points[i]);
        // Each gap must be just above the maximum distance of 10, but below 12.5.
        EXPECT_GT(gap, 10) << "point " << i;
        EXPECT_LT(gap, 12.5) << "point " << i;
    }
    // Sampling ends at the first sample within 10 of the end.
    EXPECT_LE(points.back().x, 291);
    EXPECT_GT(points.back().x, 278);
}

TEST_F(CurvesTest, SamplersRecordAPointEveryMaximumDistanceUntilNearTheEnd) {
    // The control points lie on the straight line from (100, 100) to (300, 100). For the Bezier
    // sampler they sit at exact thirds, so it moves at even speed.
    _ccBezierConfig lagrange{{300, 100}, {166, 100}, {232, 100}};
    LagrangeDescriptor* l = LagrangeDescriptor::createLagrangeDescriptor(lagrange, 10, CGPoint{100, 100});
    // finished() reports that sampling reached the end.
    EXPECT_TRUE(l->finished());
    expectSpacedPoints(l->pointContainer(), CGPoint{100, 100}, 1e-3);

    _ccBezierConfig bezier{{300, 100}, {166.6667f, 100}, {233.3333f, 100}};
    BezierDescriptor* b = BezierDescriptor::createBezierDescriptor(bezier, 10, CGPoint{100, 100});
    EXPECT_TRUE(b->finished());
    expectSpacedPoints(b->pointContainer(), CGPoint{100, 100}, 1e-3);
}

TEST_F(CurvesTest, AStartNearTheOriginIsNotRecorded) {
    _ccBezierConfig config{{203, 4}, {69, 4}, {135, 4}};
    LagrangeDescriptor* l = LagrangeDescriptor::createLagrangeDescriptor(config, 10, CGPoint{3, 4});
    ASSERT_FALSE(l->pointContainer().empty());
    // The first sample is measured from the origin (5 away), so the first point comes 5 or 6 on.
    EXPECT_GT(l->pointContainer().front().x, 7.5);
    EXPECT_LT(l->pointContainer().front().x, 9.5);
}

TEST_F(CurvesTest, AMaximumDistanceOfZeroOrLessSamplesNothing) {
    _ccBezierConfig config{{300, 100}, {166, 100}, {232, 100}};
    for (float distance : {0.0f, -5.0f}) {
        // A distance of zero or less must record no points at all, in either sampler.
        EXPECT_TRUE(LagrangeDescriptor::createLagrangeDescriptor(config, distance, CGPoint{100, 100})->pointContainer().empty());
        EXPECT_TRUE(BezierDescriptor::createBezierDescriptor(config, distance, CGPoint{100, 100})->pointContainer().empty());
    }
}

// With a distance so small that no sample comes near enough, sampling still ends at t = 1.
TEST_F(CurvesTest, EverySamplerStopsAtTheEndOfItsCurve) {
    _ccBezierConfig loop{{120, 100}, {500, 900}, {-400, 800}};
    // With a distance of 1e-6, nearly every step records a point. The bounds therefore show the
    // Lagrange sampler taking about 200 steps in t and the Bezier sampler about 100, both stopping
    // at t = 1.
    LagrangeDescriptor* l = LagrangeDescriptor::createLagrangeDescriptor(loop, 1e-6f, CGPoint{100, 100});
    EXPECT_GE(l->pointContainer().size(), 195u);
    EXPECT_LE(l->pointContainer().size(), 202u);
    BezierDescriptor* b = BezierDescriptor::createBezierDescriptor(loop, 1e-6f, CGPoint{100, 100});
    EXPECT_GE(b->pointContainer().size(), 95u);
    EXPECT_LE(b->pointContainer().size(), 102u);
}

}  // namespace
}  // namespace glimward::test
