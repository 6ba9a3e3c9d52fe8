/*
 * Checks Actor's movement rules on HookActor, a subclass that counts its fall, launch and restore
 * hooks and records wall and ground hits as a string of letters. ActorTest runs on PlayWorldTest
 * with its own root node, entered in SetUp and exited in TearDown, so actions and timers started
 * by actors under it advance with run(). The cases cover gravity and its cap, horizontal
 * acceleration and braking, launches damped by weight, timed gravity modifiers and locks, the
 * ethereal blink, and pushing an actor out of a block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Actor.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// An actor that counts its hooks.
class HookActor : public Actor {
public:
    static HookActor* make(CGPoint at, CGSize size) {
        HookActor* actor = new HookActor();
        actor->init();
        // The sprite width and height are the collision size that the block cases measure against,
        // 20 x 30 by default.
        actor->setSpriteWidth(size.width);
        actor->setSpriteHeight(size.height);
        actor->setStartPosition(at);
        actor->autorelease();
        return actor;
    }
    void beganFalling() override { ++fell; }
    void actorPropelled() override { ++propelled; }
    void hitLeft() override { hooks += "L"; }
    void hitRight() override { hooks += "R"; }
    // Records "G" and then calls the base. The landing therefore still zeroes yVelocity and lets
    // the next fall be reported again.
    void hitGround() override {
        hooks += "G";
        Actor::hitGround();
    }
    void restoreFromEtheral() override { ++restored; }
    int fell = 0, propelled = 0, restored = 0;
    std::string hooks;
};

class ActorTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        root_ = CCNode::node();
        root_->onEnter();
    }
    void TearDown() override {
        root_->onExit();
        PlayWorldTest::TearDown();
    }
    HookActor* actorAt(CGPoint at, CGSize size = CGSizeMake(20, 30)) {
        HookActor* actor = HookActor::make(at, size);
        root_->addChild(actor);
        return actor;
    }
    // Unlike actorAt, this does not add the block under the root; the collision cases use only its
    // geometry.
    Block* blockAt(CGPoint at, CGSize size) {
        Block* block = Block::node();
        block->setTextureRect(CGRectMake(0, 0, size.width, size.height));
        block->setWidthAndHeight();
        block->setStartPosition(at);
        return block;
    }
    CCNode* root_ = nullptr;
};

TEST_F(ActorTest, GravityAddsUntilFirstBelowTheLimitAndReportsOneFall) {
    HookActor* a = actorAt(CGPointMake(0, 1000));
    EXPECT_EQ(a->myType(), kEntityActor);
    // Gravity reads 0.6, but each frame adds half of it, since the velocity after one frame is
    // -0.3.
    EXPECT_FLOAT_EQ(a->gravity(), 0.6f);
    std::vector<float> seen;
    float expectedY = 1000;
    // Each frame records the velocity before applying gravity, so seen[n] holds the velocity after
    // n frames. expectedY sums the velocity after each application, which matches the actor moving
    // by its new velocity.
    for (int frame = 0; frame < 40; ++frame) {
        seen.push_back(a->yVelocity());
        a->applyGravity(1.0f);
        expectedY += a->yVelocity();
    }
    EXPECT_FLOAT_EQ(seen[0], 0);
    EXPECT_NEAR(seen[1], -0.3f, 1e-5);
    EXPECT_NEAR(seen[2], -0.6f, 1e-5);
    // -0.3 per frame: the 24th addition starts at -6.9 and ends at -7.2, then nothing more.
    EXPECT_NEAR(seen[24], -7.2f, 1e-4);
    EXPECT_LT(seen[24], -7.0f);
    // seen[23] is -6.9, still above -7, so the 24th addition happens. The limit is checked before
    // adding, which lets the speed overshoot to -7.2 and then hold there.
    EXPECT_GT(seen[23], -7.0f);
    EXPECT_FLOAT_EQ(seen[39], seen[24]);
    // Only one fall is reported across the 40 frames, even though the speed kept growing for 24 of
    // them.
    EXPECT_EQ(a->fell, 1);
    EXPECT_NEAR(a->position().y, expectedY, 1e-2) << "moves by the new velocity";

    a->hitGround();
    EXPECT_FLOAT_EQ(a->yVelocity(), 0);
    a->applyGravity(1.0f);
    a->applyGravity(1.0f);
    a->applyGravity(1.0f);
    a->applyGravity(1.0f);
    // Four frames after the landing, the fall hook has fired a second time.
    EXPECT_EQ(a->fell, 2) << "a landing lets the next fall be reported";

    // A modifier scales the strength; ignored gravity is skipped by updateMovement.
    a->setYVelocity(0);
    // With modifier 0.5 and duration 0, one frame adds half of -0.3, which is -0.15.
    a->applyGravityModifer(0.5f, 0);
    a->applyGravity(1.0f);
    EXPECT_NEAR(a->yVelocity(), -0.15f, 1e-5);
    a->setIgnoreGravity(true);
    a->updateMovement(1.0f);
    EXPECT_NEAR(a->yVelocity(), -0.15f, 1e-5);
}

TEST_F(ActorTest, VelocityIsDrivenByFacingBrakedWhenFrozenAndHeldWhenLocked) {
    struct Case { const char* name; bool flipped; float maxVel, start; bool frozen, locked; float velocity, dx; };
    // Each frame steps the speed by 0.2 towards the limit in the facing direction, for example 0
    // becomes 0.2 facing right and -0.2 flipped. At or above the limit, or with a limit of 0, the
    // speed instead brakes by 0.2: 3 becomes 2.8 and 1 becomes 0.8. Braking 0.3 leaves 0.1, which
    // snaps to 0. A locked actor still gains speed (1 becomes 1.2) but does not move.
    const Case cases[] = {
        {"still", false, 0, 0, false, false, 0, 0},
        {"accelerates right", false, 3, 0, false, false, 0.2f, 0.2f},
        {"accelerates left", true, 3, 0, false, false, -0.2f, -0.2f},
        {"at the limit brakes", false, 3, 3, false, false, 2.8f, 2.8f},
        {"zero limit brakes", false, 0, 1, false, false, 0.8f, 0.8f},
        {"brakes to zero below 0.2", false, 0, 0.3f, false, false, 0, 0},
        {"frozen only brakes", false, 3, 1, true, false, 0.8f, 0.8f},
        {"frozen brakes a negative speed", false, 3, -1, true, false, -0.8f, -0.8f},
        {"locked keeps moving its velocity but stays", false, 3, 1, false, true, 1.2f, 0},
    };
    for (const Case& c : cases) {
        HookActor* a = actorAt(CGPointMake(100, 100));
        a->setFlipX(c.flipped);
        a->setXMaxVel(c.maxVel);
        a->setXVelocity(c.start);
        if (c.frozen) a->freezeActor();
        // A duration of 0 locks until unlockActor is called.
        if (c.locked) a->lockActorForDuration(0);
        a->applyVelocity(1.0f);
        EXPECT_NEAR(a->xVelocity(), c.velocity, 1e-5) << c.name;
        EXPECT_NEAR(a->position().x - 100, c.dx, 1e-4) << c.name;
    }
    // Friction scales the step.
    HookActor* a = actorAt(CGPointMake(0, 0));
    a->setXMaxVel(3);
    a->setFriction(0.5f);
    a->applyVelocity(2.0f);
    EXPECT_NEAR(a->xVelocity(), 0.2f, 1e-5);
}

TEST_F(ActorTest, LaunchesAreDampedByWeightAndOnlyNonZeroForcesAct) {
    struct Case { int weight; float x, y; float xVelocity; bool fades; float yVelocity, rise; int hook; };
    // Worked launches: weight 1 halves the force (4, 10 becomes 2, 5), weight 2 cuts it to a fifth
    // (5, 10 becomes 1, 2), and weights 0 and 7 pass it unchanged. With weight 3 both velocities
    // keep their old 1.5 and -1. A zero x force leaves the old x speed and sets no fade. An upward
    // force raises the actor 8 at once and fires the propelled hook, while a zero or downward y
    // force keeps yVelocity at -1 and fires nothing.
    const Case cases[] = {
        {0, 4, 10, 4, true, 10, 8, 1},   {1, 4, 10, 2, true, 5, 8, 1}, {2, 5, 10, 1, true, 2, 8, 1},
        {3, 4, 10, 1.5f, false, -1, 0, 0}, {0, 0, 10, 1.5f, false, 10, 8, 1}, {0, 4, 0, 4, true, -1, 0, 0},
        {0, -4, -3, -4, true, -1, 0, 0},  {7, 4, 10, 4, true, 10, 8, 1},
    };
    for (const Case& c : cases) {
        HookActor* a = actorAt(CGPointMake(50, 50));
        a->setActorWeight(c.weight);
        a->setXVelocity(1.5f);
        a->setYVelocity(-1);
        a->propellActor(c.x, c.y, 99);
        const std::string label = "weight " + std::to_string(c.weight) + " force " + std::to_string(c.x) + "," +
                                  std::to_string(c.y);
        EXPECT_NEAR(a->xVelocity(), c.xVelocity, 1e-5) << label;
        EXPECT_EQ(a->fadeVelocity(), c.fades) << label;
        EXPECT_NEAR(a->yVelocity(), c.yVelocity, 1e-5) << label;
        EXPECT_FLOAT_EQ(a->position().y - 50, c.rise) << label;
        EXPECT_EQ(a->propelled, c.hook) << label;
    }
    // An upward launch is scaled by the gravity modifier.
    HookActor* a = actorAt(CGPointZero);
    // A modifier of 0.5 halves an upward launch, so 10 becomes 5.
    a->applyGravityModifer(0.5f, 0);
    a->propellActor(0, 10, 0);
    EXPECT_FLOAT_EQ(a->yVelocity(), 5);
}

TEST_F(ActorTest, TimedGravityModifierAndLockReturnOnceAndAreReplacedByANewCall) {
    HookActor* a = actorAt(CGPointZero);
    a->applyGravityModifer(2, 0);
    // A duration of 0 or a modifier of 1 schedules no tagged reset action.
    EXPECT_EQ(a->getActionByTag(kTagGravityModifier), nullptr) << "duration 0 schedules no reset";
    a->applyGravityModifer(1, 3);
    EXPECT_EQ(a->getActionByTag(kTagGravityModifier), nullptr) << "modifier 1 schedules no reset";

    a->applyGravityModifer(2, 1);
    run(0.5f);
    // The second timed call replaces the pending reset, so modifier 3 lasts 1 s from this call. At
    // 1.2 s in total it still holds, and at 1.6 s it is back to 1.
    a->applyGravityModifer(3, 1);
    run(0.7f);
    EXPECT_FLOAT_EQ(a->gravityModifier(), 3) << "the first timer was replaced";
    run(0.4f);
    EXPECT_FLOAT_EQ(a->gravityModifier(), 1);

    a->lockActorForDuration(0);
    run(2);
    EXPECT_TRUE(a->locked()) << "0 locks until unlocked";
    EXPECT_TRUE(a->isLocked());
    a->unlockActor();
    EXPECT_FALSE(a->isLocked());

    a->lockActorForDuration(1);
    run(0.5f);
    // Locks follow the same rule: the timer restarts with the second call, so the lock holds at
    // 1.2 s and ends by 1.6 s.
    a->lockActorForDuration(1);
    run(0.7f);
    EXPECT_TRUE(a->locked()) << "the second lock replaced the first timer";
    run(0.4f);
    EXPECT_FALSE(a->locked());

    a->freezeActor();
    EXPECT_TRUE(a->isLocked());
    // Freezing shows in isLocked but not in locked(), so the two are separate flags.
    EXPECT_FALSE(a->locked());
    a->unfreezeActor();
    EXPECT_FALSE(a->isLocked());
}

TEST_F(ActorTest, EtherealModeBlinksAndEndsAfterOnePointFourSeconds) {
    HookActor* a = actorAt(CGPointZero);
    a->activateEtheral();
    EXPECT_TRUE(a->etheralMode());
    // While ethereal the opacity is 200. The mode ends between 1.35 s and 1.45 s, fires the
    // restore hook once, and returns the opacity to 255.
    EXPECT_EQ(a->opacity(), 200);
    run(1.35f);
    EXPECT_TRUE(a->etheralMode());
    EXPECT_EQ(a->restored, 0);
    run(0.1f);
    EXPECT_FALSE(a->etheralMode());
    EXPECT_EQ(a->restored, 1);
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->opacity(), 255);
    run(2);
    EXPECT_EQ(a->restored, 1) << "ends once";
}

TEST_F(ActorTest, CollisionReactPushesOutOfTheBlockInOrder) {
    // Block 100 x 40 centred at (200, 100): x 150..250, y 80..120. Actor 20 x 30.
    struct Case { const char* name; CGPoint at; int code; CGPoint after; const char* hooks; };
    // Traces for the cases: on the left side, x 150 moves to 140, which puts the actor's right
    // edge at the block's left edge 150. On the right side, x 252 moves to 260, which puts its
    // left edge at 250. From below, y 75 moves to 65, which puts its top at 80. From above, y 125
    // moves to 135, which puts its feet at 120. A side hit records "G" before the side letter.
    const Case cases[] = {
        {"left side", {150, 100}, kSideLeft, {140, 100}, "GR"},
        {"right side", {252, 110}, kSideRight, {260, 110}, "GL"},
        {"underside", {200, 75}, kSideBelow, {200, 65}, ""},
        {"top", {200, 125}, kSideTop, {200, 135}, "G"},
        {"inside", {200, 100}, kSideNone, {200, 100}, ""},
        // Its feet third above the block: not a side hit, a landing.
        {"above the left edge", {150, 140}, kSideTop, {150, 135}, "G"},
    };
    Block* block = blockAt(CGPointMake(200, 100), CGSizeMake(100, 40));
    for (const Case& c : cases) {
        HookActor* a = actorAt(c.at);
        a->setYVelocity(-3);
        EXPECT_EQ(a->collisionReact(1.0f, block), c.code) << c.name;
        EXPECT_FLOAT_EQ(a->position().x, c.after.x) << c.name;
        EXPECT_FLOAT_EQ(a->position().y, c.after.y) << c.name;
        EXPECT_EQ(a->hooks, c.hooks) << c.name;
        // yVelocity of -3 is zeroed exactly when a hook fires, so a hit from below keeps it.
        EXPECT_EQ(a->yVelocity() == 0, !std::string(c.hooks).empty()) << c.name;
    }
}

TEST_F(ActorTest, StandingOnTwoBlocksInOnePassLandsOnlyOnTheFirst) {
    Block* one = blockAt(CGPointMake(100, 100), CGSizeMake(40, 20));
    Block* two = blockAt(CGPointMake(140, 100), CGSizeMake(40, 20));
    // The blocks span x 80..120 and 120..160, with a top at y 110. Feet at 109 sit 1 into both, so
    // the actor lands on the first block, and the hitTop flag makes the forwarded react on the
    // second return kSideNone until the flag is cleared.
    HookActor* a = actorAt(CGPointMake(120, 124));
    EXPECT_EQ(a->collisionReact(1.0f, one), kSideTop);
    EXPECT_EQ(a->forwardedCollisionReact(1.0f, two), kSideNone);
    EXPECT_TRUE(a->hitTop());
    a->setHitTop(false);
    EXPECT_EQ(a->collisionReact(1.0f, two), kSideTop) << "a new pass";
}

TEST_F(ActorTest, FacingFlipsAndTurns) {
    HookActor* a = actorAt(CGPointZero);
    a->flip(true);
    EXPECT_TRUE(a->isFlipped());
    a->turnAround();
    EXPECT_FALSE(a->isFlipped());
    // The base Actor accepts damage through takeDamage and refuses it through takeDamageFromPart
    // for these same arguments.
    EXPECT_TRUE(a->takeDamage(CGPointZero, 1, 1, 1, 0, 0));
    EXPECT_FALSE(a->takeDamageFromPart(0, CGPointZero, 1, 1, 1, 0, 0));
}

}  // namespace
}  // namespace glimward::test
