/*
 * Tests collisions against CurvedBlock. The fixture builds a 100 x 50 block whose frame covers (0,
 * 0) to (100, 50), so point coordinates equal world ones. A 10 x 20 recording actor, moved from a
 * last position to a current one, probes the block; contact() joins the calls it receives
 * ("react", "ground:y") into one string. Tests cover standing heights, steep walls, the bottom
 * strip, one-way curves, sideways beam hits, moving the block and building it from a level
 * dictionary.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/CCArray.h"
#include "CurvedBlock.h"
#include "LevelObjectTest.h"

namespace glimward::test {
namespace {

// A curve point and the angle stored with it.
struct P { float x, y, angle; };

class CurvedBlockTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"curve.png"}, 100, 50);
    }
    // A 100 x 50 curve over (0, 0)-(100, 50) through the points.
    CurvedBlock* curve(std::initializer_list<P> points, bool edges = true, bool passable = false) {
        CurvedBlock* block = CurvedBlock::blockWithTexture("curve.png");
        CCArray* list = CCArray::array();
        for (const P& p : points) list->addObject(curvePoint::initWithPoint(CGPointMake(p.x, p.y), p.angle));
        block->setPoints(list);
        block->setStartPosition(CGPointMake(50, 25));
        block->setWidthAndHeight();
        block->setPassable(passable);
        block->setType(kBlockCurved);
        if (edges) {
            block->setupEdges();
        } else {
            block->setIgnoreEdges(true);
        }
        return block;
    }
    // The rectangle is centred on at.x, with its foot 10 below at.y. The last position is saved
    // first, so the block sees movement from last to at.
    Recording<Actor>* walker(CGPoint at, CGPoint last, int kind = kEntityActor) {
        auto* actor = Recording<Actor>::make("e", &log_, CGRectMake(at.x - 5, at.y - 10, 10, 20));
        actor->setPosition(last);
        actor->saveLastPosition();
        actor->setPosition(at);
        actor->setMyType(kind);
        return actor;
    }
    // The log is cleared first, so an empty string means the block made no call on the actor.
    std::string contact(CurvedBlock* block, CGPoint at, CGPoint last, int kind = kEntityActor) {
        log_.clear();
        block->checkCurveCollision(1, walker(at, last, kind));
        std::string joined;
        for (const std::string& call : log_) joined += (joined.empty() ? "" : " ") + call;
        return joined;
    }
};

TEST_F(CurvedBlockTest, EntitiesStandAtTheHeightUnderTheirCentre) {
    CurvedBlock* rising = curve({{0, 0, 0.5f}, {100, 50, 0}});
    CurvedBlock* falling = curve({{0, 50, 0.5f}, {100, 0, 0}});
    struct Case { CurvedBlock* block; float x; const char* reply; };
    // The rising curve goes from (0, 0) to (100, 50). At x 40 the ground is 40 × 50 / 100 = 20,
    // and at x 100 it is 50. The falling curve gives 50 − 20 = 30. At x 120 the actor is past the
    // block and gets nothing.
    for (const Case& c : {Case{rising, 40, "e.ground:20"}, {rising, 100, "e.ground:50"}, {falling, 40, "e.ground:30"},
                          {rising, 120, ""}})
        EXPECT_EQ(contact(c.block, CGPointMake(c.x, 45), CGPointMake(c.x, 45)), c.reply) << c.x;
    EXPECT_FLOAT_EQ(curveHeightAt(CGPointMake(0, 50), CGPointMake(100, 0), 0.5f, 40), 30);
}

TEST_F(CurvedBlockTest, SteepSegmentsAreWallsAtTheirHighEndAndCarryNobody) {
    // The segment from x 40 to 50 rises 40 over 10. The wall sits at its high end, x 50: 5 wide
    // and 40 tall from y 0.
    CurvedBlock* cliff = curve({{0, 0, 0}, {40, 0, 4}, {50, 40, 0}, {100, 40, 0}});
    ASSERT_EQ(cliff->edges().size(), 1u);
    const CGRect wall = cliff->edges()[0];
    EXPECT_EQ(wall.origin.x, 50);
    EXPECT_EQ(wall.origin.y, 0);
    EXPECT_EQ(wall.size.width, 5);
    EXPECT_EQ(wall.size.height, 40);
    EXPECT_EQ(contact(cliff, CGPointMake(45, 30), CGPointMake(45, 30)), "") << "a steep segment carries nobody";
    // At x 52 the actor overlaps the wall, so it is pushed (react) and then set on the flat top at
    // 40.
    EXPECT_EQ(contact(cliff, CGPointMake(52, 20), CGPointMake(52, 20)), "e.react e.ground:40");

    CurvedBlock* open = curve({{0, 0, 0}, {40, 0, 4}, {50, 40, 0}, {100, 40, 0}}, false);
    EXPECT_TRUE(open->edges().empty());
    // Without edges there is no wall, so only the ground call is made.
    EXPECT_EQ(contact(open, CGPointMake(52, 20), CGPointMake(52, 20)), "e.ground:40");
}

TEST_F(CurvedBlockTest, BelowTheCeilingStripOnlyTheStripCounts) {
    CurvedBlock* hill = curve({{0, 0, 0.5f}, {100, 50, 0}});
    // The strip is the block's bottom 2 units.
    EXPECT_EQ(hill->bottomRect().origin.y, 0);
    EXPECT_EQ(hill->bottomRect().size.height, 2);
    // At y −5 the actor spans −15 to 5, which meets the strip (0 to 2). It is reacted on but not
    // grounded. At y −30 it spans −40 to −20 and misses.
    EXPECT_EQ(contact(hill, CGPointMake(40, -5), CGPointMake(40, -5)), "e.react");
    EXPECT_EQ(contact(hill, CGPointMake(40, -30), CGPointMake(40, -30)), "") << "the strip is not met";
}

TEST_F(CurvedBlockTest, AOneWayCurveCatchesFallersAndAlwaysHitRectanglesAndBeams) {
    // A flat, passable curve at y 20. An actor coming down from 31 lands on it, while one rising
    // from 15 passes through. Hit rectangles and laser beams are grounded either way.
    CurvedBlock* ramp = curve({{0, 20, 0}, {100, 20, 0}}, true, true);
    struct Case { float y, lastY; int kind; const char* reply; };
    for (const Case& c : {Case{25, 31, kEntityActor, "e.ground:20"},     // falling onto it
                          {25, 15, kEntityActor, ""},                     // jumping up from 15 below
                          {25, 15, kEntityHitRect, "e.ground:20"},
                          {25, 15, kEntityLaserBeam, "e.ground:20"}})
        EXPECT_EQ(contact(ramp, CGPointMake(50, c.y), CGPointMake(50, c.lastY), c.kind), c.reply) << c.lastY;
}

TEST_F(CurvedBlockTest, ABeamMeetsTheSlopeWhereItsRiseReachesTheBeam) {
    CurvedBlock* hill = curve({{0, 0, 0.5f}, {100, 50, 0}});
    auto* beam = Recording<Actor>::make("beam", &log_, CGRectMake(-200, 24, 10, 2));
    // The beam at y 24 to 26 is 25 up the hill. The block is expected to divide that rise by the
    // point's stored angle value of 0.5, giving x 50. At y 60 the beam is above the hill's top of
    // 50, so the result is −1.
    EXPECT_FLOAT_EQ(hill->checkCurveCollisionSide(0, beam), 50) << "25 / 0.5, not 25 / tan 0.5";
    beam->setPosition(CGPointMake(-200, 60));
    EXPECT_EQ(hill->checkCurveCollisionSide(0, beam), -1.0f);

    // The mound rises to 30 over x 0 to 20, stays flat to 80, then falls to 0 at x 100. At height
    // 15 the falling side is at x 90 and the rising side at x 10. A beam coming from the right
    // meets the falling side first.
    CurvedBlock* mound = curve({{0, 0, 1.5f}, {20, 30, 0}, {80, 30, 1.5f}, {100, 0, 0}}, false);
    beam->setPosition(CGPointMake(300, 15));
    EXPECT_FLOAT_EQ(mound->checkCurveCollisionSide(0, beam), 90) << "falling side, from the right";
    beam->setPosition(CGPointMake(-300, 15));
    EXPECT_FLOAT_EQ(mound->checkCurveCollisionSide(0, beam), 10);

    CurvedBlock* shelf = curve({{0, 30, 0}, {100, 30, 0}}, false);
    for (float x : {300.0f, -300.0f}) {
        beam->setPosition(CGPointMake(x, 30));
        // A positive x puts the beam to the right, so the hit is at the shelf's right end, 100;
        // from the left it is at 0.
        EXPECT_FLOAT_EQ(shelf->checkCurveCollisionSide(0, beam), x > 0 ? 100 : 0) << "a flat segment: its near end";
    }
}

TEST_F(CurvedBlockTest, AMovedCurveCarriesItsPointsAndStrips) {
    CurvedBlock* cliff = curve({{0, 0, 0}, {40, 0, 4}, {50, 40, 0}, {100, 40, 0}});
    // Moving from (50, 25) to (150, 35) shifts the block by (100, 10). Point 0 x goes from 0 to
    // 100, point 2 y from 40 to 50, the wall x from 50 to 150 and the strip y from 0 to 10.
    cliff->setPosition(CGPointMake(150, 35));
    EXPECT_EQ(static_cast<curvePoint*>(cliff->points()->objectAtIndex(0))->position().x, 100);
    EXPECT_EQ(static_cast<curvePoint*>(cliff->points()->objectAtIndex(2))->position().y, 50);
    EXPECT_EQ(cliff->edges()[0].origin.x, 150);
    EXPECT_EQ(cliff->bottomRect().origin.y, 10);
    // The low flat part now runs from x 100 to 140 at y 10, and the high part from 150 to 200 at y
    // 50.
    EXPECT_EQ(contact(cliff, CGPointMake(120, 20), CGPointMake(120, 20)), "e.ground:10");
    EXPECT_EQ(contact(cliff, CGPointMake(170, 60), CGPointMake(170, 60)), "e.ground:50");
    // Moving back to the start position puts the points back where they were.
    cliff->setPosition(CGPointMake(50, 25));
    EXPECT_EQ(static_cast<curvePoint*>(cliff->points()->objectAtIndex(0))->position().x, 0);
}

TEST_F(CurvedBlockTest, TheLevelBuildsCurvesFromTheirPointList) {
    // The level entry holds type, texture, position, scale, and a points dictionary keyed
    // "point_0" to "point_2". The middle point is raised to y 40.
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("type", platform::PlistValue::string("curved"));
    e.set("texture", platform::PlistValue::string("curve.png"));
    e.set("position", point(50, 25));
    e.set("scale", point(1, 1));
    platform::PlistValue points = platform::PlistValue::dict();
    for (int i = 0; i < 3; ++i) {
        platform::PlistValue p = platform::PlistValue::dict();
        p.set("position", point(i * 50.0f, i == 1 ? 40.0f : 0.0f));
        p.set("angle", platform::PlistValue::real(i == 0 ? 0.8 : 0.8));
        points.set("point_" + std::to_string(i), p);
    }
    e.set("points", points);
    auto* block = dynamic_cast<CurvedBlock*>(layer_->createBlock("curved", e));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type(), kBlockCurved);
    ASSERT_EQ(block->points()->count(), 3u);
    EXPECT_EQ(static_cast<curvePoint*>(block->points()->objectAtIndex(1))->position().y, 40);
    EXPECT_FALSE(block->resetByLevel());
}

}  // namespace
}  // namespace glimward::test
