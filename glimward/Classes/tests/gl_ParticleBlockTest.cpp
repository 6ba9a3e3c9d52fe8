// A particle block over the bundle's particle files: made stopped and hidden, switched by group
// calls, its colour and spread set from level values, and file names kept inside the bundle.
#include <gtest/gtest.h>

#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "DirectorGL.h"
#include "ParticleBlock.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class ParticleBlockGLTest : public DirectorGLTest {
protected:
    // A 160x240 director at scale 1 gives the blocks a GL context and a texture cache.
    void SetUp() override { ASSERT_TRUE(startDirector(160, 240, 1)); }
};

TEST_F(ParticleBlockGLTest, ABlockIsMadeStoppedAndHiddenAndItsModeSetsThePositionType) {
    // Free mode gives the relative position type; otherwise the type is grouped.
    for (bool freeMode : {true, false}) {
        ParticleBlock* block = ParticleBlock::particleBlockWithType("coinEffect.plist", "P1", freeMode);
        ASSERT_NE(block, nullptr);
        CCParticleSystemQuadExtra* system = block->particleSystem();
        EXPECT_FALSE(system->active());
        EXPECT_FALSE(system->visible());
        EXPECT_FALSE(block->visible());
        EXPECT_EQ(block->zType(), "P1");
        EXPECT_EQ(system->positionType(), freeMode ? kCCPositionTypeRelative : kCCPositionTypeGrouped);
    }
}

TEST_F(ParticleBlockGLTest, DeactivationByAGroupCallOnlyStopsTheEmission) {
    ParticleBlock* block = ParticleBlock::particleBlockWithType("coinEffect.plist", "P1", false);
    ASSERT_NE(block, nullptr);
    // A direct activation starts the emitter and shows it.
    block->activateObject(kCallDirect);
    EXPECT_TRUE(block->particleSystem()->active());
    EXPECT_TRUE(block->particleSystem()->visible());
    // A direct deactivation stops only the emission: the block stays activated and its ON state
    // stays set.
    block->deactivateObject(kCallDirect);
    EXPECT_FALSE(block->particleSystem()->active());
    EXPECT_TRUE(block->activated()) << "the block stays active";
    EXPECT_TRUE(block->ONState());
    // A section call is what actually deactivates the block.
    block->deactivateObject(kCallSection);
    EXPECT_FALSE(block->activated());
}

TEST_F(ParticleBlockGLTest, StartColourIsPackedBlueGreenRedAndKeepsAlpha) {
    struct Case {
        uint32_t packed;
        float r, g, b;
    };
    ParticleBlock* block = ParticleBlock::particleBlockWithType("coinEffect.plist", "P1", false);
    ASSERT_NE(block, nullptr);
    const float alpha = block->particleSystem()->startColor().a;
    // The lowest byte is red, the next green, the third blue; the top byte is ignored. For
    // 0xAB000033, red is 0x33 / 255 = 0.2, and the 0xAB byte has no effect on any channel.
    for (const Case& c : {Case{0x0000FF, 1, 0, 0}, {0x00FF00, 0, 1, 0}, {0xFF0000, 0, 0, 1}, {0xAB000033, 0.2f, 0, 0}}) {
        block->setStartColor(c.packed);
        const ccColor4F got = block->particleSystem()->startColor();
        EXPECT_FLOAT_EQ(got.r, c.r) << std::hex << c.packed;
        EXPECT_FLOAT_EQ(got.g, c.g) << std::hex << c.packed;
        EXPECT_FLOAT_EQ(got.b, c.b) << std::hex << c.packed;
        // Alpha stays at the value the particle file gave.
        EXPECT_FLOAT_EQ(got.a, alpha);
    }
    block->setXVariance(7);
    block->setYVariance(3);
    EXPECT_EQ(block->particleSystem()->posVar().x, 7);
    EXPECT_EQ(block->particleSystem()->posVar().y, 3);
}

TEST_F(ParticleBlockGLTest, TheTestBlockDrawsFromTheParticleSheetOnceItIsLoaded) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The sheet is loaded first, so the block's system takes its texture from the sheet's frame.
    frames->addSpriteFramesWithFile("particleImgSheet.plist");
    CCSpriteFrame* dot = frames->spriteFrameByName("particle_dot.png");
    ASSERT_NE(dot, nullptr);
    ParticleBlock* block = ParticleBlock::particleBlockWithType("testParticleBlock.plist", "B1", true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->particleSystem()->texture(), dot->texture());
    // Purged so the frames do not carry over into later tests.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}

TEST_F(ParticleBlockGLTest, FileNamesOutsideTheBundleAreRefused) {
    // An absolute path, names that climb out with "..", and an empty name are each refused with a
    // null result and at least one log line.
    for (const char* name : {"/etc/coinEffect.plist", "../coinEffect.plist", "a/../../coinEffect.plist", ""}) {
        platform::LogCapture log;
        EXPECT_EQ(ParticleBlock::particleBlockWithType(name, "P1", false), nullptr) << name;
        EXPECT_FALSE(log.lines.empty()) << name;
    }
}

}  // namespace
}  // namespace glimward::test
