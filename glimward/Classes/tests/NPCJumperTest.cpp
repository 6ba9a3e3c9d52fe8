// The jumper at fixed delta 1: its launch velocity and its minimum, the body flipped upside up
// for leftward jumps, the capped fall and the drag, the turn along the shorter arc, absolute
// gravity factors and the restart below the spawn line.
#include <cmath>

#include "NPCJumper.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"
#include "Slerp.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class NPCJumperTest : public NPCWorldTest {
protected:
    // Spawns a Jumper at (400, 300) with jump force {forceX, 10} and zero variation, so each jump
    // is predictable; it has a 1 s delay and a patrol distance of 30.
    NPCJumper* jumper(float forceX, float xMin, float gravityMod = 1, float gravityModVar = 0) {
        PlistValue e = entry("Jumper", CGPointMake(400, 300));
        e.set("jumpForce", PlistValue::string("{" + std::to_string(forceX) + ", 10}"));
        e.set("jumpForceVar", PlistValue::string("{0, 0}"));
        e.set("jumpForceXMin", PlistValue::real(xMin));
        e.set("jumpDelay", PlistValue::real(1));
        e.set("gravityMod", PlistValue::real(gravityMod));
        e.set("gravityModVar", PlistValue::real(gravityModVar));
        e.set("patrolDistance", PlistValue::real(30));
        return spawn<NPCJumper>(e);
    }
};

TEST_F(NPCJumperTest, LaunchSpeedKeepsItsMinimumAndLeftwardJumpsFlipTheBody) {
    struct Case { float forceX, xMin, vx, scaleY; };
    // With minimum 3, forces 0 and -1 become -3, 2 becomes 3, and 5 or -5 pass unchanged: the size
    // is raised to the minimum with its sign kept, and 0 counts as leftward. With minimum 0, a
    // force of 0 stays 0 and is not flipped.
    const Case cases[] = {{0, 3, -3, -1}, {2, 3, 3, 1}, {-1, 3, -3, -1}, {5, 3, 5, 1},
                          {-5, 3, -5, -1}, {0, 0, 0, 1}, {0.5f, 0, 0.5f, 1}};
    for (const Case& c : cases) {
        NPCJumper* j = jumper(c.forceX, c.xMin);
        ASSERT_NE(j, nullptr);
        j->performJump();
        EXPECT_EQ(j->xVelocity(), c.vx) << c.forceX << " min " << c.xMin;
        EXPECT_EQ(j->yVelocity(), 10);
        EXPECT_EQ(j->sprite()->scaleY(), c.scaleY) << c.forceX << " min " << c.xMin;
        // flipX is set on every jump, whatever the direction.
        EXPECT_TRUE(j->sprite()->flipX());
        EXPECT_TRUE(j->visible());
        EXPECT_EQ(current(j), NPCJumperJumpState::instance());
    }
}

TEST_F(NPCJumperTest, FlightFallsAtMostSevenFromGravityAndDragsItsSideways) {
    NPCJumper* j = jumper(4, 0);
    EXPECT_EQ(j->damageType(), kDamageFire);
    EXPECT_TRUE(j->ignoreGravity());
    j->performJump();
    j->setPosition(CGPointMake(400, 500));
    // Just above the cap of -7, so this step still gets gravity.
    j->setYVelocity(-6.9f);
    // One step of delta 1: y velocity goes -6.9 - 0.6 = -7.5, x velocity is multiplied by 0.99,
    // and the position moves by the new velocities, so y goes from 500 to 492.5.
    j->flightStep(1);
    EXPECT_FLOAT_EQ(j->yVelocity(), -7.5f) << "0.6 x the jump's factor 1, once";
    EXPECT_FLOAT_EQ(j->xVelocity(), 4 * 0.99f);
    EXPECT_FLOAT_EQ(j->position().x, 400 + 4 * 0.99f);
    EXPECT_FLOAT_EQ(j->position().y, 492.5f);
    // Already past -7, so the y velocity stays at -7.5 while the drag keeps shrinking x.
    j->flightStep(1);
    EXPECT_FLOAT_EQ(j->yVelocity(), -7.5f) << "no more gravity once past -7";
    EXPECT_FLOAT_EQ(j->xVelocity(), 4 * 0.99f * 0.99f);
}

TEST_F(NPCJumperTest, NegativeGravityFactorsActAsTheirAbsoluteValues) {
    // A gravity factor of -2 is kept as 2, so one step from rest gives -0.6 x 2 = -1.2.
    NPCJumper* j = jumper(4, 0, -2, -0);
    EXPECT_EQ(j->gravityMod(), 2);
    j->performJump();
    EXPECT_EQ(j->jumpGravityModifier(), 2);
    j->setYVelocity(0);
    j->flightStep(1);
    EXPECT_FLOAT_EQ(j->yVelocity(), -1.2f);
}

TEST_F(NPCJumperTest, TheBodyTurnsAlongTheFlightTheShorterWay) {
    const float pi = float(M_PI);
    // Halfway from 170 to -170 degrees must land on plus or minus 180, going the 20 degree way
    // round and not through 0.
    const float half = slerpAngle(170 * pi / 180, -170 * pi / 180, 0.5f) * 180 / pi;
    EXPECT_NEAR(std::fabs(half), 180, 1e-3) << "through 180, not through 0";
    // Equal angles stay put, t 1 gives the end angle, and halfway between the x and y unit vectors
    // is (sqrt 0.5, sqrt 0.5).
    EXPECT_NEAR(slerpAngle(0.2f, 0.2f, 0.35f), 0.2f, 1e-5);
    EXPECT_NEAR(slerpAngle(0, pi / 2, 1), pi / 2, 1e-5);
    CGPoint out;
    slerpVector2(&out, CGPointMake(1, 0), CGPointMake(0, 1), 0.5f);
    EXPECT_NEAR(out.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-5);

    // Gravity factor 0 keeps the y velocity at 0, so the heading is exactly 180 degrees while it
    // flies left at -4.
    NPCJumper* j = jumper(-4, 0, 0);
    j->performJump();
    j->setRotation(0);
    j->setYVelocity(0);
    j->flightStep(1);
    // Flying left (heading 180 degrees): a third of the way there from 0, by the shorter arc.
    EXPECT_NEAR(std::fabs(j->rotation()), 0.35f * 180, 0.01f);
}

TEST_F(NPCJumperTest, FallingBelowTheSpawnLineHidesItAndWaitsAtANewSpot) {
    // Force 0 with minimum 2 jumps left at -2.
    NPCJumper* j = jumper(0, 2);
    j->performJump();
    // One step from y 252 at -3 per step is enough to trigger the restart.
    j->setPosition(CGPointMake(420, 252));
    j->setYVelocity(-3);
    j->flightStep(1);
    EXPECT_FALSE(j->visible());
    EXPECT_EQ(current(j), NPCIdleState::instance());
    // Back on the spawn line at y 300, at an x from 370 up to but not including 430, which is
    // within the patrol distance of 30 around 400.
    EXPECT_EQ(j->position().y, 300);
    EXPECT_GE(j->position().x, 370);
    EXPECT_LT(j->position().x, 430);
    // Up to 70 ticks, about 1.17 s, covers the 1 s jump delay.
    for (int i = 0; i < 70 && !j->visible(); ++i) tick(1.0f / 60);
    EXPECT_TRUE(j->visible()) << "jumps again after its delay";
    EXPECT_EQ(current(j), NPCJumperJumpState::instance());
}

}  // namespace
}  // namespace glimward::test
