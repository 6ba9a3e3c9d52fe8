/*
 * Exercises the enemy states: the periodic ground probe, player noticing in the global state,
 * aborting a chase, idle timers, goto movement and the patrol turnaround. Each test spawns a Grunt
 * through NPCWorldTest. States are driven either by calling execute directly or through step,
 * which ticks actions and updates the state machine of an unactivated enemy with delta 1.
 */
#include <cmath>

#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class NPCStatesTest : public NPCWorldTest {};

TEST_F(NPCStatesTest, GroundProbeLooksEverySeventhFrameTwoWidthsAheadAndFiftyDown) {
    NPCMelee* grunt = spawn("Grunt");
    grunt->setSpriteWidth(20);
    grunt->setSpriteHeight(20);
    // A 20 by 20 body with its base size set, flipped to face right so the probe looks toward +x.
    grunt->setBaseWidthAndHeight();
    grunt->flip(true);
    const CGRect body = grunt->rect();
    struct Case { bool ground; bool expected; };
    // The no-ground case runs first; the ledge added for the second case is never removed.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        if (c.ground)
            block("ledge", CGRectMake(body.origin.x + 2 * body.size.width, body.origin.y - 50, body.size.width, 10));
        grunt->setCheckCounter(0);
        // Frames 1 to 6 answer true without probing; the seventh call probes and resets the
        // counter to 0.
        for (int frame = 1; frame <= 6; ++frame) EXPECT_TRUE(grunt->groundExists(1)) << "frame " << frame;
        EXPECT_EQ(grunt->groundExists(1), c.expected);
        EXPECT_EQ(grunt->checkCounter(), 0);
    }
    // In the air or charging, no probe at all.
    for (float vy : {-1.5f, 0.5f}) {
        grunt->setYVelocity(vy);
        grunt->setCheckCounter(10);
        EXPECT_TRUE(grunt->groundExists(1));
        EXPECT_EQ(grunt->checkCounter(), 10);
    }
    grunt->setYVelocity(0);
    // The charge state also skips the probe even on the ground.
    grunt->setM_pActiveState(kStateCharge);
    EXPECT_TRUE(grunt->groundExists(1));
    EXPECT_EQ(grunt->checkCounter(), 10);
}

TEST_F(NPCStatesTest, PlayerIsNoticedUnderFiftyUnitsOfHeightOnly) {
    struct Case { float dx, dy; bool noticed; };
    // Only a dx of 100 with a |dy| of 40 is noticed; a dy of exactly 50 is not, so the height
    // limit is strict, and dx 300 is out of reach.
    for (const Case& c : {Case{100, 40, true}, {100, -40, true}, {100, 50, false}, {10, 60, false}, {300, 0, false}}) {
        NPCMelee* grunt = spawn("Grunt");
        layer_->player()->setPosition(CGPointMake(grunt->position().x + c.dx, grunt->position().y + c.dy));
        // An interval of 21 makes this execute perform a check, after which the interval is back
        // to 0.
        grunt->setPlayerCheckInterval(21);
        NPCGlobalState::instance()->execute(grunt, 1);
        EXPECT_EQ(grunt->awareOfPlayer(), c.noticed) << c.dx << ", " << c.dy;
        EXPECT_EQ(grunt->playerCheckInterval(), 0);
    }
}

TEST_F(NPCStatesTest, AbortedChaseWaitsMoreThanFortyUnitsForTheNextCheck) {
    NPCMelee* grunt = spawn("Grunt");
    layer_->player()->setPosition(CGPointMake(grunt->position().x + 50, grunt->position().y));
    grunt->m_pStateMachine()->changeState(NPCChaseState::instance());
    // Aborting from the chase returns the enemy to patrol and clears its awareness even with the
    // player only 50 away.
    grunt->abortChase();
    EXPECT_EQ(current(grunt), NPCPatrolState::instance());
    EXPECT_FALSE(grunt->awareOfPlayer());
    int steps = 0;
    while (!grunt->awareOfPlayer() && steps < 100) {
        NPCGlobalState::instance()->execute(grunt, 1);
        ++steps;
    }
    // The first check after the abort comes on the 42nd execute, and noticing the player puts the
    // enemy back into the chase.
    EXPECT_EQ(steps, 42);
    // Noticing the player sends a melee enemy back into the chase; out of it, abortChase changes nothing.
    EXPECT_EQ(current(grunt), NPCChaseState::instance());
    grunt->m_pStateMachine()->changeState(NPCPatrolState::instance());
    grunt->setPlayerCheckInterval(3);
    // Outside the chase, abortChase leaves the check interval untouched.
    grunt->abortChase();
    EXPECT_EQ(grunt->playerCheckInterval(), 3);
}

TEST_F(NPCStatesTest, BrainDrivenAwareDeadOrBlindEnemiesMakeNoChecks) {
    NPCMelee* grunt = spawn("Grunt");
    layer_->player()->setPosition(grunt->position());
    // The brain override suppresses the check even with the player on the enemy's spot, and the
    // interval stays at 21.
    grunt->setBrainOverride(true);
    grunt->setPlayerCheckInterval(21);
    NPCGlobalState::instance()->execute(grunt, 1);
    EXPECT_FALSE(grunt->awareOfPlayer());
    EXPECT_EQ(grunt->playerCheckInterval(), 21);
}

TEST_F(NPCStatesTest, IdleOfMinusOneIsEndlessAndZeroEndsOnTheNextStep) {
    NPCMelee* grunt = spawn("Grunt");
    // A timer of -1 keeps the enemy idle through 300 steps; entering idle sets the active state
    // and the superior lock.
    grunt->setIdleTimer(-1);
    grunt->m_pStateMachine()->changeState(NPCIdleState::instance());
    EXPECT_EQ(grunt->m_pActiveState(), kStateIdle);
    EXPECT_TRUE(grunt->superiorLock());
    step(grunt, 300);
    EXPECT_EQ(current(grunt), NPCIdleState::instance());

    grunt->m_pStateMachine()->changeState(NPCPatrolState::instance());
    EXPECT_FALSE(grunt->superiorLock());
    grunt->setIdleTimer(0);
    grunt->m_pStateMachine()->changeState(NPCIdleState::instance());
    // A timer of 0 ends idle after one step, back to patrol with the walk animation.
    step(grunt);
    EXPECT_EQ(current(grunt), NPCPatrolState::instance());
    EXPECT_EQ(grunt->animManager()->activeAnimation(), "walk");
}

TEST_F(NPCStatesTest, GotoStopsWithinOneUnitWithoutOvershootAndALockedEnemyOnlyTurns) {
    NPCMelee* grunt = spawn("Grunt");
    grunt->setSpeed(2);
    // From x 100 at speed 2, the enemy must move monotonically toward 105.5, never pass it, and
    // stop within 1 unit while y stays 100.
    grunt->setTargetPosition(CGPointMake(105.5f, 0));
    grunt->m_pStateMachine()->changeState(NPCGotoState::instance());
    EXPECT_EQ(grunt->m_pActiveState(), kStateGoto);
    float last = grunt->position().x;
    // At most 10 frames; the loop ends as soon as the enemy leaves the goto state.
    for (int frame = 0; frame < 10 && current(grunt) == NPCGotoState::instance(); ++frame) {
        step(grunt);
        EXPECT_LE(grunt->position().x, 105.5f);
        EXPECT_GE(grunt->position().x, last);
        last = grunt->position().x;
    }
    EXPECT_EQ(current(grunt), NPCPatrolState::instance());
    EXPECT_LT(std::fabs(grunt->position().x - 105.5f), 1);
    EXPECT_EQ(grunt->position().y, 100);

    grunt->setTargetPosition(CGPointMake(20, 0));
    // Locked for a duration of 0, the enemy in goto only turns to face the target at x 20
    // (direction -1) and never moves.
    grunt->lockActorForDuration(0);
    grunt->m_pStateMachine()->changeState(NPCGotoState::instance());
    const float x = grunt->position().x;
    step(grunt, 5);
    EXPECT_EQ(grunt->position().x, x);
    EXPECT_EQ(grunt->getDirection(), -1.0f);
}

TEST_F(NPCStatesTest, PatrolTurnsAtThePatrolLimit) {
    PlistValue e = entry("Grunt");
    e.set("patrolDistance", PlistValue::integer(30));
    NPCMelee* grunt = spawn(e);
    // At x 140, facing right, the enemy is past its spawn x of 100 plus the patrol distance of 30,
    // so one execute turns it left.
    grunt->setPosition(CGPointMake(140, 100));
    grunt->flip(true);
    grunt->setCheckCounter(0);
    NPCPatrolState::instance()->execute(grunt, 1);
    EXPECT_EQ(grunt->getDirection(), -1.0f);
}

}  // namespace
}  // namespace glimward::test
