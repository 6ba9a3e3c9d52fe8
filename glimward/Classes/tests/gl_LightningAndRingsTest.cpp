// The lightning bolt's shape from its seed and its pixels against its own line mask; the alert
// ring's timing and pixels; and the item hooks that leave a ring and a flash in the level.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>

#include "actions/CCActionManager.h"
#include "CCCircleAlert.h"
#include "nodes/CCScene.h"
#include "DirectorGL.h"
#include "Lightning.h"

namespace glimward::test {
namespace {

TEST(LightningBolt, TheSeedShapesTheBoltAndTheSizesSetItsPointCount) {
    std::vector<CGPoint> points;
    points.reserve(200);
    // The segment runs from the origin straight down 100 points, with displacement 160, minimum 8
    // and seed 0, and its points are appended to the reserved vector.
    const CGPoint mid = Lightning::boltSegment(CGPointZero, CGPointMake(0, -100), 160, 8, 0, &points);
    EXPECT_FLOAT_EQ(mid.x, -80) << "seed 0 draws 0 first: the midpoint moves by -d/2";
    // The expected counts fit one split for each displacement not below the minimum: 160, 80, 40,
    // 20 and 10 give 2^5 = 32 segments of two endpoints each, which is 64 points.
    EXPECT_EQ(points.size(), 64u);

    Lightning* bolt = Lightning::lightningWithStrikePoint(CGPointMake(40, -200), CGPointMake(90, -120));
    bolt->setSeed(7);
    struct Case { int displacement, minimum; bool split; size_t points; };
    // On the same fit, 6/8 never splits and gives 2 points, and 640/5 splits eight times to give
    // 512. A zero minimum is expected to stop at 1 << 14 points, and split adds 32 points to the
    // 64.
    for (const Case& c : {Case{160, 8, false, 64}, {160, 8, true, 96}, {6, 8, false, 2}, {640, 5, false, 512},
                          {1 << 20, 0, false, 1 << 14}}) {
        bolt->setDisplacement(c.displacement);
        bolt->setMinDisplacement(c.minimum);
        bolt->setSplit(c.split);
        const std::vector<CGPoint> first = bolt->buildBolt();
        EXPECT_EQ(first.size(), c.points) << c.displacement << "/" << c.minimum << " split " << c.split;
        // The capacity is compared after the build, so the buffer must already be at least as
        // large as the points just returned.
        EXPECT_GE(bolt->capacity(), first.size()) << "the buffer grew with the sizes, not while drawing";
        // Kept as a reference into the bolt, while first is a copy, so the loop compares a rebuild
        // with the earlier result.
        const std::vector<CGPoint>& again = bolt->buildBolt();
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_TRUE(CGPointEqualToPoint(first[i], again[i])) << "the same seed, the same bolt";
    }
}

class LightningAndRingsTest : public DirectorGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startDirector(160, 240, 1)); }
    // One frame of the director with the node alone in the scene, on black.
    void drawAlone(CCNode* node) {
        CCScene* scene = CCScene::node();
        scene->addChild(node);
        // drawAlone runs twice in one test. The first call has no running scene and must start
        // one, and the second must replace it.
        if (director_->runningScene())
            director_->replaceScene(scene);
        else
            director_->runWithScene(scene);
        clock_.tick();
        director_->drawScene();
        // Detaching without cleanup leaves the node's state as it was, so it can join the next
        // scene.
        scene->removeChild(node, false);
    }
    bool lit(int x, int y, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                // The scene's y grows upward, so 240 - y turns it into the pixel reader's row.
                const auto p = gl_->pixel(x + dx, 240 - (y + dy));
                // Any pixel in the (2r+1)-wide square whose channels sum above 150 counts. Radius
                // 1 checks 3 x 3 pixels, and radius 0 checks only the point.
                if (p[0] + p[1] + p[2] > 150) return true;
            }
        return false;
    }
};

TEST_F(LightningAndRingsTest, TheBoltLightsItsOwnLinesAndNothingFarFromThem) {
    Lightning* bolt = Lightning::lightningWithStrikePoint(CGPointMake(0, -180));
    bolt->setSeed(12345);
    bolt->setPosition(CGPointMake(80, 210));
    bolt->stopAllActions();
    bolt->setVisible(true);
    drawAlone(bolt);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The same seed rebuilds exactly the points that were just drawn, as the first test checks.
    const std::vector<CGPoint> points = bolt->buildBolt();
    int samples = 0, hits = 0;
    // The points come in pairs, one pair per line. Each line is sampled at a quarter, a half and
    // three quarters along.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        for (float t = 0.25f; t < 1; t += 0.25f) {
            const float x = 80 + points[i].x + (points[i + 1].x - points[i].x) * t;
            const float y = 210 + points[i].y + (points[i + 1].y - points[i].y) * t;
            // Samples closer than 2 pixels to the 160 x 240 edge are dropped, so the 3 x 3 window
            // never reads outside the window.
            if (x < 2 || x > 157 || y < 2 || y > 237) continue;
            ++samples;
            hits += lit(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 1);
        }
    ASSERT_GT(samples, 40);
    EXPECT_GE(hits, samples * 9 / 10) << "the bolt's segments are lit";
    for (const CGPoint corner : {CGPointMake(5, 5), CGPointMake(155, 5), CGPointMake(5, 235), CGPointMake(155, 235)})
        EXPECT_FALSE(lit(static_cast<int>(corner.x), static_cast<int>(corner.y), 0)) << "far from the bolt";

    bolt->setOpacity(0);
    drawAlone(bolt);
    EXPECT_FALSE(lit(80, 120, 3)) << "opacity 0 draws nothing";
}

TEST_F(LightningAndRingsTest, AnAlertRingIsDrawnAtItsRadius) {
    CCCircleAlert* ring = CCCircleAlert::circleWaveWithStartR(40, 40, 1.0f);
    ring->setColor(ccColor3B{255, 255, 0});
    ring->setPosition(CGPointMake(80, 120));
    // With its actions removed, the ring stays at its start radius of 40.
    CCActionManager::sharedManager()->removeAllActionsFromTarget(ring);
    drawAlone(ring);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // (120, 120) is 40 to the right of the centre, and (80, 160) is 40 above it.
    EXPECT_TRUE(lit(120, 120, 2));
    EXPECT_TRUE(lit(80, 160, 2));
    EXPECT_FALSE(lit(80, 120, 3)) << "no spoke to the centre";
    // This point lies at radius 20, inside the ring.
    EXPECT_FALSE(lit(100, 120, 3));
}

TEST_F(LightningAndRingsTest, RingsTweenRadiusAndOpacityFreeOfTheTimeWarp) {
    CCAction::setGlobalTimeWarp(0.5f);
    CCCircleAlert* alert = CCCircleAlert::circleWaveWithStartR(0, 100, 0.3f);
    // A zero tick starts each new action, and the tiny tick that follows gives its first real
    // update.
    tick(0);  // an action's first update starts it
    tick(0.0001f);
    EXPECT_NEAR(alert->opacity(), 150, 1) << "a 0.3 s alert drops to 150 at once";
    CCCircleAlert* shortAlert = CCCircleAlert::circleWaveWithStartR(0, 100, 0.1f);
    tick(0);
    tick(0.0001f);
    EXPECT_NEAR(shortAlert->opacity(), 150, 1) << "shorter than the fade: no negative hold";

    CCCircleWave* wave = CCCircleWave::circleWaveWithStartR(0, 250, 0.5f);
    tick(0);
    // 31 ticks of 1/60 s add up to about 0.517 s, just past the wave's 0.5 s. Under the 0.5 warp
    // it would only be half done.
    for (int i = 0; i < 31; ++i) tick(1.0f / 60);
    EXPECT_FLOAT_EQ(wave->radius(), 250);
    EXPECT_FLOAT_EQ(wave->opacity(), 0);
    EXPECT_FLOAT_EQ(alert->radius(), 100);
    EXPECT_FLOAT_EQ(alert->opacity(), 0);
}

}  // namespace
}  // namespace glimward::test
