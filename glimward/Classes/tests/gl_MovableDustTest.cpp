// A crate's dust over the bundle's particle files: a hard landing bursts, a soft one does not, and
// pushing runs the trail until six updates after the last push.
#include <gtest/gtest.h>

#include "particles/CCParticleSystem.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "MovableBlock.h"

namespace glimward::test {
namespace {

// Counts calls to playHitGroundEffect in place of its own effect, so tests can see whether a
// landing fired.
class CountedCrate : public MovableBlock {
public:
    int landings = 0;
    void playHitGroundEffect() override { ++landings; }
};

class MovableDustGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(160, 240, 1));
        // A 32 x 32 frame with no texture is registered under the crate's name. Its half width of
        // 16 is the spread the landing dust is expected to have.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 32, 32)), "dustCrate.png");
    }
    CountedCrate* crate() {
        auto* made = new CountedCrate();
        EXPECT_TRUE(made->initWithSpriteFrameName("dustCrate.png"));
        made->autorelease();
        return made;
    }
};

TEST_F(MovableDustGLTest, OnlyAHardLandingBurstsDust) {
    struct Case { float speed; int landings; };
    // A landing at -5 is hard and bursts dust, while -3 is soft and does not. Either way the
    // vertical velocity ends at zero.
    for (const Case& c : {Case{-5, 1}, {-3, 0}}) {
        CountedCrate* block = crate();
        ASSERT_NE(block->landingEffect(), nullptr);
        ASSERT_NE(block->pushEffect(), nullptr);
        EXPECT_FALSE(block->landingEffect()->active());
        EXPECT_EQ(block->landingEffect()->posVar().x, 16) << "the dust spreads over the crate's width";
        block->setYVelocity(c.speed);
        block->hitGround();
        EXPECT_EQ(block->landings, c.landings) << c.speed;
        EXPECT_EQ(block->landingEffect()->active(), c.landings == 1) << c.speed;
        EXPECT_EQ(block->yVelocity(), 0);
    }
}

TEST_F(MovableDustGLTest, PushDustRunsWhilePushed) {
    CountedCrate* block = crate();
    block->activatePushEffect();
    EXPECT_TRUE(block->pushEffect()->active());
    // One push, followed by six updates at 60 per second, is expected to leave the trail stopped.
    for (int frame = 0; frame < 6; ++frame) block->update(1.0f / 60);
    EXPECT_FALSE(block->pushEffect()->active());
}

}  // namespace
}  // namespace glimward::test
