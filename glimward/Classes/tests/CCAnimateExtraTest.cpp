/*
 * Tests CCAnimateExtra, an animate action that can start at a frame offset, wrap around or run a
 * call past its last frame. It also tests CCAnimateFrameCache, the shared cache that reads named
 * lists of sprite part descriptions from plist files. AnimateExtraTest builds eight 10-point
 * frames over one second and reads the shown frame back from the sprite's texture rect.
 * AnimateFrameCacheTest points the bundle path at the fixture folder and purges both shared caches
 * and the path after each test, so loaded frames do not carry over.
 */
#include "CCAnimateExtra.h"

#include <filesystem>
#include <vector>

#include "actions/CCActionInstant.h"
#include "CCAnimateFrameCache.h"
#include "sprites/CCAnimation.h"
#include "base/CCArray.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "EngineTest.h"
#include "platform/LogCapture.h"
#include "SpriteDescription.h"

namespace glimward {
namespace {

// The cache tests give bare file names, which resolve against this folder through setBundlePath.
const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures/animation";

// Frame i is the 10-point cell at x = 10 i, so the shown frame reads back from the texture rect.
class AnimateExtraTest : public test::EngineTest {
protected:
    void SetUp() override {
        CCArray* frames = CCArray::arrayWithCapacity(8);
        for (int i = 0; i < 8; ++i)
            frames->addObject(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(10.0f * i, 0, 10, 10)));
        // Eight frames of 0.125 s make a one-second animation, so update(t) with no offset shows
        // frame floor(8 t). For example, t = 0.5 gives frame 4.
        animation_ = CCAnimation::animationWithFrames(frames, 0.125f);
        sprite_ = CCSprite::node();
        sprite_->onEnter();
    }
    void TearDown() override {
        sprite_->onExit();
        test::EngineTest::TearDown();
    }
    // Frame i starts at x = 10 i, so dividing the rect's x by 10 gives i back.
    int shownFrame() const { return static_cast<int>(sprite_->textureRect().origin.x / 10); }
    // Each started action runs on sprite_ and increments calls_ through its function to call, so
    // the call count is read straight from calls_.
    CCAnimateExtra* started(int offset, bool looped, bool skip) {
        CCAnimateExtra* action = CCAnimateExtra::actionWithAnimation(animation_, false);
        action->setFrameOffset(offset);
        action->setIsLooped(looped);
        action->setSkipCall(skip);
        action->setFunctionToCall(CCCallBlock::actionWithBlock([this] { ++calls_; }));
        action->startWithTarget(sprite_);
        return action;
    }

    CCAnimation* animation_ = nullptr;
    CCSprite* sprite_ = nullptr;
    int calls_ = 0;
};

TEST_F(AnimateExtraTest, AnOffsetAnimationStartsMidWayAndCallsOrWrapsPastItsEnd) {
    struct Step { float t; int frame; int calls; };
    struct Case { int offset; bool looped, skip; std::vector<Step> steps; };
    // With offset 3, t = 0.5 reaches 3 + 4 = frame 7. Without looping, t = 0.625 would be frame 8,
    // so the last frame stays and the call runs once, then again at 0.75. Looped, 8 and 10 wrap to
    // frames 0 and 2. With skip set, no call runs, and offset 0 ends on frame 7 at t = 1 without a
    // call.
    const std::vector<Case> cases{
        {3, false, false, {{0, 3, 0}, {0.5f, 7, 0}, {0.625f, 7, 1}, {0.75f, 7, 2}}},
        {3, true, false, {{0, 3, 0}, {0.5f, 7, 0}, {0.625f, 0, 0}, {0.875f, 2, 0}}},
        {3, false, true, {{0.5f, 7, 0}, {0.625f, 7, 0}, {1.0f, 7, 0}}},
        {0, false, false, {{0, 0, 0}, {0.5f, 4, 0}, {0.999f, 7, 0}, {1.0f, 7, 0}}},
    };
    for (const Case& c : cases) {
        calls_ = 0;
        CCAnimateExtra* action = started(c.offset, c.looped, c.skip);
        for (const Step& s : c.steps) {
            action->update(s.t);
            tick(0);  // runs the queued call
            EXPECT_EQ(shownFrame(), s.frame) << "offset " << c.offset << " looped " << c.looped << " t " << s.t;
            EXPECT_EQ(calls_, s.calls) << "offset " << c.offset << " t " << s.t;
        }
        // currentFrame is expected to agree with the frame last drawn.
        EXPECT_EQ(action->currentFrame(), c.steps.back().frame);
    }
}

// A target that implements CCAnimateExtraTarget is expected to receive the frame object through
// showAnimationFrame rather than through a texture rect change.
TEST_F(AnimateExtraTest, ATargetThatShowsItsOwnFramesIsAskedThroughItsHook) {
    struct PartSprite : CCSprite, CCAnimateExtraTarget {
        // Returns false when asked for the frame already shown, so changes counts only real
        // switches.
        bool showAnimationFrame(NSObject* frame) override {
            if (frame == shown) return false;
            shown = frame;
            ++changes;
            return true;
        }
        NSObject* shown = nullptr;
        int changes = 0;
    };
    // Made with new and init, then released at the end, so the test owns this sprite for its whole
    // run.
    auto* parts = new PartSprite();
    parts->init();
    CCAnimateExtra* action = CCAnimateExtra::actionWithAnimation(animation_, false);
    action->startWithTarget(parts);
    // The times 0, 0.05 and 0.5 land on frames 0, 0 and 4, so two changes are expected and frame 4
    // is left showing.
    for (float t : {0.0f, 0.05f, 0.5f}) action->update(t);
    EXPECT_EQ(parts->shown, animation_->frames()->objectAtIndex(4));
    EXPECT_EQ(parts->changes, 2);
    EXPECT_EQ(action->currentFrame(), 4);
    parts->release();
}

class AnimateFrameCacheTest : public test::EngineTest {
protected:
    void SetUp() override { CCFileUtils::setBundlePath(kFixtures); }
    void TearDown() override {
        CCAnimateFrameCache::purgeSharedSpriteFrameCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCFileUtils::setBundlePath("");
        test::EngineTest::TearDown();
    }
};

TEST_F(AnimateFrameCacheTest, AFileIsReadOnceAndItsPartsKeepTheirOrder) {
    CCSpriteFrame* custom = CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 8, 8));
    // Registered before loading, so the one part marked as using a custom tag is expected to
    // resolve its customTexture to this frame.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(custom, "fireHero_idle_001.png");
    CCAnimateFrameCache* cache = CCAnimateFrameCache::sharedSpriteFrameCache();

    // Read from a copy that then goes away: the second load must not need the file.
    std::filesystem::path copy = std::filesystem::temp_directory_path() / "heroParts_once.plist";
    std::filesystem::copy_file(kFixtures + "/heroParts.plist", copy, std::filesystem::copy_options::overwrite_existing);
    auto first = cache->addSpriteFramesWithFile(copy.string());
    std::filesystem::remove(copy);
    ASSERT_NE(first, nullptr);
    // The file was deleted after the first load, so this call succeeds only because the result for
    // that path is cached and the same object comes back.
    EXPECT_EQ(cache->addSpriteFramesWithFile(copy.string()), first);
    EXPECT_TRUE(first->get("usedTextures").isArray());

    CCArray* idle = cache->spriteFrameByName("idle");
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->count(), 3u);
    // The fields mirror SpriteTransformValues. The parts are checked by index, so the order from
    // the file must be kept.
    struct Expected { float x, y, scaleX, scaleY, flipX, rotation; int z, tag; bool custom; };
    const Expected expected[] = {{10.5f, 20, 1, 0.5f, 1, -15, 1, 10, false},
                                 {0, 32, 0, 0, 0, 0, 2, 11, true},
                                 {4, -6, 0, 0, 0, 0, 3, 12, false}};
    for (uint32_t i = 0; i < 3; ++i) {
        SpriteTransformValues v;
        static_cast<SpriteDescription*>(idle->objectAtIndex(i))->getTransformValues(&v);
        const Expected& e = expected[i];
        EXPECT_EQ(std::vector<float>({v.posX, v.posY, v.scaleX, v.scaleY, v.flipX, v.rotation}),
                  std::vector<float>({e.x, e.y, e.scaleX, e.scaleY, e.flipX, e.rotation})) << "part " << i;
        EXPECT_EQ(v.zOrder, e.z);
        EXPECT_EQ(v.tag, e.tag);
        EXPECT_EQ(v.usesCustomTag, e.custom);
        EXPECT_EQ(v.customTexture, e.custom ? custom : nullptr);
    }
}

TEST_F(AnimateFrameCacheTest, ALaterFileReplacesAFrameOfTheSameName) {
    CCAnimateFrameCache* cache = CCAnimateFrameCache::sharedSpriteFrameCache();
    // The later file loads second, and its idle list of one part with tag 50 replaces the earlier
    // three-part list. A name the later file adds, run_01, becomes available too.
    cache->addSpriteFramesWithFile("heroParts.plist");
    cache->addSpriteFramesWithFile("heroPartsLater.plist");
    CCArray* idle = cache->spriteFrameByName("idle");
    ASSERT_EQ(idle->count(), 1u);
    EXPECT_EQ(static_cast<SpriteDescription*>(idle->objectAtIndex(0))->tag(), 50);
    EXPECT_NE(cache->spriteFrameByName("run_01"), nullptr);
    EXPECT_EQ(cache->spriteFrameByName("jump"), nullptr);

    platform::LogCapture log;
    // A file that cannot be read is expected to yield null and log exactly one line.
    EXPECT_EQ(cache->addSpriteFramesWithFile("missing.plist"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    cache->removeSpriteFrames();
    EXPECT_EQ(cache->spriteFrameByName("idle"), nullptr);
}

TEST_F(AnimateFrameCacheTest, ASecondCacheIsAProgrammingError) {
    CCAnimateFrameCache::sharedSpriteFrameCache();
    // EXPECT_DEATH runs the second construction in a child process. The message must appear in
    // what that process prints as it dies.
    EXPECT_DEATH(new CCAnimateFrameCache(), "Attempted to allocate a second instance of a singleton.");
}

}  // namespace
}  // namespace glimward
