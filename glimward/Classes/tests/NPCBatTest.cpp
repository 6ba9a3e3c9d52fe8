// The bat at fixed delta 1: its steering caps and wander box, the wander target mirrored at the
// edges, its chase distance, its pause after touching the player, the points it flees from after a
// bump or a sensed block, and its sensor following its activation.
#include "Block.h"
#include "DummyHitRect.h"
#include "MVSteering.h"
#include "NPCBat.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Tests on bats spawned from a Bat entry, with solid blocks built apart from the level for direct
// collision calls.
class NPCBatTest : public NPCWorldTest {
protected:
    // By default, a bat spawned from a Bat entry at (500, 300).
    NPCBat* bat(PlistValue e = entry("Bat", CGPointMake(500, 300))) { return spawn<NPCBat>(e); }
    // A block sized by its texture rect and placed at a point; it is tied to the layer but not
    // added to it.
    Block* solid(CGPoint at, CGSize size) {
        Block* block = Block::node();
        block->setPlayLayer(layer_);
        block->setTextureRect(CGRectMake(0, 0, size.width, size.height));
        block->setWidthAndHeight();
        block->setStartPosition(at);
        return block;
    }
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
};

TEST_F(NPCBatTest, SpeedTwoCapsAtExactlyTwoAndTheForceCapSpreadsBelowOne) {
    // Eight spawns, because the force cap is drawn separately for each bat: it must land in [0.5,
    // 1), while the speed cap copies the enemy's speed.
    for (int i = 0; i < 8; ++i) {
        NPCBat* b = bat();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->npcType(), 1);
        EXPECT_EQ(b->steering()->maxSpeed(), b->speed()) << "no spread of its own on the enemy's speed";
        EXPECT_GE(b->steering()->maxForce(), 0.5f);
        EXPECT_LT(b->steering()->maxForce(), 1.0f);
        EXPECT_EQ(b->defaultAnimation(), "fly");
        EXPECT_EQ(b->maxChaseDistance(), 250);
    }
    MVSteering s;
    s.initSteeringWithTarget(nullptr);
    // A speed cap of 2 stays exactly 2.
    s.setSpeedMax(2, 0, 0.75f, 0);
    EXPECT_EQ(s.maxSpeed(), 2);
    // Negative caps are clamped to 0.
    s.setSpeedMax(-3, -1);
    EXPECT_EQ(s.maxSpeed(), 0);
    EXPECT_EQ(s.maxForce(), 0);
}

TEST_F(NPCBatTest, TheWanderBoxComesFromTheEntry) {
    struct Case { const char* key; double value; float width, height; };
    // No key, 0 and 200 all leave the 300 × 300 default, while 120 narrows the width and 80 the
    // height; in every case the box stays centred on the spawn point.
    const Case cases[] = {{nullptr, 0, 300, 300},           {"patrolDistance", 0, 300, 300},
                          {"patrolDistance", 200, 300, 300}, {"patrolDistance", 120, 120, 300},
                          {"patrolDistanceY", 0, 300, 300},  {"patrolDistanceY", 80, 300, 80}};
    for (const Case& c : cases) {
        PlistValue e = entry("Bat", CGPointMake(500, 300));
        if (c.key) e.set(c.key, PlistValue::real(c.value));
        NPCBat* b = bat(e);
        const MVSteering* s = b->steering();
        EXPECT_EQ(s->rightEdge() - s->leftEdge(), c.width) << (c.key ? c.key : "none") << " " << c.value;
        EXPECT_EQ(s->topEdge() - s->bottomEdge(), c.height) << (c.key ? c.key : "none") << " " << c.value;
        EXPECT_EQ(s->leftEdge() + c.width / 2, 500);
        EXPECT_EQ(s->bottomEdge() + c.height / 2, 300);
    }
}

TEST_F(NPCBatTest, AWanderTargetPastTheEdgeIsMirroredInsideTurningAndBraking) {
    MVSteering* s = bat()->steering();
    // The bat moves at (2, 1) with a wander angle of 1.
    s->setVelocity(CGPointMake(2, 1));
    s->setWanderTheta(1);
    const CGPoint inside = s->handleEdges(CGPointMake(s->rightEdge() - 5, 300), 0.5f);
    EXPECT_EQ(inside.x, s->rightEdge() - 5);
    EXPECT_EQ(s->wanderTheta(), 1) << "a point inside changes nothing";
    // A point 10 past the right edge comes back 10 inside. The angle turns by 0.2, and the
    // velocity loses a tenth, becoming (1.8, 0.9).
    const CGPoint mirrored = s->handleEdges(CGPointMake(s->rightEdge() + 10, 300), -0.5f);
    EXPECT_EQ(mirrored.x, s->rightEdge() - 10);
    EXPECT_EQ(mirrored.y, 300);
    EXPECT_FLOAT_EQ(s->wanderTheta(), 1.2f) << "the full turn whatever the sign";
    EXPECT_FLOAT_EQ(s->velocity().x, 1.8f);
    EXPECT_FLOAT_EQ(s->velocity().y, 0.9f);
    // A point below the bottom edge with a draw of 0 does not turn the bat.
    s->handleEdges(CGPointMake(300, s->bottomEdge() - 4), 0);
    EXPECT_FLOAT_EQ(s->wanderTheta(), 1.2f) << "no turn for a draw of 0";
}

TEST_F(NPCBatTest, ChasesOnlyWithinTheChaseDistanceAndGivesUpBeyondIt) {
    NPCBat* b = bat();
    // The bat at (500, 300) ignores a player 260 away but chases one 240 away, at speed 3.
    layer_->player()->setPosition(CGPointMake(760, 300));
    b->reactToPlayer();
    EXPECT_EQ(current(b), NPCFlyingPatrolState::instance()) << "260 away, inside the aggro range";
    EXPECT_FALSE(b->isChasingPlayer());
    layer_->player()->setPosition(CGPointMake(740, 300));
    b->reactToPlayer();
    EXPECT_EQ(current(b), NPCFlyingChaseState::instance());
    EXPECT_TRUE(b->isChasingPlayer());
    EXPECT_EQ(b->steering()->maxSpeed(), 3) << "the chase speed";
    // 251 from the bat's current position is past the chase distance of 250, so one chase step
    // returns it to patrol at its own speed.
    layer_->player()->setPosition(CGPointMake(b->position().x + 251, b->position().y));
    NPCFlyingChaseState::instance()->execute(b, 1);
    EXPECT_EQ(current(b), NPCFlyingPatrolState::instance());
    EXPECT_FALSE(b->isChasingPlayer());
    EXPECT_FALSE(b->awareOfPlayer());
    EXPECT_EQ(b->steering()->maxSpeed(), b->speed());
}

TEST_F(NPCBatTest, TouchingThePlayerStopsTheSeekForTwoSeconds) {
    NPCBat* b = bat();
    layer_->player()->setPosition(CGPointMake(600, 300));
    b->reactToPlayer();
    b->attackedPlayerCooldown();
    EXPECT_TRUE(b->justAttackedPlayer());
    // The pause after a touch lasts 2 s: it is still on at 1.95 s and off by 2.05 s.
    seconds(1.95f);
    EXPECT_TRUE(b->justAttackedPlayer());
    seconds(0.1f);
    EXPECT_FALSE(b->justAttackedPlayer());
    // Seeking pulls the chaser towards the player, 100 to its right; a fresh touch stops the pull.
    b->steering()->setVelocity(CGPointZero);
    b->steering()->setAcceleration(CGPointZero);
    b->steering()->setWanderTheta(0);
    b->updateSteering(1);
    const float seeking = b->steering()->velocity().x;
    b->attackedPlayerCooldown();
    b->steering()->setVelocity(CGPointZero);
    b->steering()->setAcceleration(CGPointZero);
    b->updateSteering(1);
    EXPECT_LT(b->steering()->velocity().x, seeking);
}

TEST_F(NPCBatTest, ABumpOrASensedBlockGivesThePointToFleeFrom) {
    NPCBat* b = bat();
    const CGPoint at = b->position();
    // The block spans from 3 to 13 right of the bat. The bump returns kSideLeft and puts the point
    // to flee from 5 right of the pushed bat.
    Block* right = solid(CGPointMake(at.x + 8, at.y), CGSizeMake(10, 40));
    EXPECT_EQ(b->collisionReact(1, right), kSideLeft);
    EXPECT_EQ(b->avoidPoint().x, b->position().x + 5);
    EXPECT_EQ(b->avoidPoint().y, b->position().y);
    EXPECT_EQ(b->steering()->internalPosition().x, b->position().x) << "the push moved the steering too";
    // A passable block gives no bump.
    right->setPassable(true);
    b->setPosition(at);
    EXPECT_EQ(b->collisionReact(1, right), 0);

    // A block 120 ahead, seen by the sensor, returns 0 and puts the second flee point at the bat's
    // width plus 50 to its right.
    Block* ahead = solid(CGPointMake(at.x + 120, at.y), CGSizeMake(10, 10));
    EXPECT_EQ(b->forwardedCollisionReact(1, ahead), 0);
    EXPECT_FLOAT_EQ(b->avoidPoint2().x, at.x + b->spriteWidth() + 50);
    EXPECT_FLOAT_EQ(b->avoidPoint2().y, at.y);
    const CGPoint before = b->avoidPoint2();
    Block* onTop = solid(at, CGSizeMake(10, 10));
    b->forwardedCollisionReact(1, onTop);
    EXPECT_EQ(b->avoidPoint2().x, before.x) << "a block at the bat's own position changes nothing";
    EXPECT_EQ(b->avoidPoint2().y, before.y);
}

TEST_F(NPCBatTest, TheSensorIsLiveOnlyWhileTheBatIs) {
    NPCBat* b = bat();
    DummyHitRect* sensor = b->obstacleSensor();
    ASSERT_NE(sensor, nullptr);
    // The sensor is the bat's width plus 50 wide, and it is in the collision list only while the
    // bat is active; both a section deactivation and a reset take it out.
    EXPECT_EQ(sensor->spriteWidth(), b->spriteWidth() + 50);
    EXPECT_FALSE(layer_->collisionReg()->containsObject(sensor));
    b->activateObject(kCallDirect);
    EXPECT_TRUE(layer_->collisionReg()->containsObject(sensor));
    b->deactivateObject(kCallSection);
    EXPECT_FALSE(layer_->collisionReg()->containsObject(sensor));
    b->activateObject(kCallDirect);
    b->resetObject();
    EXPECT_FALSE(layer_->collisionReg()->containsObject(sensor));
}

TEST_F(NPCBatTest, PlacingTheBatMovesTheSteeredPosition) {
    NPCBat* b = bat();
    // The steering keeps its own position, so setPosition must update it and a steering step must
    // move the bat: velocity (1, 0) over delta 1 moves it from 50 to 51.
    b->setPosition(CGPointMake(50, 60));
    EXPECT_EQ(b->steering()->internalPosition().x, 50);
    EXPECT_EQ(b->steering()->internalPosition().y, 60);
    b->steering()->setVelocity(CGPointMake(1, 0));
    b->steering()->setAcceleration(CGPointZero);
    b->steering()->update(1);
    EXPECT_EQ(b->position().x, 51);
    EXPECT_EQ(b->position().y, 60);
}

TEST_F(NPCBatTest, BrakeAndARangedSeekChangeOnlyWhatTheyShould) {
    // At rest at (100, 100), speed cap 2, force cap 1: any seek is capped to a force of 1.
    struct Case { const char* what; CGPoint startVelocity; void (*act)(MVSteering&); CGPoint velocity, acceleration; };
    // brake(f) keeps 1 - f of the velocity, so 0.25 on (4, -2) gives (3, -1.5). A seek with range
    // 40 pushes only when the target is at least 40 away, here by the force cap of 1 along x; the
    // half factor halves the push to 0.5 along y.
    const Case cases[] = {
        {"brake a quarter", {4, -2}, [](MVSteering& s) { s.brake(0.25f); }, {3, -1.5f}, {0, 0}},
        {"brake fully", {4, -2}, [](MVSteering& s) { s.brake(1); }, {0, 0}, {0, 0}},
        {"target nearer than the range", {0, 0}, [](MVSteering& s) { s.seek(CGPointMake(130, 100), 40, 1); }, {0, 0}, {0, 0}},
        {"target at the range", {0, 0}, [](MVSteering& s) { s.seek(CGPointMake(140, 100), 40, 1); }, {0, 0}, {1, 0}},
        {"target beyond, half factor", {0, 0}, [](MVSteering& s) { s.seek(CGPointMake(100, 160), 40, 0.5f); }, {0, 0},
         {0, 0.5f}},
    };
    for (const Case& c : cases) {
        MVSteering s;
        s.initSteeringWithTarget(nullptr);
        // Speed cap 2 and force cap 1, the same for every case.
        s.setSpeedMax(2, 1);
        s.setPos(CGPointMake(100, 100));
        s.setVelocity(c.startVelocity);
        s.setAcceleration(CGPointZero);
        c.act(s);
        EXPECT_FLOAT_EQ(s.velocity().x, c.velocity.x) << c.what;
        EXPECT_FLOAT_EQ(s.velocity().y, c.velocity.y) << c.what;
        EXPECT_FLOAT_EQ(s.acceleration().x, c.acceleration.x) << c.what;
        EXPECT_FLOAT_EQ(s.acceleration().y, c.acceleration.y) << c.what;
    }
}

TEST_F(NPCBatTest, EveryThirdObstacleTestTurnsAwayFromABlockAhead) {
    NPCBat* b = bat();  // at (500, 300)
    ASSERT_NE(b->playLayer(), nullptr);
    // The wall spans 520 to 560 in x and covers the bat's height of 300.
    block("wall", CGRectMake(520, 280, 40, 40));
    MVSteering* s = b->steering();
    s->setSpeedMax(2, 1);
    // The obstacle reach is 30.
    s->setObstacleRadius(30);
    struct Case { const char* heading; CGPoint velocity; bool avoids; };
    for (const Case& c : {Case{"towards the wall", {1, 0}, true}, {"away from it", {-1, 0}, false},
                          {"past it", {0, 1}, false}}) {
        s->setVelocity(c.velocity);
        s->setAcceleration(CGPointZero);
        // Only every third call tests for obstacles: the first two return false whatever the
        // heading.
        EXPECT_FALSE(s->avoidObstacles()) << c.heading << ": first call";
        EXPECT_FALSE(s->avoidObstacles()) << c.heading << ": second call";
        // Heading at the wall, the third call turns away with a full push of -1 along x; heading
        // away or upwards, it does nothing.
        EXPECT_EQ(s->avoidObstacles(), c.avoids) << c.heading << ": third call";
        EXPECT_FLOAT_EQ(s->acceleration().x, c.avoids ? -1 : 0) << c.heading;
        EXPECT_FLOAT_EQ(s->acceleration().y, 0) << c.heading;
    }
}

}  // namespace
}  // namespace glimward::test
