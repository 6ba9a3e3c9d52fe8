/*
 * Checks how MovingBlock pauses and resumes its path action as its section enters and leaves view.
 * It also covers how the group ID decides which blocks pause together, and how the start delay and
 * a reset behave. Every block comes from mover, which registers it with the layer's group and
 * section, marks it pending to pause and gives it a ten-second CCMoveBy of 6000 points. The moves
 * helper then reports whether a block advanced over one frame.
 */
#include <gtest/gtest.h>

#include "actions/CCActionInterval.h"
#include "MovingBlock.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// Moving blocks on a path of 600 points a second to the right, in one running container.
class BlockWithActionTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(4000, 400);
        container_ = CCNode::node();
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        PlayWorldTest::TearDown();
    }
    // Builds the block by hand with init and baseBlockSetup, then autorelease, and places it at
    // (100, 100). Group "0" makes a block that pauses alone and "" one with no group, as the
    // second test shows.
    MovingBlock* mover(const std::string& group, float delay = 0) {
        auto* block = new MovingBlock();
        block->init();
        block->baseBlockSetup();
        block->autorelease();
        block->setPlayLayer(layer_);
        block->setTextureRect(CGRectMake(0, 0, 20, 20));
        block->setWidthAndHeight();
        block->setStartPosition(CGPointMake(100, 100));
        block->setParentContainer(container_);
        block->setGroupID(group);
        block->setActionDelay(delay);
        // Pending to pause is also the state a reset is expected to leave the block in.
        block->setPendingToPause(true);
        block->setMyAction(CCMoveBy::actionWithDuration(10, CGPointMake(6000, 0)));
        layer_->storeBlockInGroup(block, group);
        layer_->addToSection(block, false);
        return block;
    }
    // Over the second of two frames: an action's first step only starts it.
    static bool moves(MovingBlock* block) {
        tick(0.1f);
        const float before = block->position().x;
        tick(0.1f);
        // At 600 points a second, a running block gains about 60 points over the 0.1 s frame, so
        // any gain counts as moving.
        return block->position().x > before;
    }

    CCNode* container_ = nullptr;
};

// Both blocks share group "lift". A section activation of one activates both, a hidden member
// keeps running while the other is in view, and the last one leaving pauses both.
TEST_F(BlockWithActionTest, AGroupPausesWhenItsLastMemberLeavesAndResumesTogether) {
    MovingBlock* a = mover("lift");
    MovingBlock* b = mover("lift");
    a->activateObject(kCallSection);
    EXPECT_TRUE(b->activated()) << "coming into view starts the whole group";
    EXPECT_TRUE(moves(a));
    EXPECT_TRUE(moves(b));
    EXPECT_TRUE(layer_->movingBlocks()->containsObject(a));

    a->deactivateObject(kCallSection);
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(a->pendingToPause());
    EXPECT_TRUE(moves(a)) << "hidden, it runs on while the group is in view";

    b->deactivateObject(kCallSection);
    EXPECT_FALSE(moves(a));
    EXPECT_FALSE(moves(b));
    EXPECT_FALSE(a->activated());
    // A paused group is expected to leave the layer's movingBlocks list, and activating it again
    // puts a block back on that list.
    EXPECT_FALSE(layer_->movingBlocks()->containsObject(b));

    b->activateObject(kCallSection);
    EXPECT_TRUE(moves(a)) << "either member brings both back";
    EXPECT_TRUE(moves(b));
    EXPECT_TRUE(a->activated());
}

// Activating one block of group "0" leaves the other inactive, and leaving its section pauses it
// at once.
TEST_F(BlockWithActionTest, GroupZeroPausesAloneAndNoGroupRunsOnHidden) {
    MovingBlock* alone = mover("0");
    MovingBlock* other = mover("0");
    alone->activateObject(kCallSection);
    EXPECT_FALSE(other->activated());
    alone->deactivateObject(kCallSection);
    EXPECT_FALSE(moves(alone));
    alone->activateObject(kCallSection);
    EXPECT_TRUE(moves(alone));
    EXPECT_FALSE(other->activated());

    // A block with the empty group stays pending to pause and hidden after leaving its section,
    // yet its action keeps running.
    MovingBlock* loose = mover("");
    loose->activateObject(kCallSection);
    loose->deactivateObject(kCallSection);
    EXPECT_TRUE(loose->pendingToPause());
    EXPECT_FALSE(loose->visible());
    EXPECT_TRUE(moves(loose)) << "nothing pauses a block without a group";
}

// A 2-second delay holds the block at x = 100 for the first start. Resuming after a section exit
// runs at once.
TEST_F(BlockWithActionTest, TheStartDelayAppliesToTheFirstStartOnly) {
    MovingBlock* b = mover("0", 2);
    b->activateObject(kCallSection);
    // After 1.9 s the delay has not ended, and 0.2 s more passes it.
    run(1.9f);
    EXPECT_FLOAT_EQ(b->position().x, 100);
    run(0.2f);
    EXPECT_TRUE(moves(b));
    b->deactivateObject(kCallSection);
    b->activateObject(kCallSection);
    EXPECT_TRUE(moves(b)) << "resumed without a second delay";

    // Switched off by a call, it starts again with its delay from where it stands.
    b->deactivateObject(kCallDirect);
    EXPECT_TRUE(b->sleeping());
    b->activateObject(kCallSection);
    // A direct deactivation puts the block to sleep, and a section activation is then expected to
    // leave it inactive.
    EXPECT_FALSE(b->activated()) << "asleep: its section does not wake it";
}

// After 0.5 s the block has moved about 300 points. The reset should return x to the start of 100,
// clear started and activated and take it off movingBlocks.
TEST_F(BlockWithActionTest, AResetPutsTheBlockBackPausedAndPending) {
    MovingBlock* b = mover("0");
    b->activateObject(kCallSection);
    run(0.5f);
    b->resetObject();
    EXPECT_FLOAT_EQ(b->position().x, 100);
    EXPECT_TRUE(b->pendingToPause());
    EXPECT_FALSE(b->started());
    EXPECT_FALSE(b->activated());
    EXPECT_FALSE(layer_->movingBlocks()->containsObject(b));
}

}  // namespace
}  // namespace glimward::test
