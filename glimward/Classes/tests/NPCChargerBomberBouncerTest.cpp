// The charger's give-up rule, the bomber's blast once per life, and the bouncer's hit area and
// lift-off, on the test definitions.
#include <gtest/gtest.h>

#include "CCCircleAlert.h"
#include "DummyHitRect.h"
#include "NPCBomber.h"
#include "NPCBouncer.h"
#include "NPCCharger.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

// Building the level layers gives the blast rings an action layer to join, which rings() reads.
class ChargerBomberBouncerTest : public NPCWorldTest {
protected:
    void SetUp() override {
        NPCWorldTest::SetUp();
        layer_->createLevelLayers();
    }
    // The recording player logs its damage in log_ as lines like "player.damage:1:6" and keeps
    // each propel vector; its rect is 20 by 40, centred on the point.
    Recording<Player>* recordingPlayer(CGPoint at) {
        auto* player = Recording<Player>::make("player", &log_, CGRectMake(at.x - 10, at.y - 20, 20, 40));
        player->setPosition(at);
        layer_->setPlayer(player);
        return player;
    }
    // An active bomber at (100, 100) that drops one pickup and calls "after" when it dies.
    NPCBomber* bomber(Player* target) {
        platform::PlistValue e = entry("Bomber");
        e.set("callTriggerID", platform::PlistValue::string("after"));
        NPCBomber* npc = spawn<NPCBomber>(e);
        // giveDrop makes the death log "drop at 100", counted once per death below.
        giveDrop(npc);
        npc->setTargetPlayer(target);
        npc->activateObject(kCallDirect);
        return npc;
    }
    // Counts the circle alerts on the action layer at z order 161, one for each blast.
    int rings() const {
        int n = 0;
        CCArray* children = layer_->actionLayer()->children();
        for (uint32_t i = 0; children && i < children->count(); ++i)
            if (auto* ring = dynamic_cast<CCCircleAlert*>(children->objectAtIndex(i))) n += ring->zOrder() == 161;
        return n;
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(log_.begin(), log_.end(), line)); }
};

TEST_F(ChargerBomberBouncerTest, AChargerPastThePlayerGivesUpOnlyOnEveryFifthStep) {
    Player* player = layer_->player();
    player->setPosition(CGPointMake(300, 100));
    NPCCharger* charger = spawn<NPCCharger>("Charger");
    ASSERT_NE(charger, nullptr);
    charger->setTargetPlayer(player);
    charger->activateObject(kCallDirect);
    // Reacting to a player ahead starts a charge toward it at chase speed.
    charger->reactToPlayer();
    ASSERT_EQ(charger->m_pActiveState(), kStateCharge);
    EXPECT_GT(charger->getDirection(), 0) << "turned to the player";
    EXPECT_FLOAT_EQ(charger->xMaxVel(), charger->chaseSpeed());

    charger->setChanceMod(0.9f);  // any draw gives up
    // With the player still ahead, 60 steps never end the charge, however high chanceMod is.
    for (int i = 0; i < 60; ++i) charger->runCustomChargeBehaviour(1);
    EXPECT_EQ(charger->m_pActiveState(), kStateCharge) << "never while the player is still ahead";

    player->setPosition(CGPointMake(20, 100));  // run past, 80 away
    charger->setChanceMod(-5);                  // no draw gives up
    // Once the charger is past, checks come only every few steps: 12 steps make two, each failing
    // and raising chanceMod by 0.01, from -5 to -4.98.
    for (int i = 0; i < 12; ++i) charger->runCustomChargeBehaviour(1);
    EXPECT_NEAR(charger->chanceMod(), -5 + 2 * 0.01f, 1e-4) << "two checks in 12 steps, each failing";
    charger->setChanceMod(0.9f);
    for (int i = 0; i < 5; ++i) charger->runCustomChargeBehaviour(1);
    EXPECT_EQ(charger->m_pActiveState(), kStateCharge) << "between checks nothing is drawn";
    // The next check falls on the sixth step after, and with chanceMod at 0.9 it gives up.
    charger->runCustomChargeBehaviour(1);
    EXPECT_EQ(charger->m_pActiveState(), kStateIdle) << "gave up: skids and rests";
    // Giving up resets chanceMod to 0.
    EXPECT_EQ(charger->chanceMod(), 0);
    // 125 steps later the charger patrols again at its patrol speed.
    step(charger, 125);
    EXPECT_EQ(charger->m_pActiveState(), kStatePatrol) << "patrols again after 2 s";
    EXPECT_FLOAT_EQ(charger->xMaxVel(), charger->speed());

    player->setPosition(CGPointMake(charger->position().x - 40, 100));  // past but close
    charger->reactToPlayer();
    // The player is placed 40 behind again after the reaction so that distance holds while the
    // steps run.
    player->setPosition(CGPointMake(charger->position().x - 40, 100));
    charger->setChanceMod(0.9f);
    for (int i = 0; i < 30; ++i) charger->runCustomChargeBehaviour(1);
    EXPECT_EQ(charger->m_pActiveState(), kStateCharge) << "50 or closer: no give-up";
}

TEST_F(ChargerBomberBouncerTest, TheBlastHurtsAndThrowsInsideItsRadiusOnly) {
    struct Case { float playerX; bool hurt; float throwX; };
    groupWatcher("after");
    // With the bomber at x 100 and a radius of 100, x 190 and x 10 are both 90 away, so they are
    // hurt and thrown 12 away from it and 12 up; x 201 is 101 away and untouched.
    for (const Case& c : {Case{190, true, 12}, {10, true, -12}, {201, false, 0}}) {
        log_.clear();
        auto* player = recordingPlayer(CGPointMake(c.playerX, 100));
        NPCBomber* npc = bomber(player);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->blastRadius(), 100) << "0 in the definition means 100";
        npc->handleActorCollision(player);
        EXPECT_EQ(count("player.damage:1:6"), c.hurt ? 1 : 0) << c.playerX;
        ASSERT_EQ(player->propelled.size(), c.hurt ? 1u : 0u) << c.playerX;
        if (c.hurt) EXPECT_TRUE(CGPointEqualToPoint(player->propelled[0], CGPointMake(c.throwX, 12))) << c.playerX;
        // Hit or not, each blast makes one death call and one drop, and leaves the bomber
        // inactive.
        EXPECT_EQ(count("after.activate:0"), 1) << "one death call";
        EXPECT_EQ(count("drop at 100"), 1) << "one drop";
        EXPECT_FALSE(npc->activated());
    }
    // One ring for each of the three blasts, the miss included; 0.4 s later all are gone.
    EXPECT_EQ(rings(), 3);
    run(0.4f);
    EXPECT_EQ(rings(), 0) << "each ring goes once it has grown";
}

TEST_F(ChargerBomberBouncerTest, AStompOrAKillingHitSetsTheBombOffOnce) {
    auto* player = recordingPlayer(CGPointMake(500, 100));
    NPCBomber* stomped = bomber(player);
    const int health = stomped->health();
    // A stomp is plain damage from the player's position: it is refused but sets the bomb off.
    EXPECT_FALSE(stomped->takeDamage(player->position(), 0, 0, 1, kDamagePlain, 0));
    EXPECT_EQ(stomped->health(), health) << "a stomp never hurts the bomber";
    EXPECT_TRUE(stomped->bombDetonated());
    EXPECT_EQ(rings(), 1);

    log_.clear();
    NPCBomber* killed = bomber(player);
    // Watching "after" only from here means the stomped bomber's call is not counted.
    groupWatcher("after");
    killed->setHealth(1);
    // A hit of 1 at health 1 kills and sets the bomb off; the collision and tookDamage that follow
    // start nothing more.
    killed->takeDamage(CGPointMake(80, 100), 0, 0, 1, kDamageMeleeFire, 0);
    EXPECT_TRUE(killed->bombDetonated());
    killed->handleActorCollision(player);
    killed->tookDamage(1);
    EXPECT_EQ(count("after.activate:0"), 1) << "one death call for the kill and the blast";
    EXPECT_EQ(count("drop at 100"), 1) << "one drop";
    EXPECT_EQ(rings(), 2) << "one more blast, not two";
}

TEST_F(ChargerBomberBouncerTest, TheBouncerIsHitOnlyThroughItsHitAreaAndLiftsOffAtRandom) {
    struct Case { const char* kind; float heightFactor; int immunity; };
    // The fireling variant's hit area is 0.66 of the body's height and immune to fire; the plain
    // bouncer's is full height with no immunity.
    for (const Case& c : {Case{"Bouncer", 1.0f, kImmuneNone}, {"FirelingBouncer", 0.66f, kImmuneFire}}) {
        NPCBouncer* bouncer = spawn<NPCBouncer>(c.kind);
        ASSERT_NE(bouncer, nullptr) << c.kind;
        DummyHitRect* area = bouncer->hitArea();
        ASSERT_NE(area, nullptr);
        // The body is an actor and not a target; the area is an enemy with extendsDamage set.
        EXPECT_EQ(bouncer->myType(), kEntityActor) << "the body is no target";
        EXPECT_EQ(area->myType(), kEntityEnemy);
        EXPECT_TRUE(area->extendsDamage());
        EXPECT_EQ(area->immunity(), c.immunity) << c.kind;
        EXPECT_FLOAT_EQ(area->spriteHeight(), bouncer->spriteHeight() * c.heightFactor) << c.kind;
        EXPECT_FLOAT_EQ(area->spriteWidth(), bouncer->spriteWidth());
        EXPECT_FLOAT_EQ(bouncer->gravityModifier(), 0.5f);
        // groundExists reports ground ahead for direction 1, so the bouncer never turns back at a
        // ledge.
        EXPECT_TRUE(bouncer->groundExists(1)) << "never turns back at a ledge";
        bouncer->activateObject(kCallDirect);
        // The area enters the collision registry on activation and leaves it on a section
        // switch-off.
        EXPECT_TRUE(layer_->collisionReg()->containsObject(area)) << "the hit area is live with the bouncer";
        bouncer->deactivateObject(kCallSection);
        EXPECT_FALSE(layer_->collisionReg()->containsObject(area));
    }
    NPCBouncer* bouncer = spawn<NPCBouncer>("Bouncer");
    // Each of fifty lift-offs gives an upward speed from 4 up to but not including 6.
    for (int i = 0; i < 50; ++i) {
        bouncer->liftOff();
        EXPECT_GE(bouncer->yVelocity(), 4.0f);
        EXPECT_LT(bouncer->yVelocity(), 6.0f);
    }
}

}  // namespace
}  // namespace glimward::test
