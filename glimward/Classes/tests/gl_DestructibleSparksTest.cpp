// A destructible block's hit sparks from the bundle's particle file: two quick hits spark from
// both instances, so the second does not cut the first short.
#include <gtest/gtest.h>

#include "BlockDestructable.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"

namespace glimward::test {
namespace {

class DestructibleSparksGLTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        // Gives the block's "crate.png" texture entry a 40 by 40 frame, so the block can be built
        // without loading any image.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 40, 40)), "crate.png");
    }
    void TearDown() override {
        // The frame cache is shared, so the purge keeps this test's frame out of later tests.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorGLTest::TearDown();
    }
};

TEST_F(DestructibleSparksGLTest, HitsAlternateTheTwoSparkInstances) {
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("texture", platform::PlistValue::string("crate.png"));
    e.set("health", platform::PlistValue::integer(5));
    e.set("hitParticle", platform::PlistValue::string("laserHitFire.plist"));
    e.set("destroyParticle", platform::PlistValue::string("0"));
    BlockDestructable* block = BlockDestructable::createDestructable(e);
    ASSERT_NE(block, nullptr);
    CCParticleSystemQuadExtra* first = block->hitParticle01();
    CCParticleSystemQuadExtra* second = block->hitParticle02();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->active());
    // The first hit starts the first instance at the hit point, then hitParticle() turns to the
    // second for the next hit.
    block->takeDamage(1, 5, CGPointMake(10, 20));
    EXPECT_TRUE(first->active());
    EXPECT_FLOAT_EQ(first->position().x, 10);
    EXPECT_EQ(block->hitParticle(), second);
    block->takeDamage(1, 5, CGPointMake(30, 40));
    // The second hit sparks from the other instance, so the first one's sparks are not restarted.
    EXPECT_TRUE(first->active()) << "the first sparks go on";
    EXPECT_TRUE(second->active());
    EXPECT_FLOAT_EQ(second->position().x, 30);
    EXPECT_EQ(block->hitParticle(), first);
    // A third hit comes back to the first instance and moves it to x 50, so the two alternate.
    block->takeDamage(1, 5, CGPointMake(50, 60));
    EXPECT_FLOAT_EQ(first->position().x, 50);
}

}  // namespace
}  // namespace glimward::test
