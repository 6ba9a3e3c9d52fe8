/*
 * Tests how an enemy's animation manager ranks, queues and replaces animations, what it runs once
 * one ends, when a delayed sound plays, and how missing frames are handled. Each test spawns a
 * Grunt through the NPC world fixture and drives its manager directly, or through run and tick.
 */
#include "NPCWorldTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// Writes down when each sound would play.
class TimedSounds : public NPCAnimationManager {
public:
    // Reads the test's frame counter through clock, so clock must point at a live counter before
    // any sound plays.
    void playSound(const std::string& sound) override {
        played.push_back(sound);
        frames.push_back(*clock);
    }
    std::vector<std::string> played;
    std::vector<int> frames;
    const int* clock = nullptr;
};

class NPCAnimationManagerTest : public NPCWorldTest {};

// getHit ranks below the running attack and waits in the queue; hurt ranks above it and takes
// over, with the attack queued behind it.
TEST_F(NPCAnimationManagerTest, LessImportantRequestsQueueAndMoreImportantOnesReplace) {
    NPCMelee* grunt = spawn("Grunt");
    NPCAnimationManager* anims = grunt->animManager();
    anims->executeAnimation("attack");
    anims->runAnimation("getHit");
    EXPECT_EQ(anims->activeAnimation(), "attack");
    EXPECT_EQ(anims->queuedAnimation(), "getHit");
    anims->resetAnimState();
    anims->executeAnimation("attack");
    anims->runAnimation("hurt");
    EXPECT_EQ(anims->activeAnimation(), "hurt");
    EXPECT_EQ(anims->queuedAnimation(), "attack");
    // The unknown name ranks 99; prio absent ranks 0 and beats everything.
    EXPECT_EQ(anims->getPrio("nothing"), 99);
    EXPECT_EQ(anims->getPrio("ghost"), 0);
}

TEST_F(NPCAnimationManagerTest, EndingRunsTheQueuedOneThenTheDefaultAndDropsADuck) {
    NPCMelee* grunt = spawn("Grunt");
    NPCAnimationManager* anims = grunt->animManager();
    anims->executeAnimation("attack");
    anims->queueAnimation("getHit");
    // Each 0.25 s run lets the current animation end: first the queued getHit takes over, then the
    // default walk.
    run(0.25f);
    EXPECT_EQ(anims->activeAnimation(), "getHit");
    run(0.25f);
    EXPECT_EQ(anims->activeAnimation(), "walk");
    anims->executeAnimation("attack");
    // A queued duck is not run: walk plays and the queue is cleared.
    anims->queueAnimation("duck");
    anims->runQueuedAnimation();
    EXPECT_EQ(anims->activeAnimation(), "walk");
    EXPECT_EQ(anims->queuedAnimation(), NPCAnimationManager::kNotUsed);
}

TEST_F(NPCAnimationManagerTest, SoundDelayPlaysTheSoundThatMuchLater) {
    NPCMelee* grunt = spawn("Grunt");
    int frame = 0;
    auto* sounds = new TimedSounds();
    sounds->clock = &frame;
    sounds->initWithOwner(grunt, "Grunt");
    grunt->setAnimManager(sounds);
    // The grunt now holds the manager, so the test's own reference is released.
    sounds->release();
    sounds->executeAnimation("growl");
    for (frame = 1; frame <= 40; ++frame) tick(1.0f / 60);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"growl.wav"});
    ASSERT_EQ(sounds->frames.size(), 1u);
    EXPECT_NEAR(sounds->frames[0], 30, 1);  // 0.5 s of 1/60 s frames, give or take the float sum
}

TEST_F(NPCAnimationManagerTest, MissingFramesAreLeftOutWithOneLineEach) {
    // Purged first so that spawning rebuilds animations from the trimmed frame cache: attack loses
    // one of its frames and ghost loses both of the ones shown.
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("Grunt_attack_002.png");
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("Grunt_ghost_001.png");
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName("Grunt_ghost_002.png");
    platform::LogCapture log;
    NPCMelee* grunt = spawn("Grunt");
    // One log line for the missing attack frame; attack still loads with its rank of 1, and ghost
    // is not registered at all.
    EXPECT_EQ(log.count("Grunt_attack_002.png"), 1) << log.all();
    EXPECT_EQ(grunt->animManager()->getPrio("attack"), 1);
    EXPECT_FALSE(grunt->animManager()->hasAnimation("ghost"));
}

}  // namespace
}  // namespace glimward::test
