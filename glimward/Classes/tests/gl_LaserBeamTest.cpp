// A laser beam drawn from the bundle's laser sheet: a blocked beam lights the screen up to the
// block and no further, with its sparks 10 short of the cut.
#include <gtest/gtest.h>

#include "Block.h"
#include "CCParticleSystemQuadExtra.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "LaserBeam.h"

namespace glimward::test {
namespace {

// Sprite frames from laserTest.plist are loaded before any beam is created, and they are purged
// before the base teardown.
class LaserBeamGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("laserTest.plist");
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
    }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
    // Sum of the red, green and blue channels, from 0 to 765.
    static int brightness(const platform::Rgba& p) { return p[0] + p[1] + p[2]; }

    CCScene* scene_ = nullptr;
};

TEST_F(LaserBeamGLTest, ABlockedBeamIsLitUpToTheBlockAndSparksTenShort) {
    LaserBeam* beam = LaserBeam::createLaserBeamWithSpriteFrameName("fireLaser_01.png", 500);
    ASSERT_NE(beam, nullptr);
    beam->setPosition(CGPointMake(100, 160));
    beam->setDirection(kLaserRight);
    scene_->addChild(beam);
    beam->activateObject(kCallDirect);
    // Doubling the vertical scale makes the beam thick enough to cover the sampled row.
    beam->setScaleY(2);

    Block* wall = Block::node();
    wall->setSpriteWidth(20);
    wall->setSpriteHeight(100);
    wall->setPosition(CGPointMake(230, 160));
    // Thirty frames at 1/60 s, each reporting the wall as hit.
    for (int frame = 0; frame < 30; ++frame) {
        beam->update(1.0f / 60);
        beam->collisionReact(1, wall);
    }
    // 120 is the distance from the origin at x 100 to x 220, the wall's left side if its 20-wide
    // sprite is centred on x 230.
    EXPECT_FLOAT_EQ(beam->length(), 120);
    ASSERT_NE(beam->hitEmitter(), nullptr) << "the bundle's laserHitFire.plist";
    EXPECT_TRUE(beam->hitShowing());
    EXPECT_FLOAT_EQ(beam->hitEmitter()->position().x, 210);
    EXPECT_FLOAT_EQ(beam->hitEmitter()->position().y, 160);

    director_->drawScene();
    // Rows are flipped for GL: x 160 lies between origin and wall, x 260 lies past the wall, and x
    // 60 lies behind the origin.
    const int lit = brightness(gl_->pixel(160, 320 - 160));
    const int beyond = brightness(gl_->pixel(260, 320 - 160));
    const int before = brightness(gl_->pixel(60, 320 - 160));
    EXPECT_GT(lit, 150) << "the beam's middle";
    EXPECT_LT(beyond, 20) << "nothing past the block";
    EXPECT_LT(before, 20) << "nothing behind the origin";
}

TEST_F(LaserBeamGLTest, AFrostBeamTakesTheFrostSparks) {
    LaserBeam* beam = LaserBeam::createLaserBeamWithSpriteFrameName("frostLaser_01.png", 300);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->projType(), 1);
    ASSERT_NE(beam->hitEmitter(), nullptr) << "the bundle's laserHitFrost.plist";
    ASSERT_NE(beam->shineEffect(), nullptr);
    // The frost shine starts with full blue and zero alpha.
    EXPECT_FLOAT_EQ(beam->shineEffect()->startColor().b, 1.0f);
    EXPECT_FLOAT_EQ(beam->shineEffect()->startColor().a, 0);
    // An unknown frame name gives no beam.
    EXPECT_EQ(LaserBeam::createLaserBeamWithSpriteFrameName("noSuchLaser.png", 300), nullptr);
}

}  // namespace
}  // namespace glimward::test
