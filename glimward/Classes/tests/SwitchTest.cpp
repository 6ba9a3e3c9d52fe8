/*
 * Tests how `Switch` and `ElementalSwitch` react to hit codes: the state each hit sets, the frame
 * they show, the sound, and the pause, resume or activate calls on their groups. `Heard` routes
 * switch sounds into the call log. Recording blocks stand in for the "door", "fireDoor" and
 * "frostDoor" groups. `hit` clears the log, applies one hit and returns that hit's calls joined by
 * spaces, so a test compares the whole ordered sequence at once.
 */
#include <gtest/gtest.h>

#include "ElementalSwitch.h"
#include "LevelObjectTest.h"
#include "Switch.h"

namespace glimward::test {
namespace {

// The switches with their sounds recorded into the test's log.
template <class Base>
class Heard : public Base {
public:
    // Must be set before any sound plays, because the override dereferences it unchecked.
    CallLog* log = nullptr;

protected:
    void playSwitchSound(const std::string& fileName) override { log->push_back("sound:" + fileName); }
};

class SwitchTest : public LevelObjectTest {
protected:
    // Each of the three groups gets one recording block, so every group call appears in the log
    // under that group's name.
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"switch_off.png", "switch_on.png", "eswitch_off.png", "eswitch_fire.png", "eswitch_frost.png",
                   "lonely.png"});
        for (const char* group : {"door", "fireDoor", "frostDoor"}) {
            RecordingBlock* member = block(group, CGRectMake(500, 500, 20, 20));
            layer_->storeBlockInGroup(member, group);
        }
    }
    // Builds a switch at (100, 100) for the "door" group. It is added to the section without
    // activation and then activated the way a section would activate it, so it is active before
    // the first hit.
    Switch* lever(int element, bool immune = false, bool permanent = false, const char* frame = "switch_off.png") {
        auto* made = new Heard<Switch>();
        made->log = &log_;
        EXPECT_TRUE(made->initSwitchWithFrame(frame, "door", permanent, element, immune));
        made->autorelease();
        made->setStartPosition(CGPointMake(100, 100));
        layer_->addToSection(made, false);
        made->activateObject(kCallSection);
        return made;
    }
    // Frost group first, fire group second, matching the order of the init's parameters. It has no
    // position and is not added to a section.
    ElementalSwitch* elemental() {
        auto* made = new Heard<ElementalSwitch>();
        made->log = &log_;
        EXPECT_TRUE(made->initSwitchWithFrame("eswitch_off.png", "frostDoor", "fireDoor"));
        made->autorelease();
        made->activateObject(kCallSection);
        return made;
    }
    // The log is cleared first, so the string holds only this hit's calls in the order they were
    // made.
    std::string hit(SwitchBlock* target, int code) {
        log_.clear();
        target->activateSwitch(code);
        std::string joined;
        for (const std::string& call : log_) joined += (joined.empty() ? "" : " ") + call;
        return joined;
    }
    // Looks the frame up by name in the shared cache and asks whether the sprite is showing that
    // frame.
    static bool shows(CCSprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame));
    }
};

// A fire switch ignores a frostbolt, while a fire swing or a fireball turns it on. An immune
// switch ignores the shot but still takes the swing. For elements 4 and 5 the new state is the hit
// code itself. Every switch that turns on calls the door group first and plays "switch_on.caf"
// second, and shows the on frame.
TEST_F(SwitchTest, AnElementSwitchReactsOnlyToItsElementAndImmunityLeavesOnlySwings) {
    struct Case { int element; bool immune; int code; int state; };
    const Case cases[] = {
        {kSwitchFire, false, kHitFrostbolt, kSwitchOff}, {kSwitchFire, false, kHitFireSwing, kSwitchFire},
        {kSwitchFire, false, kHitFireball, kSwitchFire}, {kSwitchFire, true, kHitFireball, kSwitchOff},
        {kSwitchFire, true, kHitFireSwing, kSwitchFire}, {kSwitchFrost, true, kHitFrostSwing, kSwitchFrost},
        {4, false, kHitOtherShot, kHitOtherShot},        {5, true, kHitFrostbolt, kHitFrostbolt},
    };
    for (const Case& c : cases) {
        Switch* target = lever(c.element, c.immune);
        const std::string heard = hit(target, c.code);
        EXPECT_EQ(target->currentState(), c.state) << c.element << " hit by " << c.code;
        EXPECT_EQ(target->ONState(), c.state != kSwitchOff);
        // The group is activated the first time, resumed afterwards.
        const std::string sound = heard.empty() ? "" : heard.substr(heard.find(' ') + 1);
        EXPECT_EQ(sound, c.state == kSwitchOff ? "" : "sound:switch_on.caf") << c.code;
        if (!heard.empty()) EXPECT_EQ(heard.rfind("door.", 0), 0u) << heard;
        EXPECT_TRUE(shows(target, c.state == kSwitchOff ? "switch_off.png" : "switch_on.png"));
    }
    // A switch built with element 4 reports that it reacts to any type.
    EXPECT_EQ(lever(4)->reactsToType(), kSwitchAny);
}

// A second hit plays the off sound and then pauses the group. A permanent switch resumes its group
// before its custom sound. It then sleeps and is dropped from the special collision list, so it
// can never be turned off.
TEST_F(SwitchTest, ASecondHitTurnsItOffAndPausesTheGroupUnlessItIsPermanent) {
    Switch* target = lever(kSwitchFire);
    hit(target, kHitFireball);
    EXPECT_EQ(hit(target, kHitFireSwing), "sound:switch_off.caf door.pause:0");
    EXPECT_EQ(target->currentState(), kSwitchOff);

    Switch* once = lever(kSwitchAny, false, true);
    once->setCustomSound("gong.caf");
    EXPECT_EQ(hit(once, kHitFireball), "door.resume:0 sound:gong.caf");
    EXPECT_TRUE(once->sleeping());
    EXPECT_FALSE(layer_->collisionRegSpecial()->containsObject(once));
}

// A direct deactivation turns the switch off but leaves it visible and in the special collision
// list. On an immune fire switch, the same call counts as a shot of its own element, so it is
// ignored. Only `resetObject` forces the switch back to off and its off frame.
TEST_F(SwitchTest, ADirectDeactivationTurnsItOffButKeepsItShown) {
    Switch* target = lever(kSwitchAny);
    hit(target, kHitFrostbolt);
    log_.clear();
    target->deactivateObject(kCallDirect);
    EXPECT_EQ(target->currentState(), kSwitchOff);
    EXPECT_TRUE(target->visible());
    EXPECT_TRUE(layer_->collisionRegSpecial()->containsObject(target));

    Switch* guarded = lever(kSwitchFire, true);
    hit(guarded, kHitFireSwing);
    guarded->deactivateObject(kCallDirect);
    EXPECT_EQ(guarded->currentState(), kSwitchFire) << "its own element counts as a shot, which it ignores";
    guarded->resetObject();
    EXPECT_EQ(guarded->currentState(), kSwitchOff);
    EXPECT_TRUE(shows(guarded, "switch_off.png"));
}

// A fire hit activates "fireDoor". A frost swing first pauses "fireDoor" and then activates
// "frostDoor". A second frost hit turns the switch off. The other shot enters a state of its own:
// no group call, the off frame kept, the frost-on sound. A repeat of that shot turns it off again.
TEST_F(SwitchTest, AnElementalSwitchMovesTheCallBetweenItsGroups) {
    ElementalSwitch* target = elemental();
    EXPECT_EQ(hit(target, kHitFireball), "sound:switch_fire_on.caf fireDoor.activate:0");
    EXPECT_TRUE(shows(target, "eswitch_fire.png"));
    EXPECT_EQ(hit(target, kHitFrostSwing), "fireDoor.pause:0 sound:switch_frost_on.caf frostDoor.activate:0");
    EXPECT_TRUE(shows(target, "eswitch_frost.png"));
    EXPECT_EQ(hit(target, kHitFrostbolt), "sound:switch_off.caf frostDoor.pause:0");
    EXPECT_TRUE(shows(target, "eswitch_off.png"));
    EXPECT_EQ(hit(target, kHitOtherShot), "sound:switch_frost_on.caf") << "a state of its own, no group";
    EXPECT_EQ(target->currentState(), kHitOtherShot);
    EXPECT_TRUE(shows(target, "eswitch_off.png"));
    EXPECT_EQ(hit(target, kHitOtherShot), "sound:switch_off.caf");
    EXPECT_FALSE(target->ONState()) << "hits never touch its ON state";
}

// A frame name without an "off" variant is its own switch type. Hits still change the state, but
// the sprite keeps that frame because there is no variant to show.
TEST_F(SwitchTest, AFrameWithoutOffIsItsOwnBaseAndMissingVariantsKeepTheFrame) {
    Switch* target = lever(kSwitchAny, false, false, "lonely.png");
    EXPECT_EQ(target->getSwitchType(), "lonely.png");
    hit(target, kHitFireball);
    EXPECT_EQ(target->currentState(), kHitFireball);
    EXPECT_TRUE(shows(target, "lonely.png"));
}

// `setPlayerExclusive(true)` leaves `playerExclusive` false and sets `onlyReactToPlayer`. The
// shot's 10 × 10 box at (95, 95) overlaps the switch. A frost shot aimed at the player is ignored;
// the same shot aimed at enemies switches it to frost.
TEST_F(SwitchTest, ShotsOfThePlayerSwitchItInTheCollisionPass) {
    Switch* target = lever(kSwitchFrost);
    target->setPlayerExclusive(true);
    EXPECT_FALSE(target->playerExclusive());
    EXPECT_TRUE(target->onlyReactToPlayer());
    auto* enemyShot = Recording<Projectile>::make("shot", &log_, CGRectMake(95, 95, 10, 10));
    enemyShot->setMyType(kEntityProjectile);
    enemyShot->setProjTarget(kProjTargetPlayer);
    enemyShot->setProjType(kProjTypeFrost);
    layer_->registerForCollision(enemyShot);
    layer_->checkCollisions(1);
    EXPECT_EQ(target->currentState(), kSwitchOff) << "only the player's shots";
    enemyShot->setProjTarget(kProjTargetEnemies);
    layer_->checkCollisions(1);
    EXPECT_EQ(target->currentState(), kSwitchFrost);
}

// Building from a level entry with damage type "Magic" gives a switch that reacts to any type and
// is reset by the level.
TEST_F(SwitchTest, TheLevelBuildsSwitchesFromTheirDamageTypeName) {
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("type", platform::PlistValue::string("switch"));
    e.set("texture", platform::PlistValue::string("switch_off.png"));
    e.set("switchGroupID", platform::PlistValue::string("door"));
    e.set("damageType", platform::PlistValue::string("Magic"));
    e.set("position", point(100, 100));
    e.set("scale", point(1, 1));
    auto* made = dynamic_cast<Switch*>(layer_->createBlock("switch", e));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->reactsToType(), kSwitchAny);
    EXPECT_EQ(made->type(), kBlockSwitch);
    EXPECT_EQ(made->myType(), kEntitySwitch);
    EXPECT_TRUE(made->resetByLevel());
}

}  // namespace
}  // namespace glimward::test
