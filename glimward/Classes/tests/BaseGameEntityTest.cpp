/*
 * Checks the behaviour every level entity shares, using Blocks made by blockAt under a root node
 * that SetUp enters. It covers filing into sections, per-frame delta scaling and timed warps,
 * positions of connected children, sticky riders, the flash effect, and saving and resetting. The
 * root must be entered so that actions run on the blocks advance under run(); TearDown exits it
 * before PlayWorldTest's own teardown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/CCActionInterval.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

class BaseGameEntityTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        root_ = CCNode::node();
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        PlayWorldTest::TearDown();
    }
    // A block of that collision size at the point, running under the root.
    Block* blockAt(CGPoint at, CGSize size) {
        Block* block = Block::node();
        block->setPlayLayer(layer_);
        block->setTextureRect(CGRectMake(0, 0, size.width, size.height));
        block->setWidthAndHeight();
        block->setStartPosition(at);
        root_->addChild(block);
        return block;
    }

    CCNode* root_ = nullptr;
};

TEST_F(BaseGameEntityTest, RefilingUnderANewIndexMovesListsAndActivatesBySection) {
    loadLevelOfSize(2000, 400);
    RecordingBlock* b = RecordingBlock::make("b", &log_);
    CCArray* three = layer_->sections()[3];
    CCArray* four = layer_->sections()[4];
    // Filing into section 3 without activation logs nothing. Moving to section 4 with activation
    // logs one activation and takes the block out of section 3's list.
    b->addToSection(three, 3, false);
    EXPECT_TRUE(log_.empty());
    b->addToSection(four, 4, true);
    EXPECT_EQ(log_, CallLog{"b.activate:1"});
    EXPECT_FALSE(three->containsObject(b));
    EXPECT_TRUE(four->containsObject(b));
    // Same index: nothing, not even the list.
    b->addToSection(three, 4, true);
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_TRUE(four->containsObject(b));
    EXPECT_EQ(b->currentSection(), 4);
}

TEST_F(BaseGameEntityTest, FrameDeltaIsCappedThenScaledByBothWarps) {
    Block* b = blockAt(CGPointZero, CGSizeMake(10, 10));
    struct Case { float seconds, own, global, delta; };
    // The delta is seconds x 60, capped at 3, then multiplied by both warps. For example, 0.1 s is
    // 6 frames, capped to 3, and 3 x 0.5 x 0.5 gives 0.75, while one frame at own warp 0.5 gives
    // 0.5. The last case leaves the global warp at 1.
    for (const Case& c : {Case{0.1f, 1, 1, 3.0f}, {0.1f, 0.5f, 0.5f, 0.75f}, {1.0f / 60, 1, 1, 1.0f},
                          {1.0f / 60, 0.5f, 1, 0.5f}}) {
        b->setTimeWarpValue(c.own);
        CCNode::setGlobalTimeWarp(c.global);
        EXPECT_FLOAT_EQ(b->getDeltaValue(c.seconds), c.delta) << c.seconds << " s, warps " << c.own << ", " << c.global;
    }
}

TEST_F(BaseGameEntityTest, ATimedWarpSlowsActionsAndReturnsAfterRealSecondsOnce) {
    Block* b = blockAt(CGPointZero, CGSizeMake(10, 10));
    b->runAction(CCMoveBy::actionWithDuration(4, CGPointMake(120, 0)));
    // A 120 move over 4 s at half speed covers 30 in 2 s. The warp returns after 8 s of unwarped
    // time, so it still holds at 7.9 s and is back to 1 at 8.1 s.
    b->applyTimeWarp(0.5f, 8);
    run(2);
    EXPECT_NEAR(b->position().x, 30, 1) << "half speed";
    run(5.9f);
    EXPECT_FLOAT_EQ(b->timeWarp(), 0.5f);
    run(0.2f);
    EXPECT_FLOAT_EQ(b->timeWarp(), 1.0f) << "back after 8 s of unwarped time";

    // A second call replaces the pending return.
    b->applyTimeWarp(0.5f, 8);
    run(4);
    // The new warp of 0.25 replaces the pending return: it holds 5 s after this call and ends 8.1
    // s after it.
    b->applyTimeWarp(0.25f, 8);
    run(5);
    EXPECT_FLOAT_EQ(b->timeWarp(), 0.25f);
    run(3.1f);
    EXPECT_FLOAT_EQ(b->timeWarp(), 1.0f);

    b->stopAllActions();
    // A warp of 1.0 schedules no return action.
    b->applyTimeWarp(1.0f, 5);
    EXPECT_EQ(b->numberOfRunningActions(), 0u) << "warp 1.0 schedules nothing";
}

TEST_F(BaseGameEntityTest, ChildrenFollowTheParentDirectlyOrThroughItsTransform) {
    Block* parent = blockAt(CGPointMake(100, 100), CGSizeMake(20, 10));
    Block* child = blockAt(CGPointZero, CGSizeMake(4, 4));
    child->setOffX(10);
    child->setOffY(-5);
    parent->addToConnectedChildren(child);
    // A connected child follows at the parent's position plus its offsets: (200 + 10, 50 - 5).
    parent->setPosition(CGPointMake(200, 50));
    EXPECT_FLOAT_EQ(child->position().x, 210);
    EXPECT_FLOAT_EQ(child->position().y, 45);

    // Relative: the parent's centre + offsets, turned and scaled with the parent.
    child->setUseRelativePos(true);
    child->setDefaultRotation(5);
    parent->setScale(2);
    parent->setRotation(90);
    // The parent's 20 x 10 size puts its centre at (10, 5), and the offsets (10, -5) give the
    // local point (20, 0). In world terms, the offset doubled to (20, -10) and turned 90 degrees
    // clockwise gives (-10, -20) from (200, 50).
    const CGPoint expected = parent->convertToWorldSpace(CGPointMake(10 + 10, 5 - 5));
    EXPECT_NEAR(child->position().x, expected.x, 1e-3);
    EXPECT_NEAR(child->position().y, expected.y, 1e-3);
    EXPECT_NEAR(child->position().x, 200 - 10, 1e-3) << "offset (10, -5) x 2, turned a quarter clockwise";
    EXPECT_NEAR(child->position().y, 50 - 20, 1e-3);
    // A relative child's rotation is the parent's 90 plus its default 5.
    EXPECT_FLOAT_EQ(child->rotation(), 95);
    child->setLockRotation(true);
    parent->setRotation(0);
    EXPECT_FLOAT_EQ(child->rotation(), 95) << "a locked child keeps its rotation";
}

TEST_F(BaseGameEntityTest, ARiderFollowsItsCarrierAndDropsWhenItSleeps) {
    Block* carrier = blockAt(CGPointMake(0, 0), CGSizeMake(40, 10));
    Block* rider = blockAt(CGPointMake(0, 10), CGSizeMake(10, 10));
    // Sticking locks the rider to the carrier's y. After the carrier moves to (6, 2), the rider
    // keeps its 10 offset and goes from (0, 10) to (6, 12).
    carrier->stickyBlock(rider);
    EXPECT_TRUE(rider->lockedToY());
    EXPECT_TRUE(carrier->applyingSticky());
    carrier->setPosition(CGPointMake(6, 2));
    rider->applySticky();
    EXPECT_FLOAT_EQ(rider->position().x, 6);
    EXPECT_FLOAT_EQ(rider->position().y, 12);

    // Once the carrier sleeps, the next applySticky detaches the rider, clears both flags and
    // leaves it where it was.
    carrier->setSleeping(true);
    carrier->setPosition(CGPointMake(12, 2));
    rider->applySticky();
    EXPECT_FLOAT_EQ(rider->position().x, 6) << "a sleeping carrier carries nobody";
    EXPECT_FALSE(rider->lockedToY());
    EXPECT_EQ(rider->baseParentBlock(), nullptr);
    EXPECT_FALSE(carrier->applyingSticky());
}

TEST_F(BaseGameEntityTest, AFlashUnderItsOwnParentStillEndsInItsColour) {
    Block* b = blockAt(CGPointZero, CGSizeMake(10, 10));
    b->setParentContainer(root_);
    b->setFlashParent(root_);
    b->setColor(ccc3(10, 20, 30));
    // The flash switches to additive drawing and a red of 175. After 0.3 s it returns to the
    // block's own colour and leaves the block under the same parent, even though the flash parent
    // is that parent.
    b->playFlashEffect();
    EXPECT_TRUE(b->addDrawMode());
    EXPECT_EQ(b->color().r, 175);
    run(0.3f);
    EXPECT_FALSE(b->addDrawMode());
    EXPECT_EQ(b->parent(), root_);
    EXPECT_EQ(b->color().r, 10);
    EXPECT_EQ(b->color().g, 20);
    EXPECT_EQ(b->color().b, 30);
}

TEST_F(BaseGameEntityTest, ResetsAndSavesFollowTheDefaults) {
    GameManager* game = GameManager::sharedState();
    game->setSavedLevelInfo(platform::PlistValue::dict());
    Block* b = blockAt(CGPointMake(5, 5), CGSizeMake(10, 10));
    b->setP_uID(0);
    // An ID of 0 registers nothing in the saved level info, while ID 31 registers.
    b->saveObject();
    EXPECT_FALSE(game->isLevelObjectRegistered(0)) << "objects without an id share no save key";
    b->setP_uID(31);
    b->saveObject();
    EXPECT_TRUE(game->isLevelObjectRegistered(31));

    b->setSBT(true);
    // With the SBT flag set, the block sleeps by default.
    EXPECT_TRUE(b->defaultSleeping()) << "a trigger-spawned object sleeps by default";
    b->setDefaultSkipReset(true);
    b->setPosition(CGPointMake(50, 50));
    b->resetObject();
    EXPECT_FLOAT_EQ(b->position().x, 50) << "skipReset keeps it";
    // resetObject keeps the moved position because skipReset is on. fullResetObject returns the
    // block to its start (5, 5), puts it to sleep and restores skipReset to its default.
    b->fullResetObject();
    EXPECT_FLOAT_EQ(b->position().x, 5);
    EXPECT_TRUE(b->sleeping());
    EXPECT_TRUE(b->skipReset()) << "back to its default";
}

}  // namespace
}  // namespace glimward::test
