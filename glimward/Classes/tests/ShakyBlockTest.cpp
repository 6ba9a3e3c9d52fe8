/*
 * Checks timed behaviour of shaky blocks and fireflies. Each object is placed in a container node
 * that has been entered and is added to a section, so it starts activated. The tests then advance
 * time with run or single-frame updates and read position, sleeping, visibility and activation. A
 * shaky block goes shake, pause, fall, then an optional delayed return, started either by the
 * player or by a group call. A firefly chases, is collected, and survives a plain reset but not a
 * full one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Firefly.h"
#include "GameManager.h"
#include "LevelObjectTest.h"
#include "ShakyBlock.h"

namespace glimward::test {
namespace {

class ShakyBlockTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"shaky.png", "smallFairy.png"});
        container_ = CCNode::node();
        // Entered here and exited in TearDown before the base teardown, so the container is
        // running for the whole test.
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        LevelObjectTest::TearDown();
    }
    ShakyBlock* shaky(bool dontReactivate, float delay = 0) {
        ShakyBlock* block = ShakyBlock::blockWithTexture("shaky.png");
        block->setType(kBlockShaky);
        block->setStartPosition(CGPointMake(200, 500));
        block->setParentContainer(container_);
        // The tests expect the count of 3 to show as three shakes of 0.1 s.
        block->createShakyAction(delay, 3, dontReactivate);
        layer_->addToSection(block, true);
        return block;
    }
    Firefly* firefly(CGPoint at) {
        Firefly* made = Firefly::initFirefly(1);
        made->setStartPosition(at);
        made->setParentContainer(container_);
        layer_->addToSection(made, true);
        return made;
    }

    CCNode* container_ = nullptr;
};

// The timeline traced: shakes end by 0.3 s, the pause by 0.5 s, and the 300 fall from 500 to 200
// by 1.2 s. With the 3 s default delay the return begins near 4.2 s, so it is still running at
// 4.12 s and finished at 4.32 s.
TEST_F(ShakyBlockTest, ThePlayerSetsOffShakePauseFallAndADelayedReturn) {
    ShakyBlock* block = shaky(false);
    ASSERT_TRUE(block->activated());
    EXPECT_EQ(block->m_pID(), -1);
    block->stickyBlock(layer_->player());
    EXPECT_TRUE(block->runningShaky());
    EXPECT_EQ(layer_->player()->baseParentBlock(), nullptr) << "nobody is carried";
    run(0.32f);
    EXPECT_NEAR(block->position().x, 200, 1e-3) << "three shakes of 0.1 s";
    EXPECT_FALSE(block->sleeping());
    run(0.2f);
    EXPECT_TRUE(block->sleeping()) << "passable after the 0.2 s pause";
    // A second touch while falling is expected to change nothing in the timeline.
    block->stickyBlock(layer_->player());
    run(0.75f);
    EXPECT_NEAR(block->position().y, 200, 1e-2) << "fell 300 in 0.7 s";
    EXPECT_FALSE(block->visible());
    block->deactivateObject(kCallSection);
    EXPECT_TRUE(block->activated()) << "a fallen block is not hidden by its section";
    run(2.85f);
    EXPECT_TRUE(block->runningShaky()) << "the default delay is 3 s";
    run(0.2f);
    EXPECT_FALSE(block->runningShaky());
    EXPECT_EQ(block->position().y, 500);
    EXPECT_TRUE(block->visible());
    EXPECT_FALSE(block->sleeping());
}

// The full cycle takes 1.2 s, so both blocks have finished by 1.3 s. The one a group started ends
// deactivated, and the one the player started stays activated but asleep and hidden.
TEST_F(ShakyBlockTest, DontReactivateEndsAGroupShakeDeactivatedAndAPlayerShakeAsleep) {
    ShakyBlock* byGroup = shaky(true);
    byGroup->activateObject(kCallDirect);
    byGroup->activateObject(kCallDirect);  // a second call finds the shake running
    ShakyBlock* byPlayer = shaky(true);
    byPlayer->stickyBlock(layer_->player());
    run(1.3f);
    EXPECT_FALSE(byGroup->activated());
    EXPECT_TRUE(byPlayer->activated());
    EXPECT_TRUE(byPlayer->sleeping());
    EXPECT_FALSE(byPlayer->visible());
    byPlayer->resetObject();
    EXPECT_FALSE(byPlayer->runningShaky());
    EXPECT_EQ(byPlayer->position().y, 500);
}

// Shake plus pause is 0.5 s, so by 0.6 s only a started block is asleep.
TEST_F(ShakyBlockTest, AWaitingBlockIgnoresThePlayerButNotAGroupCall) {
    ShakyBlock* block = shaky(false);
    block->setActivateByTrigger(true);
    block->stickyBlock(layer_->player());
    run(0.6f);
    EXPECT_FALSE(block->sleeping());
    block->activateObject(kCallDirect);
    run(0.6f);
    EXPECT_TRUE(block->sleeping());
}

TEST_F(ShakyBlockTest, AFireflyChasesBelow70IsCollectedBelow20AndReturnsOnAFullReset) {
    // Zeroed so that this test's single pickup reads as a count of 1.
    GameManager::sharedState()->setCollectedFireflies(0);
    Player* player = layer_->player();
    Firefly* light = firefly(CGPointMake(500, 500));
    ASSERT_TRUE(light->activated());
    EXPECT_EQ(light->scaleX(), 2);
    // 75 from the firefly is outside the chase range and 65 is inside it, which brackets the 70 of
    // the test name.
    player->setPosition(CGPointMake(575, 500));
    light->update(kOneFrame);
    EXPECT_FALSE(light->chasingPlayer());
    player->setPosition(CGPointMake(565, 500));
    light->update(kOneFrame);
    EXPECT_TRUE(light->chasingPlayer());
    light->deactivateObject(kCallSection);
    EXPECT_TRUE(light->activated()) << "a chasing firefly ignores its section";

    for (int frame = 0; frame < 200 && !light->runOnce(); ++frame) {
        // Only the horizontal gap is measured, taken on the frame before the collecting one.
        const float before = std::hypot(player->position().x - light->position().x, 0.0f);
        light->update(kOneFrame);
        if (light->runOnce()) EXPECT_LT(before, 20);
    }
    ASSERT_TRUE(light->runOnce());
    run(0.15f);
    EXPECT_EQ(GameManager::sharedState()->collectedFireflies(), 1);
    EXPECT_FALSE(light->activated());
    EXPECT_TRUE(light->skipReset());

    // A plain reset keeps a collected firefly asleep, and only fullResetObject restores it to 500
    // and lets it activate again.
    light->resetObject();
    EXPECT_TRUE(light->sleeping()) << "a collected firefly survives a death";
    light->fullResetObject();
    EXPECT_FALSE(light->sleeping());
    EXPECT_EQ(light->position().x, 500);
    light->activateObject(kCallSection);
    EXPECT_TRUE(light->activated());
}

}  // namespace
}  // namespace glimward::test
