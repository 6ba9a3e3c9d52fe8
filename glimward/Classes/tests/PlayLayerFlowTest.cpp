/*
 * Follows the level's life on the play layer: the player's entry with and without a fade, the
 * timed exit, the teardown's save and release of the enemy manager, repeated teleports, pausing
 * and resuming, the gold counter's steps and both kinds of reset. The fixture loads a 2000 x 400
 * level with its start at (400, 100), enters the layer so scheduled timers run, and clears the
 * HUD's call list so each test sees only the calls it causes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "AICommand.h"
#include "NPCManager.h"
#include "PlayWorldTest.h"
#include "SaveTestHome.h"
#include "TeleportTrigger.h"
#include "support/KeyedUnarchiver.h"

namespace glimward::test {
namespace {

using RecordingActor = Recording<Actor>;

class PlayLayerFlowTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 400, CGPointMake(400, 100));
        layer_->onEnter();  // running, so that its timers run
        hud()->clearCalls();
    }
    Player* player() { return layer_->player(); }
};

TEST_F(PlayLayerFlowTest, WithoutFadeThePlayerWalksInFromTwoHundredToTheLeft) {
    // Without a fade, the player starts 200 units left of the start at x 400 and waits for a
    // callback.
    layer_->enterPlayer(false);
    // The walk-in's commands go to the brain, which comes with the AI; here the start and the wait show.
    EXPECT_FLOAT_EQ(player()->position().x, 200);
    EXPECT_TRUE(player()->waitingForCallback());
    EXPECT_EQ(hud()->calls(),
              (std::vector<std::string>{"UIDeactivatedFull", "resetBlackBars", "showBlackBars:instant"}));
    EXPECT_TRUE(layer_->enterCameraActive());
    layer_->enterPlayerFinished();
    EXPECT_FALSE(layer_->enterCameraActive());
    EXPECT_FALSE(layer_->staticCamera()) << "the entry's own lock is released";
}

TEST_F(PlayLayerFlowTest, AFadedEntryEndsTwoSecondsLater) {
    layer_->enterPlayer(true);
    EXPECT_FALSE(player()->waitingForCallback());
    EXPECT_EQ(hud()->calls(), (std::vector<std::string>{"UIDeactivatedFull", "resetBlackBars", "showBlackBars"}));
    // The faded entry ends after two seconds: it is still active at 1.95 s and over by 2.05 s.
    run(1.95f);
    EXPECT_TRUE(layer_->enterCameraActive());
    run(0.1f);
    EXPECT_FALSE(layer_->enterCameraActive());
    EXPECT_EQ(hud()->calls().back(), "hideBlackBars");
}

TEST_F(PlayLayerFlowTest, TheExitWalksOnAndEndsTheLevelThreeSecondsLater) {
    player()->setPosition(CGPointMake(900, 120));
    layer_->exitPlayer(false);
    EXPECT_TRUE(player()->immuneToDamage());
    // Three seconds after the exit starts, the level ends and pauses the app.
    run(2.95f);
    EXPECT_FALSE(AppDelegate::get()->paused());
    run(0.1f);
    EXPECT_TRUE(AppDelegate::get()->paused()) << "endLevel stops the layer";
}

TEST_F(PlayLayerFlowTest, ALevelTornDownSavesTheSlotAndLetsTheEnemyManagerGo) {
    SaveTestHome home;
    GameManager* game = GameManager::sharedState();
    game->setCurrentSaveGame(2);
    game->setPlayerCoins(1234);
    NPCManager* enemies = NPCManager::instance();
    // Retained here so the count can be read after the layer has gone; a count of 1 means the
    // layer let go of its own hold.
    enemies->retain();
    auto* level = new PlayLayer();
    level->init();
    level->release();
    KeyedUnarchiver slot;
    ASSERT_TRUE(slot.initForReadingWithFile(home.path("GameSave_002.dat"))) << "the teardown wrote the slot";
    EXPECT_EQ(slot.decodeIntForKey("playerCoins"), 1234);
    EXPECT_TRUE(home.exists("GameManager.dat"));
    EXPECT_EQ(enemies->retainCount(), 1u) << "the shared enemy manager was let go";
    enemies->release();
    // The shared manager's slot and coins are put back for later tests.
    game->setCurrentSaveGame(0);
    game->setPlayerCoins(0);
}

TEST_F(PlayLayerFlowTest, ASecondTeleportWhileOneRunsIsIgnored) {
    TeleportTrigger* door = TeleportTrigger::createTeleport(platform::PlistValue::dict());
    layer_->teleportPlayer(door);
    EXPECT_TRUE(player()->locked());
    // Unlocking by hand shows whether the second teleport locks the player again.
    player()->unlockActor();
    layer_->teleportPlayer(door);
    EXPECT_FALSE(player()->locked()) << "the second teleport does not lock again";
    EXPECT_TRUE(layer_->unlockPending());
    layer_->finishTeleport();
    EXPECT_FALSE(layer_->teleportActive());
    layer_->teleportPlayer(door);
    EXPECT_TRUE(player()->locked());
}

TEST_F(PlayLayerFlowTest, PausingIsIdempotentAndOnlyResumeGameRestarts) {
    RecordingActor* mover = RecordingActor::make("m", &log_, CGRectMake(100, 100, 20, 20));
    layer_->registerForCollision(mover);
    block("floor", CGRectMake(90, 90, 40, 20));
    layer_->scheduleUpdateWithPriority(1);
    run(1.0f / 60);
    EXPECT_EQ(mover->frameFactors.size(), 1u);
    layer_->onExit();
    // A second onExit leaves the game paused as before.
    layer_->onExit();
    EXPECT_TRUE(AppDelegate::get()->paused());
    layer_->onEnter();
    run(0.5f);
    EXPECT_EQ(mover->frameFactors.size(), 1u) << "onEnter while paused is ignored";
    layer_->resumeGame();
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_EQ(hud()->calls(), (std::vector<std::string>{"resetUI"}));
    run(1.0f / 60);
    EXPECT_EQ(mover->frameFactors.size(), 2u);
    layer_->resumeGame();
    EXPECT_EQ(hud()->calls().size(), 1u) << "resuming a running game does nothing";
}

TEST_F(PlayLayerFlowTest, TheGoldCounterStepsEveryFifteenHundredths) {
    // 60 frames of 1/60 s make one second, which at 0.15 s per step gives 6 steps.
    for (int frame = 0; frame < 60; ++frame) layer_->update(1.0f / 60);
    EXPECT_EQ(hud()->goldSteps(), 6);
}

TEST_F(PlayLayerFlowTest, ResetsRestoreTheLevelAroundThePlayer) {
    RecordingBlock* a = RecordingBlock::make("a", &log_);
    layer_->refereceContainer()->addObject(a);
    player()->setSpawnPosition(CGPointMake(700, 100));
    // A checkpoint reset calls reset and then deactivate with 1 on each referenced block, and puts
    // the player back at the spawn position.
    layer_->playerDied(false);
    EXPECT_EQ(log_, (CallLog{"a.reset", "a.deactivate:1"}));
    EXPECT_FLOAT_EQ(player()->position().x, 700) << "a checkpoint reset keeps the spawn position";
    EXPECT_FALSE(player()->waitingForCallback()) << "no entry after a checkpoint reset";
    log_.clear();
    // A full reset calls fullReset instead and moves the spawn back to the level's start at x 400.
    layer_->resetToStart();
    EXPECT_EQ(log_, (CallLog{"a.fullReset", "a.deactivate:1"}));
    EXPECT_FLOAT_EQ(player()->spawnPosition().x, 400);
    EXPECT_TRUE(player()->waitingForCallback()) << "a full reset replays the entry";
}

}  // namespace
}  // namespace glimward::test
