#include <gtest/gtest.h>

#include <cstdio>

#include "AICommand.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using RecordingActor = Recording<Actor>;

class PlayLayerFlowTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 400, CGPointMake(400, 100));
        layer_->onEnter();  // running, so that its timers run
        player()->clearCalls();
        hud()->clearCalls();
    }
    Player* player() { return layer_->player(); }
    ControlLayer* hud() { return layer_->controlLayer(); }
    // The player's queued commands as "idle:s" and "goto:x,y".
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        for (NSObject* object : *player()->commands()) {
            if (auto* idle = dynamic_cast<AICommandIdle*>(object)) out.push_back("idle:" + number(idle->duration()));
            if (auto* go = dynamic_cast<AICommandGoto*>(object))
                out.push_back("goto:" + number(go->target().x) + "," + number(go->target().y));
        }
        return out;
    }
    static std::string number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

TEST_F(PlayLayerFlowTest, WithoutFadeThePlayerWalksInFromTwoHundredToTheLeft) {
    layer_->enterPlayer(false);
    EXPECT_EQ(commands(), (std::vector<std::string>{"idle:1", "goto:400,100", "idle:0.1"}));
    EXPECT_FLOAT_EQ(player()->position().x, 200);
    EXPECT_EQ(player()->calls(), (std::vector<std::string>{"waitingForCallback", "activateBrain"}));
    EXPECT_EQ(hud()->calls(),
              (std::vector<std::string>{"UIDeactivatedFull", "resetBlackBars", "showBlackBars:instant"}));
    EXPECT_TRUE(layer_->enterCameraActive());
    layer_->enterPlayerFinished();
    EXPECT_FALSE(layer_->enterCameraActive());
    EXPECT_FALSE(layer_->staticCamera()) << "the entry's own lock is released";
}

TEST_F(PlayLayerFlowTest, AFadedEntryEndsTwoSecondsLater) {
    layer_->enterPlayer(true);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(hud()->calls(), (std::vector<std::string>{"UIDeactivatedFull", "resetBlackBars", "showBlackBars"}));
    run(1.95f);
    EXPECT_TRUE(layer_->enterCameraActive());
    run(0.1f);
    EXPECT_FALSE(layer_->enterCameraActive());
    EXPECT_EQ(hud()->calls().back(), "hideBlackBars");
}

TEST_F(PlayLayerFlowTest, TheExitWalksOnAndEndsTheLevelThreeSecondsLater) {
    player()->setPosition(CGPointMake(900, 120));
    layer_->exitPlayer(false);
    EXPECT_EQ(commands(), (std::vector<std::string>{"goto:1240,120", "idle:-1"}));
    EXPECT_EQ(player()->calls(), (std::vector<std::string>{"immune", "activateBrain"}));
    run(2.95f);
    EXPECT_FALSE(AppDelegate::get()->paused());
    run(0.1f);
    EXPECT_TRUE(AppDelegate::get()->paused()) << "endLevel stops the layer";
}

TEST_F(PlayLayerFlowTest, ASecondTeleportWhileOneRunsIsIgnored) {
    layer_->teleportPlayer(nullptr);
    layer_->teleportPlayer(nullptr);
    EXPECT_EQ(player()->calls(), (std::vector<std::string>{"lock"}));
    EXPECT_TRUE(layer_->unlockPending());
    layer_->finishTeleport();
    EXPECT_FALSE(layer_->teleportActive());
    layer_->teleportPlayer(nullptr);
    EXPECT_EQ(player()->calls(), (std::vector<std::string>{"lock", "unlock", "lock"}));
}

TEST_F(PlayLayerFlowTest, PausingIsIdempotentAndOnlyResumeGameRestarts) {
    RecordingActor* mover = RecordingActor::make("m", &log_, CGRectMake(100, 100, 20, 20));
    layer_->registerForCollision(mover);
    block("floor", CGRectMake(90, 90, 40, 20));
    layer_->scheduleUpdateWithPriority(1);
    run(1.0f / 60);
    EXPECT_EQ(mover->frameFactors.size(), 1u);
    layer_->onExit();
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
    for (int frame = 0; frame < 60; ++frame) layer_->update(1.0f / 60);
    EXPECT_EQ(hud()->goldSteps(), 6);
}

TEST_F(PlayLayerFlowTest, ResetsRestoreTheLevelAroundThePlayer) {
    RecordingBlock* a = RecordingBlock::make("a", &log_);
    layer_->refereceContainer()->addObject(a);
    player()->setSpawnPosition(CGPointMake(700, 100));
    layer_->playerDied(false);
    EXPECT_EQ(log_, (CallLog{"a.reset", "a.deactivate:1"}));
    EXPECT_FLOAT_EQ(player()->position().x, 700) << "a checkpoint reset keeps the spawn position";
    EXPECT_TRUE(commands().empty()) << "no entry after a checkpoint reset";
    log_.clear();
    layer_->resetToStart();
    EXPECT_EQ(log_, (CallLog{"a.fullReset", "a.deactivate:1"}));
    EXPECT_FLOAT_EQ(player()->spawnPosition().x, 400);
    EXPECT_EQ(commands().size(), 3u) << "a full reset replays the entry";
}

}  // namespace
}  // namespace glimward::test
