/*
 * Checks how a Block responds to activation and deactivation calls, to its surface settings and to
 * stance changes. Every block comes from makeBlock, which attaches the play layer from
 * PlayWorldTest and one shared container node. SetUp enters that container and TearDown exits it,
 * so blocks are added to a running parent. The activation table pairs a setup lambda with a call
 * type and the expected activated, visible, sleeping and startingUp flags, so a new case needs
 * only a new row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "actions/CCActionInterval.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

class BlockTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        // The container is entered before any block uses it and exited in TearDown before the base
        // fixture tears the world down.
        container_ = CCNode::node();
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        PlayWorldTest::TearDown();
    }
    // Returns a hidden block of the given size, 20 x 20 unless another is passed, whose parent
    // container is set but which has not yet been added to it. The tests expect activation to do
    // the adding.
    Block* makeBlock(CGSize size = CGSizeMake(20, 20)) {
        Block* block = Block::node();
        block->setPlayLayer(layer_);
        block->setTextureRect(CGRectMake(0, 0, size.width, size.height));
        block->setWidthAndHeight();
        block->setParentContainer(container_);
        // Starting hidden means any visible expectation reflects only what activateObject turned
        // on.
        block->setVisible(false);
        return block;
    }

    CCNode* container_ = nullptr;
};

// kCallSection rows are named as the block's section activating it, and kCallDirect rows as an
// explicit call, so the same setup can give different rows.
TEST_F(BlockTest, ActivationFollowsTheCallTypeAndTheBlocksFlags) {
    struct Case {
        const char* name;
        std::function<void(Block*)> setup;
        int callType;
        bool activated, visible, sleeping, startingUp;
    };
    // The one-second start action keeps an animated block startingUp and sleeping after a section
    // activation, as the third-to-last row expects. With setActivateByTrigger, only a direct call
    // starts that animation.
    auto animated = [](Block* b) {
        b->setAnimated(true);
        b->setStartAnimation(CCDelayTime::actionWithDuration(1));
    };
    const Case cases[] = {
        {"plain, by its section", [](Block*) {}, kCallSection, true, true, false, false},
        {"invisible", [](Block* b) { b->setInvisible(true); }, kCallDirect, false, false, false, false},
        {"trap-controlled, by its section",
         [](Block* b) {
             // A trap-controlled, awake block is expected to ignore its section and activate only
             // on a direct call.
             b->isTrapControlled(true);
             b->setSleeping(false);
         },
         kCallSection, false, false, false, false},
        {"trap-controlled, by a call", [](Block* b) {
             b->isTrapControlled(true);
             b->setSleeping(false);
         },
         kCallDirect, true, true, false, false},
        {"trigger-spawned, by its section", [](Block* b) { b->isSpawnedByTrigger(true); }, kCallSection, false,
         false, true, false},
        {"trigger-spawned, by a call", [](Block* b) { b->isSpawnedByTrigger(true); }, kCallDirect, true, true,
         false, false},
        {"animated, by its section", animated, kCallSection, true, true, true, true},
        {"animated waiting for a trigger, by its section",
         [&](Block* b) {
             animated(b);
             b->setActivateByTrigger(true);
         },
         kCallSection, true, true, false, false},
        {"animated waiting for a trigger, by a call",
         [&](Block* b) {
             animated(b);
             b->setActivateByTrigger(true);
         },
         kCallDirect, true, true, true, true},
    };
    for (const Case& c : cases) {
        Block* b = makeBlock();
        c.setup(b);
        b->activateObject(c.callType);
        EXPECT_EQ(b->activated(), c.activated) << c.name;
        EXPECT_EQ(b->visible(), c.visible) << c.name;
        EXPECT_EQ(b->sleeping(), c.sleeping) << c.name << " (a starting block sleeps)";
        EXPECT_EQ(b->startingUp(), c.startingUp) << c.name;
        // Even rows that stay inactive, such as the invisible one, expect the block to be a child
        // of container_.
        EXPECT_EQ(b->parent(), container_) << c.name << ": always added to its container";
        // ONState is expected to follow the call type alone. The invisible row with kCallDirect
        // stays inactive yet has ONState true.
        EXPECT_EQ(b->ONState(), c.callType != kCallSection) << c.name;
    }
}

// Once a direct call has activated a trap-controlled block, a section deactivation changes
// nothing. Only a direct deactivation clears activated and ONState and removes the block from its
// container.
TEST_F(BlockTest, ATrapControlledBlockIgnoresItsSectionLeaving) {
    Block* b = makeBlock();
    b->isTrapControlled(true);
    b->setSleeping(false);
    b->activateObject(kCallDirect);
    b->deactivateObject(kCallSection);
    EXPECT_TRUE(b->activated());
    EXPECT_TRUE(b->ONState());
    EXPECT_EQ(b->parent(), container_);
    b->deactivateObject(kCallDirect);
    EXPECT_FALSE(b->activated());
    EXPECT_FALSE(b->ONState());
    EXPECT_EQ(b->parent(), nullptr);
}

// A 40 x 10 block at (100, 50) turned by -90 with setRotated gives a 10 x 40 box centred on its
// position. The origin is 100 - 10 / 2 = 95 and 50 - 40 / 2 = 30.
TEST_F(BlockTest, SurfaceValuesAndTheRotatedBox) {
    Block* b = makeBlock(CGSizeMake(40, 10));
    b->setPosition(CGPointMake(100, 50));
    b->setRotation(-90);
    b->setRotated(true);
    const CGRect r = b->rect();
    EXPECT_FLOAT_EQ(r.size.width, 10);
    EXPECT_FLOAT_EQ(r.size.height, 40);
    EXPECT_FLOAT_EQ(r.origin.x, 95);
    EXPECT_FLOAT_EQ(r.origin.y, 30);

    // A friction of 0 is expected to read back as 1.0, while 0.3 is kept as given.
    b->setBlockFriction(0);
    EXPECT_FLOAT_EQ(b->blockFriction(), 1.0f);
    b->setBlockFriction(0.3f);
    EXPECT_FLOAT_EQ(b->blockFriction(), 0.3f);
    // Each of the codes -1, 0, 6 and 9 is expected to fall back to kMaterialDirt, and
    // kMaterialSnow is kept.
    for (int code : {-1, 0, 6, 9}) {
        b->setupMaterial(code);
        EXPECT_EQ(b->mType(), kMaterialDirt) << code;
    }
    b->setupMaterial(kMaterialSnow);
    EXPECT_EQ(b->mType(), kMaterialSnow);
}

// The group member logs its calls into log_. Activating the frost block while the player is in the
// fire stance should switch it off and deactivate the "ice" group once.
TEST_F(BlockTest, AFrostBlockSwitchesWithTheStanceAndCallsItsGroupOncePerChange) {
    RecordingBlock* member = RecordingBlock::make("m", &log_);
    layer_->storeBlockInGroup(member, "ice");
    Block* b = makeBlock();
    b->setupStanceSensitive(kElementFrost, false, "ice");
    b->activateObject(kCallDirect);
    EXPECT_TRUE(b->inactive()) << "the player starts in the fire stance";
    EXPECT_EQ(b->opacity(), kStanceOffOpacity);
    EXPECT_EQ(log_, CallLog{"m.deactivate:0"});
    EXPECT_TRUE(member->sleeping());

    // Each step sets a stance and expects the block's state and the group calls for that step
    // alone. A repeated stance must log nothing, so the group is called only on a change.
    struct Step { int stance; bool inactive; uint8_t opacity; CallLog calls; };
    for (const Step& s : {Step{kElementFrost, false, 255, {"m.activate:0"}},
                          {kElementFrost, false, 255, {}},
                          {kElementFire, true, kStanceOffOpacity, {"m.deactivate:0"}},
                          {kElementFire, true, kStanceOffOpacity, {}}}) {
        log_.clear();
        layer_->updateStanceSensitiveBlocks(s.stance);
        EXPECT_EQ(b->inactive(), s.inactive) << "stance " << s.stance;
        EXPECT_EQ(b->opacity(), s.opacity) << "stance " << s.stance;
        EXPECT_EQ(log_, s.calls) << "stance " << s.stance;
    }
    // With the second setupStanceSensitive argument true, the off block is expected at opacity 0
    // rather than kStanceOffOpacity.
    Block* hiding = makeBlock();
    hiding->setupStanceSensitive(kElementFrost, true, "0");
    hiding->activateObject(kCallDirect);
    EXPECT_EQ(hiding->opacity(), 0);
}

}  // namespace
}  // namespace glimward::test
