/*
 * Tests the play layer's spatial queries against recording blocks and actors filed into a 1000 x
 * 400 level. It covers rectangle probes that report through the layer's collision dummy, the table
 * of block types that count as collidable, point hits, melee swings, enemy and container lookups,
 * and the probe object's own ground test. Every test depends on the fixture sizing the section
 * grid before any block is filed, because block() files straight into a section.
 */
#include <gtest/gtest.h>

#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using RecordingEnemy = Recording<NPC>;

class PlayLayerQueryTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        // Runs after the base SetUp because layer_ only exists from there on. The grid must exist
        // before the tests file their blocks.
        loadLevelOfSize(1000, 400);
    }
};

// The two blocks overlap the probe's span of y 115 to 145. Asked to stop early, the query keeps
// the first block filed ("low", top 120). Asked to gather, it keeps the highest top of all hits
// (130).
TEST_F(PlayLayerQueryTest, WillCollideStopsAtTheFirstHitOrGathersTheHighestTop) {
    block("low", CGRectMake(100, 100, 40, 20));   // top 120
    block("high", CGRectMake(100, 110, 40, 20));  // top 130
    const CGRect probe = CGRectMake(110, 115, 10, 30);
    EXPECT_TRUE(layer_->willCollide(probe, false));
    EXPECT_FLOAT_EQ(layer_->collisionDummy()->lastBlockYCollision(), 120) << "stopped at the first";
    EXPECT_TRUE(layer_->willCollide(probe, true));
    EXPECT_FLOAT_EQ(layer_->collisionDummy()->lastBlockYCollision(), 130);
    EXPECT_FALSE(layer_->willCollide(CGRectMake(600, 300, 10, 10), true));
    EXPECT_FALSE(layer_->willCollide(CGRectMake(-900, -900, 10, 10), true)) << "outside the level";
}

// The ledge's top of 160 lies above the probe's upper edge of 140. It still counts as a hit, but
// it leaves the recorded ground at 0. Passing false as the last argument drops passable objects
// from the query altogether.
TEST_F(PlayLayerQueryTest, AOneWayTopAboveTheProbeCountsButIsNotGround) {
    RecordingBlock* ledge = block("ledge", CGRectMake(100, 100, 40, 60));  // top 160
    ledge->setPassable(true);
    const CGRect probe = CGRectMake(110, 120, 10, 20);  // upper edge 140
    EXPECT_TRUE(layer_->willCollide(probe, true));
    EXPECT_FLOAT_EQ(layer_->collisionDummy()->lastBlockYCollision(), 0);
    EXPECT_FALSE(layer_->willCollide(probe, true, true, false)) << "passable objects ignored";
}

TEST_F(PlayLayerQueryTest, TriggersAndNonSolidBlockTypesNeverBlock) {
    // Each block type from 0 to 34 is checked. Only the twelve types excluded below are expected
    // to be non-solid.
    for (int type = 0; type <= 34; ++type) {
        RecordingBlock* object = RecordingBlock::make("o", nullptr);
        object->setType(type);
        const bool solid = type != 2 && type != 4 && type != 6 && type != 7 && type != 8 && type != 12 && type != 15 &&
                           type != 18 && type != 24 && type != 29 && type != 30 && type != 33;
        EXPECT_EQ(layer_->isCollidable(object), solid) << "type " << type;
    }
    // The entity kind overrides the block type: a trigger is never collidable, whatever its
    // default type is.
    RecordingBlock* trigger = RecordingBlock::make("t", nullptr);
    trigger->setMyType(kEntityTrigger);
    EXPECT_FALSE(layer_->isCollidable(trigger));
    EXPECT_FALSE(layer_->isCollidable(nullptr));
}

// All three blocks cover the same square. The sleeping block and the item-type block are passed
// over, so the point answers the wall.
TEST_F(PlayLayerQueryTest, PointTestsAnswerTheFirstAwakeSolidObject) {
    RecordingBlock* asleep = block("asleep", CGRectMake(100, 100, 40, 40));
    asleep->setSleeping(true);
    block("item", CGRectMake(100, 100, 40, 40), kBlockItem);
    RecordingBlock* wall = block("wall", CGRectMake(100, 100, 40, 40));
    EXPECT_EQ(layer_->pointCollisionTest(CGPointMake(120, 120)), wall);
    EXPECT_EQ(layer_->pointCollisionTest(CGPointMake(300, 120)), nullptr);
}

// The attacker stands at x 200, between the left enemy (centre 180) and the right enemy (centre
// 220). The swing spans x 160 to 240, so it reaches both enemies.
TEST_F(PlayLayerQueryTest, SwingsHitEnemiesPushingAwayAndAnySwitchOrDestructibleCounts) {
    Actor* attacker = Actor::node();
    attacker->setPosition(CGPointMake(200, 100));
    RecordingEnemy* left = RecordingEnemy::make("left", &log_, CGRectMake(170, 90, 20, 20));
    RecordingEnemy* right = RecordingEnemy::make("right", &log_, CGRectMake(210, 90, 20, 20));
    right->takesDamage = false;
    layer_->registerForCollision(left);
    layer_->registerForCollision(right);
    const CGRect swing = CGRectMake(160, 80, 80, 40);
    EXPECT_TRUE(layer_->swingAttack(attacker, swing, kEntityEnemy, 3, 2, 1, 2, 0.5f, 1, 4, 5, 1));
    // Both enemies receive the damage call with 1 and 2, in registration order, whether or not
    // they accept it.
    EXPECT_EQ(log_, (CallLog{"left.damage:1:2", "right.damage:1:2"}));
    ASSERT_EQ(left->propelled.size(), 1u);
    // The left enemy lies left of the attacker, so its push is negative. Its time warp ends up at
    // 0.5, the value passed in the swing.
    EXPECT_FLOAT_EQ(left->propelled[0].x, -4) << "away from the attacker";
    EXPECT_TRUE(right->propelled.empty()) << "no damage taken, no push";
    EXPECT_FLOAT_EQ(left->timeWarp(), 0.5f);

    layer_->unregisterFromCollision(left);
    layer_->unregisterFromCollision(right);
    // With neither enemy registered, the swing finds nothing and answers false.
    EXPECT_FALSE(layer_->swingAttack(attacker, swing, kEntityEnemy, 3, 2, 1, 2, 1, 0, 4, 5, 1));
    // A switch or a destructible inside the swing is enough for a true answer, even with no enemy
    // present. willHitEnemy also counts them.
    for (int kind : {kEntitySwitch, kEntityDestructible}) {
        RecordingBlock* special = RecordingBlock::make("special", nullptr, CGRectMake(180, 90, 20, 20));
        special->setMyType(kind);
        layer_->registerForCollision(special);
        EXPECT_TRUE(layer_->swingAttack(attacker, swing, kEntityEnemy, 3, 2, 1, 2, 1, 0, 4, 5, 1)) << kind;
        EXPECT_TRUE(layer_->willHitEnemy(swing));
        layer_->unregisterFromCollision(special);
    }
}

// The rectangle near (95..105) overlaps both objects at 100..120. Putting the enemy to sleep and
// making the chest inactive hides both from the lookups.
TEST_F(PlayLayerQueryTest, EnemiesAndContainersAreFoundOnlyWhenActive) {
    RecordingEnemy* enemy = RecordingEnemy::make("e", &log_, CGRectMake(100, 100, 20, 20));
    layer_->registerForCollision(enemy);
    RecordingBlock* chest = RecordingBlock::make("chest", nullptr, CGRectMake(100, 100, 20, 20));
    chest->setMyType(kEntityContainer);
    layer_->registerForCollision(chest);
    const CGRect near = CGRectMake(95, 95, 10, 10);
    EXPECT_TRUE(layer_->willHitEnemy(near));
    EXPECT_EQ(layer_->lookForContainer(near), chest);
    enemy->setSleeping(true);
    chest->setInactive(true);
    EXPECT_FALSE(layer_->willHitEnemy(near));
    EXPECT_EQ(layer_->lookForContainer(near), nullptr);
}

TEST_F(PlayLayerQueryTest, TheProbeRecordsGroundUnderItsUpperEdge) {
    // The rectangle spans y 100 to 140, and the probe's position is its centre (10, 120).
    DummyObject* probe = DummyObject::dummyWithRect(CGRectMake(0, 100, 20, 40));  // edges 100 and 140
    EXPECT_EQ(probe->myType(), kEntityHitRect);
    EXPECT_TRUE(CGPointEqualToPoint(probe->position(), CGPointMake(10, 120)));
    struct Case {
        float y;
        bool noFall, answer;
        float lastY;
    };
    // The same probe runs through all cases in order, so a case that answers false keeps the last
    // y of the case before it. For example, 85 keeps 120. Ground at 150, above the upper edge,
    // answers true without noFall but records nothing new.
    for (const Case& c : {Case{95, true, true, 95},
                          {120, true, true, 120},
                          {85, true, false, 120},
                          {85, false, false, 120},
                          {150, false, true, 120},
                          {139, true, true, 139}}) {
        EXPECT_EQ(probe->collideWithGround(1, c.y, c.noFall, nullptr), c.answer) << c.y;
        EXPECT_EQ(probe->collided(), c.answer) << c.y;
        EXPECT_FLOAT_EQ(probe->lastYCollision(), c.lastY) << c.y;
    }
}

}  // namespace
}  // namespace glimward::test
