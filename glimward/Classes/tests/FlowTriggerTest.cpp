/*
 * Drives the flow triggers of a loaded level through the hero: exits, AI command hand-overs,
 * movable despawners and checkpoints. Each test looks up its trigger by name in the level loaded
 * at setup. It stands the hero on the trigger or executes it directly, advances frames, and checks
 * the hero, the brains, the groups and the blocks.
 */
#include <gtest/gtest.h>

#include "AIBrain.h"
#include "AICommand.h"
#include "CheckpointTrigger.h"
#include "MovableBlock.h"
#include "Queue.h"
#include "TriggerAICommand.h"
#include "TriggerExitLevel.h"
#include "TriggerLevelTest.h"
#include "TriggerMovableDespawner.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// A crate that counts its resets.
class CountingCrate : public MovableBlock {
public:
    // Each reset is counted before the block's own reset runs, so a test can tell a despawner's
    // reset from a plain move home.
    void resetObject() override {
        ++resets;
        MovableBlock::resetObject();
    }
    int resets = 0;
};

class FlowTriggerTest : public TriggerLevelTest {
protected:
    void SetUp() override {
        TriggerLevelTest::SetUp();
        loadLevel("LevelFlowTriggers.plist");
    }
    // The commands of the level's "cmds" group, in order.
    std::vector<NSObject*> commands() {
        std::vector<NSObject*> list;
        // Kept in group order, so the lists can be compared with a brain's queue element by
        // element.
        for (NSObject* command : *layer_->getGroup("cmds")) list.push_back(command);
        return list;
    }
    static std::vector<NSObject*> queued(SmartActor* actor) {
        std::vector<NSObject*> list;
        // Read from the brain queue's internal list, in queue order.
        for (NSObject* command : *actor->mBrain()->brainQueue()->getInternal()) list.push_back(command);
        return list;
    }
};

TEST_F(FlowTriggerTest, AnExitWalksTheHeroOutAndEndsTheLevelThreeSecondsAfterTheTouch) {
    TriggerExitLevel* exit = trigger<TriggerExitLevel>("exit");
    stand(exit);
    const float startX = hero()->position().x;
    // One frame after the touch, the hero is immune and walks under his own brain, and the exit
    // sleeps.
    frame();
    EXPECT_TRUE(hero()->immuneToDamage());
    EXPECT_TRUE(hero()->brainOverride()) << "the hero walks under his own brain";
    EXPECT_TRUE(exit->sleeping());
    auto* walk = dynamic_cast<AICommandGoto*>(hero()->mBrain()->brainQueue()->top());
    ASSERT_NE(walk, nullptr);
    // The hero walks to a point 340 to the right of where he stood.
    EXPECT_FLOAT_EQ(walk->target().x, startX + 340);
    // A second touch on the sleeping exit changes nothing. The level is still running at 2.8 s and
    // ends by 3.1 s.
    stand(exit);
    frames(2.8f);
    EXPECT_FALSE(AppDelegate::get()->paused()) << "a second touch changed nothing";
    frames(0.3f);
    EXPECT_TRUE(AppDelegate::get()->paused()) << "the level has ended";
    entered_ = false;
}

TEST_F(FlowTriggerTest, AnAICommandQueuesTheWholeListIntoEveryTargetInOrder) {
    ASSERT_EQ(commands().size(), 3u);
    std::vector<NPC*> grunts;
    for (int i = 0; i < 3; ++i) {
        NPC* grunt = NPC::node();
        grunt->setMBrain(AIBrain::brainWithOwner(grunt));
        // This command is gone after the hand-over, so each grunt's queue must equal the group's
        // three commands exactly.
        grunt->queueCommand(AICommand::createAICommand());  // purged by the hand-over
        layer_->storeBlockInGroup(grunt, "grunts");
        grunts.push_back(grunt);
    }
    trigger<TriggerAICommand>("aiGrunts")->executeTrigger();
    for (NPC* grunt : grunts) EXPECT_EQ(queued(grunt), commands());

    trigger<TriggerAICommand>("aiHero")->executeTrigger();
    EXPECT_TRUE(hero()->brainOverride());
    std::vector<NSObject*> hero = queued(layer_->player());
    const std::vector<NSObject*> all = commands();
    // Part of the hero's list may already have run, so only its tail is compared with the end of
    // the group's list.
    ASSERT_LE(hero.size(), 3u);
    EXPECT_TRUE(std::equal(hero.rbegin(), hero.rend(), all.rbegin())) << "the list, less what already ran";
}

TEST_F(FlowTriggerTest, AnAICommandWithoutItsCommandGroupStartsAnEmptyBrainAndLogsOnce) {
    hero()->queueCommand(AICommand::createAICommand());
    // Captures the log lines written while it lives. The trigger without its group writes exactly
    // one and leaves the hero's queue empty.
    platform::LogCapture logs;
    trigger<TriggerAICommand>("aiNothing")->executeTrigger();
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(hero()->mBrain()->brainQueue()->isEmpty());
}

TEST_F(FlowTriggerTest, ADespawnerSendsPushedBlocksHomeAndResetsTrapControlledOnes) {
    TriggerMovableDespawner* despawner = trigger<TriggerMovableDespawner>("despawn");
    EXPECT_EQ(despawner->type(), kBlockDespawner);
    EXPECT_TRUE(despawner->calledByEvent());
    struct Case {
        int type;
        bool trap;
    };
    // A rolling block and an untrapped movable block are only moved back to their start at (300,
    // 300). The trap-controlled one is also reset once.
    for (const Case& c : {Case{kBlockRolling, false}, {kBlockMovable, false}, {kBlockMovable, true}}) {
        auto* block = new CountingCrate();
        block->init();
        block->autorelease();
        block->setSpriteWidth(20);
        block->setSpriteHeight(20);
        block->setStartPosition(CGPointMake(300, 300));
        block->setType(c.type);
        block->setTrapControlled(c.trap);
        block->setPosition(despawner->position());
        layer_->registerForCollision(block);
        frame();
        EXPECT_TRUE(CGPointEqualToPoint(block->position(), CGPointMake(300, 300))) << c.type << " trap " << c.trap;
        EXPECT_EQ(block->resets, c.trap ? 1 : 0) << c.type << " trap " << c.trap;
        // Each block is taken off the collision list before the next case, so cases do not meet.
        layer_->unregisterFromCollision(block);
    }
    // The despawner does not act on the hero, so it is never marked executed.
    stand(despawner);
    frame();
    EXPECT_FALSE(despawner->hasBeenExecuted()) << "the hero passes through";
}

// In Frost, the checkpoint clears the hero's last stance and moves his respawn to (1700, 100). The
// "doors" group is marked to skip resets, and a death respawns the hero there.
TEST_F(FlowTriggerTest, ACheckpointInFrostStoresStanceZeroMovesTheRespawnAndSurvivesADeath) {
    CheckpointTrigger* checkpoint = trigger<CheckpointTrigger>("checkpoint");
    EXPECT_EQ(checkpoint->player(), hero());
    RecordingBlock* door = RecordingBlock::make("door", &log_);
    layer_->storeBlockInGroup(door, "doors");
    ASSERT_EQ(hero()->stance(), "Frost");
    hero()->setLastStance(true);
    stand(checkpoint);
    frame();
    EXPECT_FALSE(hero()->lastStance());
    EXPECT_TRUE(CGPointEqualToPoint(hero()->spawnPosition(), CGPointMake(1700, 100)));
    EXPECT_TRUE(door->skipReset());
    layer_->playerDied(false);
    EXPECT_TRUE(CGPointEqualToPoint(hero()->position(), CGPointMake(1700, 100)));
    // The respawn is set back and the checkpoint woken and touched again, yet the respawn stays at
    // (100, 60). The checkpoint acts once.
    hero()->setSpawnPosition(CGPointMake(100, 60));
    checkpoint->setSleeping(false);
    stand(checkpoint);
    frame();
    EXPECT_TRUE(CGPointEqualToPoint(hero()->spawnPosition(), CGPointMake(100, 60))) << "used, even after a death";

    CheckpointTrigger* bare = trigger<CheckpointTrigger>("checkpointBare");
    bare->executeTrigger();
    EXPECT_TRUE(bare->skipReset()) << "\"0\" protects no group but itself";
}

}  // namespace
}  // namespace glimward::test
