/*
 * Tests the game manager's physics defaults, gold, event and tower registration, checkpoints and
 * level objects, the global time warp and the level's statue list. The fixture owns one manager by
 * value. SetUp gives it empty registered-event and saved-level dictionaries, as a loaded slot has.
 * The first test builds its own manager without them to show that lookups answer false and
 * additions are dropped.
 */
#include "GameManager.h"

#include "actions/CCActionInterval.h"
#include "EngineTest.h"

namespace glimward {
namespace {

class GameManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        manager_.init();
        // A loaded slot's containers: without them every addition is dropped.
        manager_.setRegisteredEvents(platform::PlistValue::dict());
        manager_.setSavedLevelInfo(platform::PlistValue::dict());
    }
    GameManager manager_;
};

TEST_F(GameManagerTest, ANewManagerHasThePhysicsDefaultsAndNoSlot) {
    // A separate manager without the slot containers that SetUp adds to manager_.
    GameManager fresh;
    fresh.init();
    EXPECT_FLOAT_EQ(fresh.global_gravity(), 0.6f);
    EXPECT_FLOAT_EQ(fresh.global_maxDelta(), 3.0f);
    EXPECT_FLOAT_EQ(fresh.timeValue(), 60.0f);
    EXPECT_EQ(fresh.releasedBlocks(), 0);
    EXPECT_EQ(fresh.currentSaveGame(), 0);
    EXPECT_NE(fresh.itemManager(), nullptr);
    EXPECT_TRUE(fresh.currentlyLoaded().isDict());
    EXPECT_TRUE(fresh.levelURLR().empty());
    // No slot: lookups answer false and additions are dropped.
    fresh.registerEvent("door");
    fresh.registerTower("statue1");
    fresh.passedCheckpoint(4);
    EXPECT_FALSE(fresh.isEventRegistered("door"));
    EXPECT_EQ(fresh.playerStatues(), 0);
    EXPECT_EQ(fresh.registeredEvents(), nullptr);
    EXPECT_TRUE(fresh.isLastCheckpoint(0));
}

TEST_F(GameManagerTest, GoldNeverGoesBelowZeroAndNeverDropsThroughAnAddition) {
    // Adding −5 is ignored, so the coins stay at 10.
    manager_.addGoldToPlayer(10);
    manager_.addGoldToPlayer(-5);
    EXPECT_EQ(manager_.playerCoins(), 10);
    struct Case { int amount; bool ok; int left; };
    // Withdrawing −5 fails, as does 11, more than the 10 held. Withdrawing 10 succeeds and leaves
    // 0, after which 1 fails and 0 succeeds.
    for (const Case& c : {Case{-5, false, 10}, {11, false, 10}, {10, true, 0}, {1, false, 0}, {0, true, 0}}) {
        EXPECT_EQ(manager_.withdrawGold(c.amount), c.ok) << c.amount;
        EXPECT_EQ(manager_.playerCoins(), c.left) << c.amount;
    }
}

TEST_F(GameManagerTest, EventsIgnoreNoNamesAndATowerCountsOnce) {
    // "" and "0" are both taken as no name and never registered.
    for (const char* none : {"", "0"}) {
        manager_.registerEvent(none);
        EXPECT_FALSE(manager_.isEventRegistered(none));
    }
    EXPECT_EQ(manager_.registeredEvents()->size(), 0u);
    // A repeated tower counts once, so three registrations of two names give 2 statues. A tower
    // also registers as an event.
    manager_.registerTower("statue_a");
    manager_.registerTower("statue_a");
    manager_.registerTower("statue_b");
    EXPECT_EQ(manager_.playerStatues(), 2);
    EXPECT_TRUE(manager_.isEventRegistered("statue_a"));
}

TEST_F(GameManagerTest, CheckpointsAndLevelObjectsAreForgottenAtEveryLevelLoad) {
    EXPECT_TRUE(manager_.isLastCheckpoint(0));
    manager_.registerLevelObject(17);
    manager_.passedCheckpoint(3);
    EXPECT_TRUE(manager_.isLastCheckpoint(3));
    EXPECT_FALSE(manager_.isLastCheckpoint(0));
    EXPECT_TRUE(manager_.isLevelObjectRegistered(17));
    EXPECT_TRUE(manager_.shouldSaveInfo());

    // Asking about a level with no saved info clears the saved info down to one key, kSavedLevel,
    // holding the level's name. The checkpoint and level objects are forgotten with it.
    EXPECT_FALSE(manager_.savedLevelInfoExists("Level003", 1.0f));
    const platform::PlistValue* info = manager_.savedLevelInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->size(), 1u);
    EXPECT_EQ(info->getString("kSavedLevel"), "Level003");
    EXPECT_FALSE(manager_.shouldSaveInfo());
    EXPECT_FALSE(manager_.savedLevelDataExists());
    EXPECT_FALSE(manager_.isLevelObjectRegistered(17));
}

TEST_F(GameManagerTest, GlobalTimeWarpStretchesActionsThatAreNotImmune) {
    // A warp of 0.5 doubles the 2 s delay to 4 s on the node that is not immune.
    manager_.updateGlobalTimeWarp(0.5f);
    CCNode* warped = CCNode::node();
    CCNode* immune = CCNode::node();
    // Only one node is made non-immune; the other keeps the default and runs at normal speed.
    warped->setGlobalTimeWarpImmune(false);
    for (CCNode* node : {warped, immune}) {
        node->onEnter();
        node->runAction(CCDelayTime::actionWithDuration(2));
    }
    tick(0);
    // After 2 s the immune node's delay is done while the warped one still runs, and after 4 s
    // both are done.
    for (int i = 0; i < 8; ++i) tick(0.25f);
    EXPECT_EQ(warped->numberOfRunningActions(), 1u);
    EXPECT_EQ(immune->numberOfRunningActions(), 0u);
    for (int i = 0; i < 8; ++i) tick(0.25f);
    EXPECT_EQ(warped->numberOfRunningActions(), 0u);

    // Resetting puts the warped node's warp back to 1.
    manager_.resetGlobalTimeWarp();
    EXPECT_FLOAT_EQ(warped->globalTimeWarp(), 1.0f);
    // Each node leaves as it entered, with onExit after onEnter.
    for (CCNode* node : {warped, immune}) node->onExit();
}

TEST_F(GameManagerTest, LevelStatuesCollectUntilTheLevelIsCleared) {
    manager_.addToLevelStatues("s1");
    manager_.addToLevelStatues("s2");
    EXPECT_EQ(manager_.statuesOnCurrentLevel(), (std::vector<std::string>{"s1", "s2"}));
    // Clearing the level's values empties the statue list.
    manager_.clearLevelSpecificValues();
    EXPECT_TRUE(manager_.statuesOnCurrentLevel().empty());
}

}  // namespace
}  // namespace glimward
