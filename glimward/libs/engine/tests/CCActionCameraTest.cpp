/*
 * Checks the orbit camera's eye path, its spherical reading of the eye, and an orbit running
 * beside its own reverse. Eye coordinates are divided by kEye, the eye's distance from the centre
 * in these tests. That way the expected values read as points on a unit circle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/CCActionCamera.h"
#include "nodes/CCCamera.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

constexpr float kEye = 1.1920929e-7f;

class ActionCameraTest : public EngineTest {
protected:
    // The action these tests treat as a half turn: the cases below move the eye from +z through +x
    // to -z.
    static CCOrbitCamera* halfTurn() { return CCOrbitCamera::actionWithDuration(1, 1, 0, 0, 180, 0, 0); }
    static std::array<float, 3> eyeOf(CCNode* node) {
        std::array<float, 3> eye{};
        node->camera()->eyeX(&eye[0], &eye[1], &eye[2]);
        return eye;
    }
};

TEST_F(ActionCameraTest, HalfOrbitTakesTheEyeFromFrontOverTheSideToTheBack) {
    struct Case { float t, x, z; };
    // Both content scale factors must give the same eye, so the orbit's eye does not grow with the
    // factor.
    for (float scale : {1.0f, 2.0f}) {
        __ccContentScaleFactor = scale;
        for (const Case& c : {Case{0, 0, 1}, Case{0.5f, 1, 0}, Case{1, 0, -1}}) {
            CCNode* node = CCNode::node();
            CCOrbitCamera* orbit = halfTurn();
            orbit->startWithTarget(node);
            orbit->update(c.t);
            const auto eye = eyeOf(node);
            EXPECT_NEAR(eye[0] / kEye, c.x, 1e-4) << "t=" << c.t << " scale " << scale;
            EXPECT_NEAR(eye[1] / kEye, 0, 1e-4);
            EXPECT_NEAR(eye[2] / kEye, c.z, 1e-4) << "t=" << c.t << " scale " << scale;
            // The eye stays at distance kEye at every step of the turn.
            EXPECT_NEAR(std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]), kEye, kEye * 1e-4);
        }
    }
}

TEST_F(ActionCameraTest, SphericalRadiusOfTheDefaultEyeIsOneStraightAhead) {
    CCNode* node = CCNode::node();
    CCOrbitCamera* orbit = halfTurn();
    orbit->startWithTarget(node);
    // An eye kEye straight ahead reads as radius 1, with zenith and azimuth both 0.
    node->camera()->setEyeX(0, 0, kEye);
    float radius = -1, zenith = -1, azimuth = -1;
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    EXPECT_FLOAT_EQ(radius, 1);
    EXPECT_FLOAT_EQ(zenith, 0);
    EXPECT_FLOAT_EQ(azimuth, 0);
    // Behind the centre on the left: azimuth past a quarter turn.
    node->camera()->setEyeX(-1, 1, 0);
    orbit->sphericalRadius(&radius, &zenith, &azimuth);
    // With z at 0 the zenith is a quarter turn; x = -1 and y = 1 put the azimuth at 3π/4.
    EXPECT_FLOAT_EQ(zenith, 3.1415927f / 2);
    EXPECT_FLOAT_EQ(azimuth, 3.1415927f * 3 / 4);
}

TEST_F(ActionCameraTest, AnOrbitRunsBesideItsOwnReverse) {
    CCNode* forward = CCNode::node();
    CCNode* backward = CCNode::node();
    forward->onEnter();
    backward->onEnter();
    CCOrbitCamera* orbit = halfTurn();
    forward->runAction(orbit);
    backward->runAction(orbit->reverse());
    // The zero tick starts both actions, so the 0.25 tick alone carries them a quarter of the way.
    tick(0);
    tick(0.25f);
    // A quarter of the way: 45 degrees for the orbit, 135 for its reverse.
    const auto a = eyeOf(forward), b = eyeOf(backward);
    EXPECT_NEAR(a[0] / kEye, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(a[2] / kEye, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(b[0] / kEye, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(b[2] / kEye, -std::sqrt(0.5f), 1e-4);
    forward->onExit();
    backward->onExit();
}

}  // namespace
}  // namespace glimward::test
