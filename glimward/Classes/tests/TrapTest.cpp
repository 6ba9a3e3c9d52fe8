/*
 * Checks the trap family against a test level: shooting traps with their pooled projectiles and
 * warning light, trap areas that wake and sleep connected blocks on a timer, a spawner that
 * activates idle members of a group, a falling trap with its sensor box, and the factory that
 * builds traps from plist entries. Each test places objects through the fixture's place, which
 * sets their start position, gives them the container and files them in a section of the layer.
 * Time is then driven with run, and the test reads what connected RecordingBlocks wrote into log_.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "BlockObjectSpawner.h"
#include "base/CCArray.h"
#include "LevelObjectTest.h"
#include "Projectile.h"
#include "ProjectileAnimationManager.h"
#include "Trap.h"
#include "TrapFalling.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

class TrapTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        addFrames({"trap_off.png", "trap_on.png", "spikes.png", "kProjMagic_TrapDart_start_001.png"});
        // rock.png gets a 20 by 20 frame; the falling trap test expects its own box width of 20
        // from this frame.
        addFrames({"rock.png"}, 20, 20);
        container_ = CCNode::node();
        // The container is not part of a running scene, and cocos2d keeps a node's actions paused
        // until onEnter, so it is entered by hand for the traps' timers to run.
        container_->onEnter();
    }
    void TearDown() override {
        // Undone in reverse order of SetUp; the projectile animation manager is a shared
        // singleton, so it is purged here and the next test does not inherit its state.
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        ProjectileAnimationManager::purgeSharedState();
        LevelObjectTest::TearDown();
    }
    // Sets a new object's start position, gives it the fixture's container and files it in the
    // layer's section list; it returns the same pointer so creation and placement fit in one
    // expression.
    template <class T>
    T* place(T* made, CGPoint at) {
        made->setStartPosition(at);
        made->setParentContainer(container_);
        layer_->addToSection(made, false);
        return made;
    }
    // Places a dart trap at (400, 400) with a pool of kProjMagic_TrapDart projectiles; the 6
    // passed to createProjectiles reappears as the speed magnitude in the rotation test.
    Trap* shooter(float interval, float duration, bool flipped = false, float rotation = 0) {
        Trap* trap = place(Trap::createTrap("trap_off.png", interval, duration), CGPointMake(400, 400));
        trap->setFlipX(flipped);
        trap->setRotation(rotation);
        trap->createProjectiles("kProjMagic_TrapDart", 6);
        return trap;
    }
    // Counts exact matches only, so "flame.activate:0" and "flame.deactivate:0" are told apart.
    int countOf(const std::string& call) const { return static_cast<int>(std::count(log_.begin(), log_.end(), call)); }

    CCNode* container_ = nullptr;
};

TEST_F(TrapTest, ThePoolHoldsEveryShotThatCanBeInFlight) {
    struct Case { float duration, interval; int pool; };
    // Worked cases: 3 s of flight at a 1 s interval needs 4 shots, 2.5 s also 4, and 0.5 s needs
    // 2; a zero interval or negative duration gives 1, and a near-zero interval is held at 64.
    for (const Case& c : {Case{3, 1, 4}, {2.5f, 1, 4}, {0.5f, 1, 2}, {3, 0, 1}, {3, 1e-9f, 64}, {-1, 1, 1}})
        EXPECT_EQ(Trap::poolSize(c.duration, c.interval), c.pool) << c.duration << " / " << c.interval;
    EXPECT_EQ(shooter(0, 3)->projectileContainer()->count(), 1u) << "interval 0 is one shot, not a division by 0";
}

TEST_F(TrapTest, ShotsTakeThePoolInTurn) {
    Trap* trap = shooter(1, 3);
    CCArray* pool = trap->projectileContainer();
    ASSERT_EQ(pool->count(), 4u);
    std::vector<int> order;
    for (int shot = 0; shot < 5; ++shot) {
        // Every projectile is moved back to the origin before each shot, so the one just fired is
        // the only one at the trap's x of 400.
        for (uint32_t i = 0; i < pool->count(); ++i) static_cast<Projectile*>(pool->objectAtIndex(i))->setPosition(CGPointZero);
        trap->fireProjectile();
        for (uint32_t i = 0; i < pool->count(); ++i)
            if (static_cast<Projectile*>(pool->objectAtIndex(i))->position().x == 400) order.push_back(static_cast<int>(i));
    }
    // The four pool slots are used in order, and the fifth shot wraps back to slot 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));
    auto* first = static_cast<Projectile*>(pool->objectAtIndex(0));
    EXPECT_EQ(first->projTarget(), kProjTargetPlayer);
    EXPECT_EQ(first->bulletDirection(), -1.0f) << "an unflipped trap shoots towards negative x";
}

TEST_F(TrapTest, ARotatedTrapShootsAlongItsAngleMirroredWhenFlipped) {
    // Degrees-to-radians for the 30 degree rotation, scaled by the speed 6, give the expected
    // speed components; flipping negates only the y component, and the shot keeps the trap's
    // rotation.
    const float c = std::cos(30 * 0.0174532924f) * 6, s = std::sin(30 * 0.0174532924f) * 6;
    struct Case { bool flipped; float x, y; };
    for (const Case& k : {Case{true, c, -s}, {false, c, s}}) {
        Trap* trap = shooter(1, 1, k.flipped, 30);
        trap->fireProjectile();
        auto* shot = static_cast<Projectile*>(trap->projectileContainer()->objectAtIndex(0));
        EXPECT_NEAR(shot->bulletSpeedX(), k.x, 1e-4) << k.flipped;
        EXPECT_NEAR(shot->bulletSpeedY(), k.y, 1e-4) << k.flipped;
        EXPECT_EQ(shot->rotation(), 30);
    }
}

// trap_off.png has a matching trap_on.png frame, so this shooter gets a light sprite that starts
// hidden; spikes.png has none, and showing or hiding an absent light must simply return.
TEST_F(TrapTest, OnlyAnOffFrameWithItsOnTwinGivesALight) {
    Trap* lit = shooter(1, 1);
    ASSERT_NE(lit->lightSprite(), nullptr);
    EXPECT_FALSE(lit->lightSprite()->visible());
    lit->showLight();
    EXPECT_TRUE(lit->lightSprite()->visible());
    Trap* plain = Trap::createTrap("spikes.png", 1, 1);
    EXPECT_EQ(plain->lightSprite(), nullptr);
    plain->showLight();
    plain->hideLight();
}

TEST_F(TrapTest, AnAreaWakesItsChildrenForTheAwakeTimeOnEveryInterval) {
    TrapArea* area = place(TrapArea::createTrap("spikes.png", 1, 0.5f), CGPointMake(100, 100));
    area->addToConnectedChildren(block("flame", CGRectMake(90, 120, 20, 20)));
    area->activateObject(kCallSection);
    EXPECT_EQ(countOf("flame.activate:0"), 1) << "at once";
    run(0.6f);
    EXPECT_EQ(countOf("flame.deactivate:0"), 1);
    run(0.5f);
    EXPECT_EQ(countOf("flame.activate:0"), 2);
}

TEST_F(TrapTest, APermanentAreaNeverSleepsUntilItIsDeactivated) {
    // An awake time of -1 marks the area permanent: over 3.1 s the flame is activated at 0, 1, 2
    // and 3 s, and only a direct deactivate sends it to sleep.
    TrapArea* area = place(TrapArea::createTrap("spikes.png", 1, -1), CGPointMake(100, 100));
    area->addToConnectedChildren(block("flame", CGRectMake(90, 120, 20, 20)));
    EXPECT_TRUE(area->permanent());
    area->activateObject(kCallSection);
    run(3.1f);
    EXPECT_EQ(countOf("flame.activate:0"), 4);
    EXPECT_EQ(countOf("flame.deactivate:0"), 0);
    area->deactivateObject(kCallDirect);
    EXPECT_EQ(countOf("flame.deactivate:0"), 1);
}

TEST_F(TrapTest, AnAwakeTimeNotBelowTheIntervalRestartsTheCoolDown) {
    // With 1.5 s awake and a 1 s interval, each new activation comes before the deactivation is
    // due, so 3.2 s give 4 activations and no deactivate; pausing then stops the cycle.
    TrapArea* area = place(TrapArea::createTrap("spikes.png", 1, 1.5f), CGPointMake(100, 100));
    area->addToConnectedChildren(block("flame", CGRectMake(90, 120, 20, 20)));
    area->activateObject(kCallSection);
    run(3.2f);
    EXPECT_EQ(countOf("flame.activate:0"), 4);
    EXPECT_EQ(countOf("flame.deactivate:0"), 0) << "every shot starts the 1.5 s anew";
    area->pauseObject(kCallDirect);
    EXPECT_FALSE(area->started());
}

TEST_F(TrapTest, ASpawnerRespectsItsCapAndNeedsAnInactiveMember) {
    // A fixed seed makes the spawner's random pick repeatable.
    platform::seedRandom(7);
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("spawnGroupID", platform::PlistValue::string("bats"));
    e.set("maxObjects", platform::PlistValue::integer(2));
    e.set("interval", platform::PlistValue::real(1));
    BlockObjectSpawner* capped = place(BlockObjectSpawner::createObjectSpawner(e), CGPointMake(700, 300));
    // The spawner stays invisible even when asked to show.
    EXPECT_TRUE(capped->invisible());
    capped->setInvisible(false);
    EXPECT_TRUE(capped->invisible());
    std::vector<RecordingBlock*> bats;
    for (int i = 0; i < 3; ++i) {
        bats.push_back(block("bat" + std::to_string(i), CGRectMake(10.0f + 30 * i, 10, 20, 20)));
        layer_->storeBlockInGroup(bats.back(), "bats");
    }
    // Two of the three group members are already active, which meets maxObjects 2, so the spawn
    // does nothing.
    bats[0]->setActivated(true);
    bats[1]->setActivated(true);
    capped->spawnObject();
    EXPECT_FALSE(bats[2]->activated()) << "two active reach the cap";

    // maxObjects 0 lifts the cap: the one inactive bat is activated, moved to the spawner's x of
    // 700 and reset. A further spawn finds no inactive member and logs nothing.
    e.set("maxObjects", platform::PlistValue::integer(0));
    BlockObjectSpawner* open = place(BlockObjectSpawner::createObjectSpawner(e), CGPointMake(700, 300));
    open->spawnObject();
    EXPECT_TRUE(bats[2]->activated());
    EXPECT_EQ(bats[2]->position().x, 700);
    EXPECT_EQ(countOf("bat2.reset"), 1);
    log_.clear();
    open->spawnObject();
    EXPECT_TRUE(log_.empty()) << "nobody left to spawn";
}

TEST_F(TrapTest, AFallingTrapDropsWhenThePlayerEntersTheBoxBelowIt) {
    // Sensor for a rock at (300, 300) with box height 200 and a 20 wide frame: it starts at x 280,
    // is 40 wide and starts at y 90, which is below the rock.
    TrapFalling* rock = place(TrapFalling::createFallingTrap("rock.png", 200), CGPointMake(300, 300));
    rock->setType(kBlockFallingTrap);
    rock->activateObject(kCallSection);
    const CGRect sensor = rock->rect();
    EXPECT_EQ(sensor.origin.x, 280);
    EXPECT_EQ(sensor.origin.y, 90);
    EXPECT_EQ(sensor.size.width, 40);
    Player* player = layer_->player();
    player->setSpriteWidth(20);
    player->setSpriteHeight(40);
    layer_->registerForCollision(player);

    // On top of the rock the hero is outside the sensor. At (310, 200) he is inside it, which
    // starts the shake, turns the rock into a damaging block and switches its rect to its own 20
    // wide box.
    player->setPosition(CGPointMake(300, 329));
    layer_->checkCollisions(1);
    EXPECT_FALSE(rock->runningShaky()) << "standing on it does nothing";
    player->setPosition(CGPointMake(310, 200));
    layer_->checkCollisions(1);
    EXPECT_TRUE(rock->runningShaky());
    EXPECT_EQ(rock->type(), kBlockDamaging);
    EXPECT_EQ(rock->rect().size.width, 20) << "its own box while it falls";
    rock->activateShaky();
    // Within 1.3 s the rock falls to y 0, goes to sleep and hides; resetObject then restores its
    // start y, its type and its idle state.
    run(1.3f);
    EXPECT_TRUE(rock->sleeping());
    EXPECT_FALSE(rock->visible());
    EXPECT_NEAR(rock->position().y, 0, 1e-2);
    rock->resetObject();
    EXPECT_EQ(rock->position().y, 300);
    EXPECT_EQ(rock->type(), kBlockFallingTrap);
    EXPECT_FALSE(rock->runningShaky());
}

TEST_F(TrapTest, TheLevelBuildsTrapsDisabledWithTheirPool) {
    platform::PlistValue e = platform::PlistValue::dict();
    e.set("type", platform::PlistValue::string("trap"));
    e.set("texture", platform::PlistValue::string("trap_off.png"));
    e.set("bType", platform::PlistValue::string("kProjMagic_TrapDart"));
    e.set("bInt", platform::PlistValue::real(1));
    e.set("bDur", platform::PlistValue::real(2));
    e.set("bSpeed", platform::PlistValue::real(4));
    e.set("position", point(100, 100));
    e.set("scale", point(1, 1));
    e.set("warningGroupID", platform::PlistValue::string("lamps"));
    auto* trap = dynamic_cast<Trap*>(layer_->createBlock("trap", e));
    ASSERT_NE(trap, nullptr);
    // A trap entry comes out disabled and on the disabled list; bDur 2 over bInt 1 gives a pool of
    // 3, matching poolSize, and the warningGroupID is kept.
    EXPECT_EQ(trap->type(), kBlockDisabled);
    EXPECT_TRUE(trap->addToDisabled());
    EXPECT_EQ(trap->projectileContainer()->count(), 3u);
    EXPECT_TRUE(trap->hasWarningGroup());
    EXPECT_TRUE(trap->resetByLevel());

    e.set("type", platform::PlistValue::string("trapFalling"));
    e.set("texture", platform::PlistValue::string("rock.png"));
    // The entry has no height key, yet the falling trap comes out with a box height of 200 and the
    // falling-trap type.
    auto* rock = dynamic_cast<TrapFalling*>(layer_->createBlock("trapFalling", e));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->boxHeight(), 200);
    EXPECT_EQ(rock->type(), kBlockFallingTrap);
}

}  // namespace
}  // namespace glimward::test
