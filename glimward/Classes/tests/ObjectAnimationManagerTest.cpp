/*
 * Tests how the object animation manager builds animations for blocks from the objects fixtures:
 * start and looped frame sequences, custom rotate and pulse loops, fades for objects without
 * frames, effect animations, capped frame counts and a missing definitions file. SetUp registers
 * textureless 10-point frames whose x origin identifies each frame, so shownCell can read back
 * which frame a block shows. TearDown purges the shared manager and both caches, so each test
 * loads everything afresh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ObjectAnimationManager.h"
#include "PlayWorldTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures/objects";

// The torch's frames are 10-point cells: start frame i at x = 10 i, looped frame i at x = 100 + 10 i,
// so the frame shown reads back from the texture rectangle.
class ObjectAnimationManagerTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        CCFileUtils::setBundlePath(kFixtures);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (int i = 1; i <= 4; ++i) {
            // The torch gets three start frames at x 10 to 30 and four looped frames at x 110 to
            // 140; spark gets two at x 210 and 220.
            if (i <= 3) frames->addSpriteFrame(cell(10 * i), name("torch_start_", i));
            frames->addSpriteFrame(cell(100 + 10 * i), name("torch_looped_", i));
        }
        for (int i = 1; i <= 2; ++i) frames->addSpriteFrame(cell(200 + 10 * i), name("spark_", i));
        container_ = CCNode::node();
        // The container is entered so that blocks parented to it run their actions.
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        // Purging the manager makes the next sharedState read its file again rather than reuse
        // this test's instance.
        ObjectAnimationManager::purgeSharedState();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        PlayWorldTest::TearDown();
    }
    static CCSpriteFrame* cell(float x) { return CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(x, 0, 10, 10)); }
    static std::string name(const char* prefix, int i) {
        char text[48];
        std::snprintf(text, sizeof text, "%s%03d.png", prefix, i);
        return text;
    }
    Block* animatedBlock(platform::PlistValue object) {
        Block* block = Block::node();
        block->setPlayLayer(layer_);
        block->setParentContainer(container_);
        block->setAnimated(true);
        // The object dictionary's texture, customAnim and skipStartAnim keys decide which
        // animations are attached to the block.
        ObjectAnimationManager::sharedState()->getAnimations(object, block);
        return block;
    }
    static platform::PlistValue object(const std::string& texture, const std::string& custom = "",
                                       bool skipStart = false) {
        platform::PlistValue o = platform::PlistValue::dict();
        o.set("texture", platform::PlistValue::string(texture));
        if (!custom.empty()) o.set("customAnim", platform::PlistValue::string(custom));
        if (skipStart) o.set("skipStartAnim", platform::PlistValue::boolean(true));
        return o;
    }
    // Adding 0.5 before truncating reads a rectangle origin such as 109.99 as cell 110 instead of
    // 109.
    static int shownCell(Block* b) { return static_cast<int>(b->textureRect().origin.x + 0.5f); }

    CCNode* container_ = nullptr;
};

TEST_F(ObjectAnimationManagerTest, TheTorchLightsUpOverItsStartFramesThenLoops) {
    Block* torch = animatedBlock(object("torch.png"));
    ASSERT_NE(torch->startAnimation(), nullptr);
    ASSERT_NE(torch->loopedAnimation(), nullptr);
    torch->activateObject(kCallDirect);
    EXPECT_EQ(shownCell(torch), 10) << "the start frame shows at once";
    EXPECT_TRUE(torch->sleeping()) << "a starting block sleeps";
    // Mid-frame samples every 0.1 s: three start frames, then looped 1 to 4 and round again.
    const int expected[] = {10, 20, 30, 110, 120, 130, 140, 110, 120};
    float t = 0;
    for (int cellX : expected) {
        run(0.05f, 0.01f);
        t += 0.05f;
        EXPECT_EQ(shownCell(torch), cellX) << "at " << t << " s";
        run(0.05f, 0.01f);
        t += 0.05f;
    }
    // Once the start frames have finished, the block wakes up and is no longer starting up.
    EXPECT_FALSE(torch->sleeping());
    EXPECT_FALSE(torch->startingUp());
}

TEST_F(ObjectAnimationManagerTest, CustomLoopsTurnOrPulseAndZeroMeansNone) {
    // "rotate_-45" with the start animation skipped gives no start animation and a loop that turns
    // the block by -45 each second.
    Block* turning = animatedBlock(object("plain.png", "rotate_-45", true));
    EXPECT_EQ(turning->startAnimation(), nullptr);
    turning->activateObject(kCallDirect);
    // Each turn's first frame only starts it, so a second loses one 60th of its turn.
    run(1.0f);
    EXPECT_NEAR(turning->rotation(), -45, 1.0f);
    run(1.0f);
    // The tolerance doubles because each second loses about one 60th of its turn.
    EXPECT_NEAR(turning->rotation(), -90, 2.0f);

    // "0" counts as no custom loop, so the torch keeps its looped frames; an unknown name like
    // "sway" yields no loop, while "pulsing" works even on a frameless plain.png.
    EXPECT_NE(animatedBlock(object("torch.png", "0"))->loopedAnimation(), nullptr) << "\"0\" is no custom loop";
    EXPECT_EQ(animatedBlock(object("torch.png", "sway"))->loopedAnimation(), nullptr);
    EXPECT_NE(animatedBlock(object("plain.png", "pulsing"))->loopedAnimation(), nullptr);
}

TEST_F(ObjectAnimationManagerTest, AnObjectWithoutFramesFadesInAndOut) {
    Block* b = animatedBlock(object("plain.png"));
    EXPECT_FLOAT_EQ(b->startOpacity(), 0) << "every reset hides it again";
    EXPECT_EQ(b->opacity(), 0);
    EXPECT_NE(b->fadeAnimation(), nullptr);
    b->activateObject(kCallDirect);
    // The fade-in reaches full opacity within 0.3 s; after deactivation, the fade-out reaches 0
    // within 0.4 s and the block is removed from its parent.
    run(0.3f);
    EXPECT_EQ(b->opacity(), 255);
    b->deactivateObject(kCallDirect);
    run(0.4f);
    EXPECT_EQ(b->opacity(), 0);
    EXPECT_EQ(b->parent(), nullptr) << "faded, then removed";
}

TEST_F(ObjectAnimationManagerTest, EffectsWithoutFramesGiveNoAction) {
    ObjectAnimationManager* manager = ObjectAnimationManager::sharedState();
    // spark has frames, so it yields an animation and is stored in the shared animation cache;
    // "empty" and "unknown" give null, and so does an effect built from "empty".
    EXPECT_NE(manager->getAnimationForType("spark"), nullptr);
    EXPECT_NE(CCAnimationCache::sharedAnimationCache()->animationByName("spark"), nullptr);
    EXPECT_EQ(manager->getAnimationForType("empty"), nullptr);
    EXPECT_EQ(manager->getAnimationForType("unknown"), nullptr);
    EXPECT_EQ(manager->createEffectAnimation("empty", container_), nullptr);
}

// A frame count from data costs only the frames that can exist: a huge one is neither allocated
// nor walked.
TEST_F(ObjectAnimationManagerTest, AFrameCountTakesOnlyTheFramesThatExist) {
    struct Case {
        const char* frames;
        int shown;
    };
    // The counts 2147483647 and 999 are both capped at the four looped frames that exist, 2 takes
    // two, and the most negative int gives none.
    for (const Case& c : {Case{"2147483647", 4}, Case{"999", 4}, Case{"2", 2}, Case{"-2147483648", 0}}) {
        platform::PlistValue part = platform::PlistValue::dict();
        part.set("frames", platform::PlistValue::string(c.frames));
        part.set("delay", platform::PlistValue::string("0.1"));
        const auto start = std::chrono::steady_clock::now();
        CCAnimation* animation = ObjectAnimationManager::animationFromFrames("torch_looped_", part);
        // Microseconds for the frames that exist, where walking two billion names would take an hour.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0) << c.frames;
        // A null animation counts as zero frames.
        EXPECT_EQ(animation ? static_cast<int>(animation->frames()->count()) : 0, c.shown) << c.frames;
    }
}

TEST_F(ObjectAnimationManagerTest, AMissingFileLogsOnceAndTheNextInstanceReadsAgain) {
    // This directory has no definitions file, so the first sharedState has nothing to read.
    CCFileUtils::setBundlePath(kFixtures + "/none");
    platform::LogCapture log;
    ObjectAnimationManager* manager = ObjectAnimationManager::sharedState();
    // The second call returns the existing instance without reading again, which is why exactly
    // one line mentions the manager.
    ObjectAnimationManager::sharedState();
    size_t told = 0;
    for (const std::string& line : log.lines) told += line.find("ObjectAnimationManager") != std::string::npos;
    EXPECT_EQ(told, 1u) << log.all();
    EXPECT_TRUE(manager->animationList().empty());
    // After a purge and a restored path, the new instance reads the file and finds the torch.
    ObjectAnimationManager::purgeSharedState();
    CCFileUtils::setBundlePath(kFixtures);
    EXPECT_TRUE(ObjectAnimationManager::sharedState()->animationList().contains("torch"));
}

}  // namespace
}  // namespace glimward::test
