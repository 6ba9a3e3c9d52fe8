/*
 * Tests a movable crate against hand-built floors in a level layer: its fall speed and cap, the
 * contact code and push-out for each side a block lies on, one landing per collision pass, landing
 * without passing through the floor, respawn after falling out, riding a moving carrier, push
 * dust, and activation by section or trigger. The fixture's crate helper registers and activates
 * each crate through its section, while floor only places a block by its rect's centre, so each
 * test builds its own scene and then drives update, collisionReact or the layer's checkCollisions
 * directly.
 */
#include <gtest/gtest.h>

#include "LevelObjectTest.h"
#include "MovableBlock.h"
#include "MovingBlock.h"

namespace glimward::test {
namespace {

class MovableBlockTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        // crate() builds every block from this frame, so it is added before any test runs.
        addFrames({"crate.png"});
    }
    // Makes a crate at a point, adds it to the layer's section and activates it as a section call
    // would, which also puts it in the moving-block and collision lists, as the first test checks;
    // type lets a test make an item instead.
    MovableBlock* crate(CGPoint at, int type = kBlockMovable) {
        MovableBlock* block = MovableBlock::blockWithTexture("crate.png");
        block->setType(type);
        block->setStartPosition(at);
        layer_->addToSection(block, false);
        block->activateObject(kCallSection);
        return block;
    }
    // Places a block filling rect, positioned by its centre: CGRectMake(0, 0, 100, 100) gives a
    // start position of (50, 50). It is added to the section but not activated.
    Block* floor(CGRect rect, int type = kBlockSolid) {
        Block* block = Block::node();
        block->setSpriteWidth(rect.size.width);
        block->setSpriteHeight(rect.size.height);
        block->setStartPosition(CGPointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
        block->setType(type);
        layer_->addToSection(block, false);
        return block;
    }
};

// Each update adds 0.3 downward until the speed reaches 7.2 at frame 24 (24 × 0.3); frames 25 to
// 30 stay at that cap.
TEST_F(MovableBlockTest, FallsAtHalfGravityUntilItPassesTheFallLimit) {
    MovableBlock* block = crate(CGPointMake(200, 900));
    for (int frame = 1; frame <= 30; ++frame) {
        block->update(kOneFrame);
        const float expected = frame <= 24 ? -0.3f * frame : -7.2f;
        EXPECT_NEAR(block->yVelocity(), expected, 1e-4) << "frame " << frame;
    }
    EXPECT_TRUE(layer_->movingBlocks()->containsObject(block));
    EXPECT_TRUE(layer_->collisionReg()->containsObject(block));
}

// The crate spans 90 to 110 on both axes. The first two rects overlap it by 5 from the right and
// the left, so it is pushed out 5 the other way; the third lies above it and leaves it still; a
// floor topped at 95 sinks 5 into it and lands it at 105, half its height above that top; a floor
// topped at 105 overlaps 15 and gives no contact and no move.
TEST_F(MovableBlockTest, ContactCodesFollowTheSideTheOtherBlockLiesOn) {
    struct Case { CGRect other; int code; CGPoint after; };
    // The crate is 20 x 20 at (100, 100).
    const Case cases[] = {
        {CGRectMake(105, 95, 40, 40), kMovableLeftOfBlock, CGPointMake(95, 100)},
        {CGRectMake(55, 95, 40, 40), kMovableRightOfBlock, CGPointMake(105, 100)},
        {CGRectMake(90, 100, 20, 40), kMovableUnderBlock, CGPointMake(100, 100)},
        {CGRectMake(60, 80, 80, 15), kMovableLanded, CGPointMake(100, 105)},
        {CGRectMake(60, 80, 80, 25), kMovableNone, CGPointMake(100, 100)},
    };
    for (const Case& c : cases) {
        MovableBlock* block = crate(CGPointMake(100, 100));
        // Falling, so the floor cases can count as a landing.
        block->setYVelocity(-3);
        EXPECT_EQ(block->collisionReact(1, floor(c.other)), c.code) << c.code;
        EXPECT_FLOAT_EQ(block->position().x, c.after.x) << c.code;
        EXPECT_FLOAT_EQ(block->position().y, c.after.y) << c.code;
    }
}

// Two floors meet at x = 100, and a crate at (100, 108) overlaps both of their tops by 2.
TEST_F(MovableBlockTest, OnlyTheFirstLandingOfAPassCountsAndLandingStopsTheFall) {
    Block* left = floor(CGRectMake(0, 0, 100, 100));
    Block* right = floor(CGRectMake(100, 0, 100, 100));
    right->setM_pID(-1);
    MovableBlock* block = crate(CGPointMake(100, 108));
    block->setYVelocity(-5);
    // The first landing also zeroes the fall speed.
    EXPECT_EQ(block->collisionReact(1, left), kMovableLanded);
    EXPECT_EQ(block->yVelocity(), 0);
    // Put back into the overlap so that only the one-landing-per-pass rule decides the second
    // result.
    block->setPosition(CGPointMake(100, 108));
    EXPECT_EQ(block->collisionReact(1, right), kMovableNone);

    // Through the pass: a fresh pass lands again, and a carrier then carries it.
    block->setPosition(CGPointMake(100, 108));
    // checkCollisions starts a new pass, so the crate lands again and rests at 110: the floor top
    // of 100 plus its half height of 10.
    layer_->checkCollisions(1);
    EXPECT_FLOAT_EQ(block->position().y, 110);
    EXPECT_TRUE(block->hitTop());
}

// A crate at its fall limit half a unit above a floor: one update and the pass land it on the floor
// however short the crate or long the frame, where a fall past its own half height carried it through.
TEST_F(MovableBlockTest, AFallNeverCarriesACrateThroughTheFloorItLandsOn) {
    struct Case { float scale; float frames; };
    // The crate is 20 units: 8 units at a normal frame, and 20 units at the longest frame counted.
    float x = 100;
    // Scale 0.4 makes the crate 8 tall (half 4), so it starts at 104.5 with a one-frame delta;
    // scale 1 makes it 20 tall, starting at 110.5 with a three-frame delta. Either way it must end
    // half its height above the floor top at 100.
    for (const Case c : {Case{0.4f, 1}, Case{1, 3}}) {
        floor(CGRectMake(x - 100, 0, 200, 100));
        MovableBlock* block = crate(CGPointMake(x, 500));
        block->setScale(c.scale);
        const float half = block->rect().size.height / 2;
        block->setPosition(CGPointMake(x, 100.5f + half));
        block->setYVelocity(-7.2f);
        block->update(kOneFrame * c.frames);
        layer_->checkCollisions(1);
        EXPECT_FLOAT_EQ(block->position().y, 100 + half) << "scale " << c.scale << ", frames " << c.frames;
        // Each case gets its own floor 1000 units along, clear of the last case's crate.
        x += 1000;
    }
}

// From y 5 the crate falls until it is at or below 0, takes one more update, then gets up to ten
// more to reappear; both its spawn x and y must come back.
TEST_F(MovableBlockTest, FallingOutOfTheLevelReturnsToTheSpawnPosition) {
    MovableBlock* block = crate(CGPointMake(300, 5));
    for (int frame = 0; frame < 30 && block->position().y > 0; ++frame) block->update(kOneFrame);
    block->update(kOneFrame);
    for (int frame = 0; frame < 10 && block->position().y != 5; ++frame) block->update(kOneFrame);
    EXPECT_EQ(block->position().x, 300);
    EXPECT_EQ(block->position().y, 5) << "back at its spawn once below -20";
}

// The lift at (100, 100) carries a rider at (100, 120); a second crate at (113, 121) sits where
// the rider would end up.
TEST_F(MovableBlockTest, RidingStopsWhereTheCarrierWouldPushItIntoAnotherMovingBlock) {
    MovingBlock* lift = MovingBlock::blockWithTexture("crate.png");
    lift->setStartPosition(CGPointMake(100, 100));
    layer_->addMovableBlock(lift);
    MovableBlock* rider = crate(CGPointMake(100, 120));
    MovableBlock* wall = crate(CGPointMake(113, 121));
    lift->stickyBlock(rider);
    // Moving the lift by 4 would put the rider at 104, spanning 94 to 114, inside the crate
    // spanning 103 to 123. So the ride is refused, and the rider is not moved, locked or parented.
    lift->setPosition(CGPointMake(104, 100));
    rider->applySticky();
    EXPECT_FALSE(rider->lockedToY());
    EXPECT_EQ(rider->baseParentBlock(), nullptr);
    EXPECT_EQ(rider->position().x, 100) << "not moved";

    // With the blocking crate moved away, the lift's next step of 4 (from 104 to 108) carries the
    // rider from 100 to 104.
    wall->setPosition(CGPointMake(300, 121));
    lift->stickyBlock(rider);
    lift->setPosition(CGPointMake(108, 100));
    rider->applySticky();
    EXPECT_TRUE(rider->lockedToY());
    EXPECT_EQ(rider->position().x, 104);
}

// The dust stays on through five updates and is off after the sixth.
TEST_F(MovableBlockTest, PushDustRunsSixUpdatesAfterTheLastPushAndNeverForPickups) {
    MovableBlock* block = crate(CGPointMake(100, 500));
    block->activatePushEffect();
    for (int frame = 0; frame < 5; ++frame) {
        block->update(kOneFrame);
        EXPECT_TRUE(block->pushActive()) << frame;
    }
    block->update(kOneFrame);
    EXPECT_FALSE(block->pushActive());

    // A crate of item type never starts the dust.
    MovableBlock* item = crate(CGPointMake(200, 500), kBlockItem);
    item->activatePushEffect();
    EXPECT_FALSE(item->pushActive());
}

// The block is never added to a section, so only its activation calls are exercised.
TEST_F(MovableBlockTest, ATriggerSpawnedBlockIgnoresItsSectionAndAResetPutsItBack) {
    MovableBlock* block = MovableBlock::blockWithTexture("crate.png");
    block->setStartPosition(CGPointMake(100, 500));
    block->isSpawnedByTrigger(true);
    // A section call is ignored while the trigger-spawn flag is set; a direct call then activates
    // the block and clears the flag.
    block->activateObject(kCallSection);
    EXPECT_FALSE(block->activated());
    block->activateObject(kCallDirect);
    EXPECT_TRUE(block->activated());
    EXPECT_FALSE(block->spawnedByTrigger());
    block->update(kOneFrame);
    // A reset after one update undoes the fall, restores the start position, drops the block from
    // the collision list and makes it wait for its trigger again.
    block->resetObject();
    EXPECT_FALSE(block->activated());
    EXPECT_EQ(block->yVelocity(), 0);
    EXPECT_EQ(block->position().y, 500);
    EXPECT_FALSE(layer_->collisionReg()->containsObject(block));
    block->activateObject(kCallSection);
    EXPECT_FALSE(block->activated()) << "the reset makes it wait for its trigger again";
}

// Waiting for a trigger alone does not hold back a section call, and direct and group calls
// activate even a spawned block; only the spawned flag together with a section call leaves the
// block inactive.
TEST_F(MovableBlockTest, OnlyTheTriggerSpawnFlagHoldsBackTheSectionsActivation) {
    struct Case { bool spawned, waitsForTrigger; int callType; bool activated; };
    for (const Case& c : {Case{true, false, kCallSection, false}, {true, true, kCallSection, false},
                          {false, true, kCallSection, true}, {false, false, kCallSection, true},
                          {true, false, kCallDirect, true}, {true, false, kCallGroup, true}}) {
        MovableBlock* block = MovableBlock::blockWithTexture("crate.png");
        block->setStartPosition(CGPointMake(100, 500));
        block->isSpawnedByTrigger(c.spawned);
        block->setActivateByTrigger(c.waitsForTrigger);
        block->activateObject(c.callType);
        EXPECT_EQ(block->activated(), c.activated) << c.spawned << c.waitsForTrigger << " call " << c.callType;
        // Deactivated so that no case's block stays active in the layer.
        block->deactivateObject(kCallDirect);
    }
}

}  // namespace
}  // namespace glimward::test
