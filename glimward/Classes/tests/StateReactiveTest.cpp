/*
 * Tests level objects that react to being pressed or called: pressure buttons, springs, gates, and
 * a crate on a button in a loaded level. The fixture builds each object into the test layer's
 * section. Calls to the "door" group land in the shared call log, so tests count flips there.
 * Tests advance the game in two separate ways: `checkCollisions` runs a collision pass and its
 * periodic updates, and `run` or `tick` moves scheduler time for actions. Springs and gates are
 * tied to `container_`, which is entered in `SetUp` and exited in `TearDown`.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BlockButton.h"
#include "BlockSpring.h"
#include "actions/CCActionInterval.h"
#include "LevelObjectTest.h"
#include "MovableBlock.h"
#include "MovingBlockGate.h"
#include "platform/Plist.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class HeardButton : public BlockButton {
public:
    // Must be set before the button makes any sound, because the override dereferences it
    // unchecked; `button` points it at the fixture's log.
    CallLog* log = nullptr;

protected:
    void playButtonSound(const std::string& fileName) override { log->push_back("sound:" + fileName); }
};

class StateReactiveTest : public LevelObjectTest {
protected:
    // Registers every frame the tests use, with a size per frame. It also stores one recording
    // block in group "door", which is the group every button targets, so the button's pause,
    // resume and activate calls appear in the log as "door.*".
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"crate.png"}, 32, 32);
        addFrames({"button_off.png", "button_on.png"}, 32, 8);
        addFrames({"spring.png"}, 64, 16);
        addFrames({"gate_bars.png"}, 24, 96);
        addFrames({"floor.png"}, 400, 20);
        RecordingBlock* door = block("door", CGRectMake(600, 600, 20, 20));
        layer_->storeBlockInGroup(door, "door");
        // The container is entered here and exited before its children are removed in `TearDown`,
        // so the two must stay paired.
        container_ = CCNode::node();
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        LevelObjectTest::TearDown();
    }
    // Builds a plate at (150, 104) driving the "door" group. `initButtonWithFrame` is checked with
    // `EXPECT_TRUE`, so a failed init still returns the object and the test goes on. `autorelease`
    // leaves ownership to the section that `addToSection` puts it in.
    HeardButton* button(bool reactToPlayer) {
        auto* made = new HeardButton();
        made->log = &log_;
        EXPECT_TRUE(made->initButtonWithFrame("button_off.png", "door"));
        made->autorelease();
        made->setReactToPlayer(reactToPlayer);
        made->setStartPosition(CGPointMake(150, 104));
        layer_->addToSection(made, true);
        return made;
    }
    // Default spring: starts at y 100 and climbs to the target's y 200, taking 1 s on and 2 s off.
    // The keys are set after the defaults, so a caller's key with the same name replaces a
    // default.
    BlockSpring* spring(std::initializer_list<std::pair<const char*, PlistValue>> keys) {
        PlistValue e = PlistValue::dict();
        e.set("texture", PlistValue::string("spring.png"));
        e.set("target", PlistValue::string("{100, 200}"));
        e.set("durationON", PlistValue::real(1));
        e.set("durationOFF", PlistValue::real(2));
        for (const auto& key : keys) e.set(key.first, key.second);
        BlockSpring* made = BlockSpring::createBlockSpring(e);
        made->setStartPosition(CGPointMake(100, 100));
        made->setParentContainer(container_);
        layer_->addToSection(made, true);
        return made;
    }
    // One frame: the scheduler, then the collision pass and its periodic updates.
    void frame() {
        tick(kOneFrame);
        layer_->checkCollisions(1);
    }
    // Counts log entries equal to `call` exactly, so "door.pause:0" does not match "door.pause:1".
    int countOf(const std::string& call) const { return static_cast<int>(std::count(log_.begin(), log_.end(), call)); }

    CCNode* container_ = nullptr;
};

// The crate sits on the plate with the player also touching it. Five collision passes must flip
// the plate only once: one switch sound and one door call, either a resume or a first activate.
TEST_F(StateReactiveTest, AButtonStaysOnWhileACrateRestsOnItWithOneSoundPerFlip) {
    HeardButton* plate = button(false);
    MovableBlock* crate = MovableBlock::blockWithTexture("crate.png");
    crate->setType(kBlockMovable);
    crate->setStartPosition(CGPointMake(150, 116));
    layer_->addToSection(crate, true);
    Player* player = layer_->player();
    player->setSpriteWidth(20);
    player->setSpriteHeight(40);
    player->setPosition(CGPointMake(150, 120));
    layer_->registerForCollision(player);
    for (int i = 0; i < 5; ++i) layer_->checkCollisions(1);
    EXPECT_TRUE(plate->isON());
    EXPECT_EQ(countOf("sound:OOT_Switch.caf"), 1);
    // Which of the two the door receives depends on whether the group was activated before, so
    // either call counts.
    EXPECT_EQ(countOf("door.resume:0") + countOf("door.activate:0"), 1);
    EXPECT_TRUE(plate->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("button_on.png")));

    // Moving the crate away must turn the plate off in the very next pass. After that the plate
    // stays off with only the player on it, until `setReactToPlayer(true)`.
    crate->setPosition(CGPointMake(400, 300));
    player->setPosition(CGPointMake(150, 120));  // the crate had pushed the player off to its side
    layer_->checkCollisions(1);
    EXPECT_FALSE(plate->isON()) << "off in the first frame nothing touches it";
    EXPECT_EQ(countOf("sound:OOT_Switch.caf"), 2);
    EXPECT_EQ(countOf("door.pause:0"), 1);
    layer_->checkCollisions(1);
    EXPECT_FALSE(plate->isON()) << "the player's body does not press it";
    plate->setReactToPlayer(true);
    layer_->checkCollisions(1);
    EXPECT_TRUE(plate->isON());
}

// A direct activation keeps the plate on through collision passes even though nothing rests on it.
// A direct deactivation turns it off immediately but leaves it among the periodic blocks; only a
// section deactivation removes it. A reset pauses the group without a sound, even with the plate
// already off.
TEST_F(StateReactiveTest, ADirectActivationHoldsItOnAndAResetPausesTheGroupEvenWhenOff) {
    HeardButton* plate = button(true);
    plate->activateObject(kCallDirect);
    layer_->checkCollisions(1);
    layer_->checkCollisions(1);
    EXPECT_TRUE(plate->isON());
    plate->deactivateObject(kCallDirect);
    EXPECT_FALSE(plate->isON()) << "at once";
    EXPECT_TRUE(layer_->periodicBlocks()->containsObject(plate));
    // Cleared here so the counts below see only what `resetObject` logs.
    log_.clear();
    plate->resetObject();
    EXPECT_EQ(countOf("door.pause:0"), 1);
    EXPECT_EQ(countOf("sound:OOT_Switch.caf"), 0);
    plate->deactivateObject(kCallSection);
    EXPECT_FALSE(layer_->periodicBlocks()->containsObject(plate));
}

// Expected value is duration × left / full, and a zero full distance yields 0 instead of dividing.
// Example: 2 × 50 / 100 = 1 s, 2 × 100 / 100 = 2 s.
TEST_F(StateReactiveTest, TravelTimesAreTheShareOfTheDistanceLeft) {
    struct Case { float duration, left, full, seconds; };
    for (const Case& c : {Case{2, 50, 100, 1}, {2, 100, 100, 2}, {1, 0, 100, 0}, {3, 0, 0, 0}})
        EXPECT_FLOAT_EQ(travelTime(c.duration, c.left, c.full), c.seconds) << c.left << "/" << c.full;
}

// With `dontInterruptON`, leaving the spring mid-climb only queues the switch. Trace: the climb
// takes 1 s, so at 0.5 + 0.55 s it is at 200. It holds there until the 0.5 s end delay is over.
// Then it returns over the full 2 s off duration: 150 after 1 s, and 100 and idle after about 2 s.
TEST_F(StateReactiveTest, AnUninterruptibleSpringFinishesItsClimbThenReturnsAtOnce) {
    BlockSpring* lift = spring({{"dontInterruptON", PlistValue::boolean(true)}, {"endDelay", PlistValue::real(0.5)}});
    EXPECT_EQ(lift->m_pID(), -1);
    lift->stickyBlock(layer_->player());
    layer_->checkCollisions(1);
    EXPECT_TRUE(lift->isON());
    run(0.5f);
    lift->stickyBroke();
    layer_->checkCollisions(1);
    EXPECT_TRUE(lift->switchQueued());
    run(0.55f);
    EXPECT_NEAR(lift->position().y, 200, 0.5f) << "the climb ends at the target";
    run(0.45f);
    EXPECT_NEAR(lift->position().y, 200, 0.5f) << "then the end delay";
    run(1.0f);
    EXPECT_NEAR(lift->position().y, 150, 2.0f) << "2 s for the whole way back";
    run(1.1f);
    EXPECT_NEAR(lift->position().y, 100, 0.5f);
    EXPECT_TRUE(lift->isIdle());
}

// With a 0.5 s switch delay, stepping back on 0.2 s after leaving cancels the reversal, and the 1
// s climb ends at 200 by 1.05 s. A spring already idle at the top reverses without the delay. For
// `other`, a spring built the same way, the climb runs 0.25 s plus the 0.5 s delay, 0.75 s in all,
// reaching 175. It then waits the 0.25 s end delay and returns in 2 × 75 / 100 = 1.5 s.
TEST_F(StateReactiveTest, AReversalWaitsTheSwitchDelayAndSteppingBackOnCancelsIt) {
    BlockSpring* lift = spring({{"switchDelay", PlistValue::real(0.5)}, {"endDelay", PlistValue::real(0.25)}});
    lift->stickyBlock(layer_->player());
    layer_->checkCollisions(1);
    run(0.4f);
    lift->stickyBroke();
    layer_->checkCollisions(1);
    run(0.2f);
    lift->stickyBlock(layer_->player());
    layer_->checkCollisions(1);
    run(0.45f);
    EXPECT_NEAR(lift->position().y, 200, 0.5f) << "back on within the delay: the climb went on";

    lift->stickyBroke();
    layer_->checkCollisions(1);
    EXPECT_FALSE(lift->activeMove()) << "an idle spring turns without the switch delay";

    BlockSpring* other = spring({{"switchDelay", PlistValue::real(0.5)}, {"endDelay", PlistValue::real(0.25)}});
    other->stickyBlock(layer_->player());
    layer_->checkCollisions(1);
    run(0.25f);
    other->stickyBroke();
    layer_->checkCollisions(1);
    run(0.5f);
    const float turned = other->position().y;
    EXPECT_NEAR(turned, 175, 2.0f) << "it kept climbing for the 0.5 s";
    run(0.25f);
    EXPECT_NEAR(other->position().y, turned, 2.0f) << "then the end delay";
    run(1.45f);
    EXPECT_GT(other->position().y, 100.5f) << "2 s x 75 / 100 is not over yet";
    run(0.1f);
    EXPECT_NEAR(other->position().y, 100, 0.5f);
}

// The gate opens from y 148 to 248 in 1 s, so 100 per second. Pausing a closed gate starts no
// action. After 0.5 s of opening it is at 198; pausing then closes it from there. Closing covers
// 50 in 0.5 s, so it is at 173 after 0.25 s and exactly at 148 after 0.55 s.
TEST_F(StateReactiveTest, AGateOpensClosesAndReversesFromWhereItStands) {
    MovingBlockGate* gate = MovingBlockGate::blockWithTexture("gate_bars.png");
    gate->setStartPosition(CGPointMake(300, 148));
    gate->setupGateWithStartPos(CGPointMake(300, 148), CGPointMake(300, 248), 1, "");
    gate->setParentContainer(container_);
    layer_->addToSection(gate, true);
    gate->pauseObject(kCallDirect);
    EXPECT_EQ(gate->numberOfRunningActions(), 0u) << "closed already";
    gate->resumeObject(kCallDirect);
    run(0.5f);
    EXPECT_NEAR(gate->position().y, 198, 2.0f);
    gate->pauseObject(kCallDirect);
    run(0.25f);
    EXPECT_NEAR(gate->position().y, 173, 2.0f) << "closing at once from halfway";
    run(0.3f);
    EXPECT_EQ(gate->position().y, 148);

    MovingBlockGate* stuck = MovingBlockGate::blockWithTexture("gate_bars.png");
    stuck->setStartPosition(CGPointMake(500, 148));
    // With the start and end positions equal, the move action's length comes from the
    // zero-distance case of the travel time.
    stuck->setupGateWithStartPos(CGPointMake(500, 148), CGPointMake(500, 148), 1, "");
    EXPECT_LT(stuck->getMoveAction(true)->duration(), 1e-3f) << "coinciding positions travel in time 0";
}

// Loads a level fixture from the source tree and enters each of its sections. It then runs 90 full
// frames of scheduler and collision passes. The crate placed on the button must turn it on and
// leave the gate fully open at y 240.
TEST_F(StateReactiveTest, ACrateOnAButtonOpensItsGateWhenTheLevelRuns) {
    layer_->createLevelLayers();
    layer_->actionLayer()->onEnter();
    PlistValue level;
    ASSERT_TRUE(platform::Plist::readFile(std::string(TEST_SOURCE_DIR) + "/fixtures/levels/LevelCrateOnButton.plist", level));
    ASSERT_TRUE(layer_->readPlist(level));
    for (int section = 0; section < layer_->totalSections(); ++section) layer_->changeSection(section, true);
    MovingBlockGate* gate = nullptr;
    BlockButton* plate = nullptr;
    // Keeps the first gate and the first button found across all sections.
    for (CCArray* list : layer_->sections())
        for (NSObject* object : *list) {
            if (!gate) gate = dynamic_cast<MovingBlockGate*>(object);
            if (!plate) plate = dynamic_cast<BlockButton*>(object);
        }
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(plate, nullptr);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_TRUE(plate->isON());
    EXPECT_NEAR(gate->position().y, 240, 0.5f) << "open";
    layer_->actionLayer()->onExit();
}

}  // namespace
}  // namespace glimward::test
