// Rolling blocks, statues and combination locks, stepped one fixed frame at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "BlockCombinationLock.h"
#include "BlockStatue.h"
#include "sprites/CCSprite.h"
#include "CombinationLockImage.h"
#include "GameManager.h"
#include "LevelObjectTest.h"
#include "RollingBlock.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Runs rolling blocks, combination locks and statues inside a running level. Each object is filed
// into the layer at a given point and then moved forward with tick or run.
class RollingStatueLockTest : public RunningLevelObjectTest {
protected:
    void SetUp() override {
        RunningLevelObjectTest::SetUp();
        // Frame sizes set the objects' sizes: the 40-wide boulder, the 50-wide wheel, and the 40 x
        // 64 statue frames that the beam width scales from.
        addFrames({"boulder.png"}, 40, 40);
        addFrames({"frostlevel_trap_wheel.png"}, 50, 50);
        addFrames({"morvaneStatue.png", "morvaneStatue_off.png"}, 40, 64);
        addFrames({"shine_circleStrong_half.png"}, 20, 50);
        addFrames({"door_circle.png", "door_sword.png", "door_circle_fire.png", "door_circle_frost.png",
                   "door_sword_fire.png", "door_sword_frost.png", "door_circle_fire_flash.png",
                   "door_circle_frost_flash.png", "door_sword_fire_flash.png", "door_sword_frost_flash.png"},
                  40, 40);
        // A slot in play: events can be registered.
        GameManager::sharedState()->setRegisteredEvents(PlistValue::dict());
    }
    // Builds a rolling block from a dictionary of the kind a level would give. It sets damage 0
    // and type "Frost" so that the clamping and the type mapping can be checked.
    RollingBlock* roller(const std::string& frame, float speed, CGPoint at) {
        PlistValue e = PlistValue::dict();
        e.set("texture", PlistValue::string(frame));
        e.set("bSpeed", PlistValue::real(speed));
        e.set("damagePoints", PlistValue::integer(0));
        e.set("damageType", PlistValue::string("Frost"));
        RollingBlock* made = RollingBlock::createRollingBlock(e);
        EXPECT_NE(made, nullptr);
        // A failed creation fails the test and returns null rather than filing nothing.
        return made ? file(made, at) : nullptr;
    }
    // Every lock sits at (800, 300) and calls the "pass" group when opened and the "fail" group on
    // a wrong hit. Passing no combination leaves the key out of the dictionary.
    BlockCombinationLock* lock(const char* combination, bool resetOnFail = false, float height = 200) {
        PlistValue e = PlistValue::dict();
        if (combination) e.set("combination", PlistValue::string(combination));
        e.set("size", PlistValue::string("{60, " + std::to_string(height) + "}"));
        e.set("position", PlistValue::string("{800, 300}"));
        e.set("passGroupID", PlistValue::string("pass"));
        e.set("failGroupID", PlistValue::string("fail"));
        e.set("resetOnFail", PlistValue::boolean(resetOnFail));
        BlockCombinationLock* made = BlockCombinationLock::createCombinationLock(e);
        EXPECT_NE(made, nullptr);
        return made ? file(made, CGPointMake(800, 300)) : nullptr;
    }
    // Puts a block that logs its activations to log_ into a named group, so pass and fail calls
    // can be read back in order.
    void member(const std::string& name, const std::string& group) {
        layer_->storeBlockInGroup(RecordingBlock::make(name, &log_), group);
    }
};

TEST_F(RollingStatueLockTest, ABoulderRollsTwoLeftPerFrameAndSpinsAnticlockwise) {
    RollingBlock* boulder = roller("boulder.png", -2, CGPointMake(500, 900));
    EXPECT_EQ(boulder->type(), kBlockRolling);
    // Damage 0 is raised to 1.
    EXPECT_EQ(boulder->damage(), 1) << "below 2 becomes 1";
    EXPECT_EQ(boulder->dmgType(), 1);
    for (int frame = 1; frame <= 10; ++frame) {
        tick(kOneFrame);
        // Speed -2 moves x by -2 each fixed frame: 498 after one frame, 480 after ten.
        EXPECT_NEAR(boulder->position().x, 500 - 2 * frame, 1e-3) << "frame " << frame;
    }
    EXPECT_LT(boulder->rotation(), 0) << "anticlockwise";
    // One full turn takes the circumference over the speed: 40 * pi / (2 * 60) is about 1.047
    // seconds.
    const float turn = RollingBlock::spinSeconds(40, 1, 1, -2, 60);
    EXPECT_NEAR(turn, 40 * 3.14159265f / 2 / 60, 1e-4);
    // The spin's first frame only starts it: nine or ten frames of turning.
    EXPECT_LE(boulder->rotation(), -360 * (9 * kOneFrame) / turn + 0.5f) << "one turn per circumference";
    EXPECT_GE(boulder->rotation(), -360 * (10 * kOneFrame) / turn - 0.5f);
}

TEST_F(RollingStatueLockTest, ABlockRollingOffTheBottomIsResetToItsSpawn) {
    RollingBlock* boulder = roller("boulder.png", 3, CGPointMake(200, 20));
    bool fell = false;
    // The loop stops as soon as the block is seen back at its spawn point, which can only happen
    // after it has moved away and fallen.
    for (int frame = 0; frame < 120 && !fell; ++frame) {
        tick(kOneFrame);
        fell = boulder->position().x == 200 && boulder->position().y == 20;
    }
    EXPECT_TRUE(fell) << "back at (200, 20) after falling below the level";
}

TEST_F(RollingStatueLockTest, WheelsUseTheirInsetAndSpeedZeroStandsStill) {
    RollingBlock* wheel = roller("frostlevel_trap_wheel.png", 1, CGPointMake(100, 900));
    // The wheel's 50-wide frame gives a 40-wide collision rect.
    EXPECT_FLOAT_EQ(wheel->rect().size.width, 40);
    RollingBlock* still = roller("boulder.png", 0, CGPointMake(300, 900));
    // Speed 0 makes no spin action and a spin time of 0, so the block neither moves nor turns.
    EXPECT_EQ(still->spinAction(), nullptr);
    EXPECT_EQ(RollingBlock::spinSeconds(40, 1, 1, 0, 60), 0);
    for (int frame = 0; frame < 5; ++frame) tick(kOneFrame);
    EXPECT_FLOAT_EQ(still->position().x, 300);
    EXPECT_FLOAT_EQ(still->rotation(), 0);
}

TEST_F(RollingStatueLockTest, KeysSpreadEvenlyOverTheLocksHeight) {
    struct Case { int index, count; float height, y; };
    // Keys are spread from 80 down to -80 in a 200-high lock, so with three keys the middle one is
    // at 0. A single key takes the top place, and the second of two takes the bottom.
    for (const Case& c : {Case{0, 3, 200, 80}, {1, 3, 200, 0}, {2, 3, 200, -80}, {0, 1, 200, 80}, {1, 2, 200, -80}})
        EXPECT_FLOAT_EQ(BlockCombinationLock::keyY(c.index, c.count, c.height), c.y) << c.index << " of " << c.count;
    BlockCombinationLock* three = lock("RS X RB");
    ASSERT_EQ(three->keyCount(), 3u);
    EXPECT_FLOAT_EQ(three->key(0)->position().y, 80);
    EXPECT_FLOAT_EQ(three->key(2)->position().y, -80);
    // Key 0 is the "RS" sword key, which is tilted; the circle keys are not checked here.
    EXPECT_FLOAT_EQ(three->key(0)->rotation(), -45) << "sword keys are tilted";
    // The view box is 100 wide, wider than the lock's 60-point size.
    EXPECT_FLOAT_EQ(three->viewBoundingBox().size.width, 100);
}

TEST_F(RollingStatueLockTest, KeysAcceptTheirElementAndAttack) {
    struct Case { const char* token; int type; std::vector<int> accepted; };
    const Case cases[] = {{"RB", kKeyFireCircle, {0, 2}}, {"X", kKeyFrostCircle, {1, 3}},
                          {"RS", kKeyFireSword, {2}},    {"BS", kKeyFrostSword, {3}}};
    // Each circle key accepts two hit codes and each sword key one. No key accepts code 4 or 5.
    for (const Case& c : cases) {
        EXPECT_EQ(BlockCombinationLock::keyTypeFromString(c.token), c.type);
        for (int code = 0; code <= 5; ++code) {
            const bool expected = std::find(c.accepted.begin(), c.accepted.end(), code) != c.accepted.end();
            EXPECT_EQ(CombinationLockImage::keyAccepts(c.type, code), expected) << c.token << " code " << code;
        }
    }
}

TEST_F(RollingStatueLockTest, TheCombinationOpensInOrderAndAFirstKeyFireballFails) {
    member("door", "pass");
    member("alarm", "fail");
    BlockCombinationLock* l = lock("RS X RB");
    // Code 0 does not match the "RS" key, so the fail group fires and the lock stays on its first
    // key.
    EXPECT_FALSE(l->takeDamage(1, 0, l->position())) << "a fireball on the sword key";
    EXPECT_EQ(log_, (CallLog{"alarm.activate:0"}));
    EXPECT_EQ(l->activeLock(), 0);
    // Codes 2, 1, 0 match "RS", "X" and "RB" in turn, which opens the lock and calls the pass
    // group.
    for (int code : {2, 1, 0}) EXPECT_FALSE(l->takeDamage(1, code, l->position())) << "a lock never reports damage";
    EXPECT_TRUE(l->hasBeenOpened());
    EXPECT_TRUE(l->sleeping());
    EXPECT_EQ(log_, (CallLog{"alarm.activate:0", "door.activate:0"}));
    l->takeDamage(1, 2, l->position());
    EXPECT_EQ(log_.size(), 2u) << "an opened lock ignores hits";
    // The lock animates its keys after opening, and one second lets that finish before the key
    // lights are read.
    run(1.0f);
    EXPECT_EQ(l->key(0)->lightSprite()->opacity(), 0) << "the final animation leaves the keys unlit";
    // Reset starts the combination over and relights the keys.
    l->resetObject();
    EXPECT_FALSE(l->hasBeenOpened());
    EXPECT_EQ(l->activeLock(), 0);
    EXPECT_EQ(l->key(0)->lightSprite()->opacity(), 255);
}

TEST_F(RollingStatueLockTest, ResetOnFailStartsOverAndCallsTheFailGroupOnce) {
    member("alarm", "fail");
    BlockCombinationLock* l = lock("RB RB RB", true);
    // Codes 0 and 2 are both accepted by "RB", so the first two keys open.
    l->takeDamage(1, 0, l->position());
    l->takeDamage(1, 2, l->position());
    EXPECT_EQ(l->activeLock(), 2);
    l->takeDamage(1, 1, l->position());
    EXPECT_EQ(l->activeLock(), 0) << "a wrong hit on the third key restarts";
    EXPECT_FALSE(l->key(0)->unlocked());
    // A second wrong hit after the restart still leaves only one alarm call in the log.
    l->takeDamage(1, 3, l->position());
    EXPECT_EQ(log_, (CallLog{"alarm.activate:0"}));
}

TEST_F(RollingStatueLockTest, ALockWithoutCombinationHasNoKeysAndIgnoresHits) {
    member("door", "pass");
    BlockCombinationLock* l = lock(nullptr);
    EXPECT_EQ(l->keyCount(), 0u);
    EXPECT_FALSE(l->takeDamage(1, 0, l->position()));
    EXPECT_TRUE(log_.empty());
    // The double space and the trailing space leave empty tokens, which are skipped.
    EXPECT_EQ(lock("RB  RB ")->keyCount(), 2u) << "empty tokens name no key";
}

TEST_F(RollingStatueLockTest, SwingsReachTheLockThroughThePlayLayer) {
    BlockCombinationLock* l = lock("BS");
    // The swing is routed by the play layer to the lock under the rect. That unlocks the only key,
    // a frost sword, which opens the lock.
    EXPECT_TRUE(layer_->swingAttack(layer_->player(), l->rect(), kEntityEnemy, 0, 0, 1, 3, 1, 0, 0, 0, 0));
    EXPECT_TRUE(l->hasBeenOpened());
}

TEST_F(RollingStatueLockTest, TouchingAStatueLightsItAndCountsItOnce) {
    GameManager* game = GameManager::sharedState();
    const int before = game->playerStatues();
    BlockStatue* statue = file(BlockStatue::createStatueWithID("statue_touch", 5), CGPointMake(600, 300));
    ASSERT_NE(statue, nullptr);
    // The beam sprite is put in the tree so that its actions run during run().
    container_->addChild(statue->godraySprite());
    EXPECT_FALSE(statue->hasBeenActivated());
    statue->activateStatue();
    // A second touch neither counts again nor registers the event again.
    statue->activateStatue();
    EXPECT_TRUE(statue->hasBeenActivated());
    EXPECT_TRUE(game->isEventRegistered("statue_touch"));
    EXPECT_EQ(game->playerStatues(), before + 1);
    EXPECT_TRUE(statue->skipReset());
    // After 0.6 s the beam has reached its lit state: opacity 120, scale 4.
    run(0.6f);
    EXPECT_EQ(statue->godraySprite()->opacity(), 120);
    EXPECT_FLOAT_EQ(statue->godraySprite()->scaleX(), 4);
    statue->resetObject();
    EXPECT_TRUE(statue->hasBeenActivated()) << "a found statue stays found";
}

TEST_F(RollingStatueLockTest, AStatueFoundEarlierStartsLitAndStatuesKeepTheirOwnBeams) {
    GameManager::sharedState()->registerEvent("statue_found");
    // The event is registered before creation, so the statue starts lit with its beam already at
    // full size.
    BlockStatue* found = BlockStatue::createStatueWithID("statue_found", 5);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->hasBeenActivated());
    EXPECT_TRUE(found->skipReset());
    EXPECT_EQ(found->godraySprite()->opacity(), 120);
    EXPECT_FLOAT_EQ(found->godraySprite()->scaleX(), 4);
    // Re-registering the off frame at 80 wide doubles the next statue's beam scale, from 4 to 8.
    // The statue made earlier keeps 4.
    addFrames({"morvaneStatue_off.png"}, 80, 64);
    BlockStatue* wide = BlockStatue::createStatueWithID("statue_wide", 5);
    EXPECT_FLOAT_EQ(wide->beamFullScaleX(), 8);
    EXPECT_FLOAT_EQ(found->beamFullScaleX(), 4) << "the first statue keeps its own width";
    found->setPosition(CGPointMake(300, 200));
    // The box is as wide as the 20-wide beam frame at scale 4.
    EXPECT_FLOAT_EQ(found->viewBoundingBox().size.width, 80);
    EXPECT_FLOAT_EQ(found->viewBoundingBox().size.height, 250);
}

}  // namespace
}  // namespace glimward::test
