/*
 * Drives the play layer's camera on a 568 x 320 view through scripted frames and checks where it
 * settles: how it eases towards the player, the level limits, locks, scripted flights, zoom,
 * offsets, shake, teleport hand-backs and skipped or faded cinematic flights. The fixture builds
 * the level layers, makes a bare sprite the camera target and registers the layer with the shared
 * game manager before entering it. Each test then moves the player or starts a camera action and
 * advances time with `frames`, which ticks the scheduler and then steps the camera once, in that
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/CCActionInterval.h"
#include "PlayRules.h"
#include "PlayWorldTest.h"
#include "TeleportTrigger.h"
#include "TriggerCameraMove.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

// A 568 x 320 view (the tall phone), so that zooming to 100 needs a wider section window.
class PlayLayerCameraTest : public PlayWorldTest {
protected:
    // The order matters: the screen size and level layers must exist before the target sprite can
    // join the action layer, and the layer is registered with the shared manager before `onEnter`
    // so that anything looked up through the manager finds it.
    void SetUp() override {
        PlayWorldTest::SetUp();
        layer_->initVarsWithScreenSize(CGSizeMake(kW, kH));
        layer_->createLevelLayers();
        target_ = CCSprite::node();
        layer_->actionLayer()->addChild(target_);
        layer_->setCameraTarget(target_);
        loadLevelOfSize(4000, 4000, CGPointMake(1000, 1000));
        GameManager::sharedState()->setPlayLayer(layer_);
        layer_->refreshView();
        layer_->onEnter();
    }
    // The shared manager's pointer is cleared before the base teardown, so it keeps no pointer to
    // this test's layer into the next test.
    void TearDown() override {
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    Player* player() { return layer_->player(); }
    // Frames of the scheduler, each followed by the camera step.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // One sixtieth of a second per frame, so 60 frames are one second of tweens and
            // timers.
            tick(1.0f / 60);
            layer_->updateCamera(1);
        }
    }
    static constexpr float kW = 568, kH = 320;
    CCSprite* target_ = nullptr;
};

TEST_F(PlayLayerCameraTest, EachFrameCoversAFifthOfTheWayInXAndATwentiethInY) {
    player()->setPosition(CGPointMake(1000, 1000));
    // Goal: the player at the view's centre.
    const CGPoint goal = CGPointMake(1000 - kW / 2, 1000 - kH / 2);
    // Starting 100 short in x and 20 short in y: one step covers 100 / 5 = 20 in x and 20 / 20 = 1
    // in y, leaving 80 and 19.
    layer_->setCameraPos(CGPointMake(goal.x - 100, goal.y - 20));
    layer_->updateCamera(1);
    EXPECT_FLOAT_EQ(layer_->cameraPos().x, goal.x - 80);
    EXPECT_FLOAT_EQ(layer_->cameraPos().y, goal.y - 19);
    EXPECT_FLOAT_EQ(layer_->lastCameraPos().x, goal.x - 100);
}

TEST_F(PlayLayerCameraTest, LimitsOfZeroAtTopAndRightMeanNoneWhileLeftAndBottomKeepTheZoomMargin) {
    struct Case {
        float zoom;
        CGPoint player;
        float right, top;
        CGPoint expected;  // where the camera settles
    };
    // At zoom 100 the view shows kW / s world units across; the margin is half the extra width on
    // each side, and it is the closest the camera may come to the left or bottom edge.
    const float s = zoomLayerScale(100);
    const float mW = (kW / s - kW) * 0.5f, mH = (kH / s - kH) * 0.5f;
    const Case cases[] = {
        {1, {3000, 3000}, 0, 0, {3000 - kW / 2, 3000 - kH / 2}},
        {1, {10, 10}, 0, 0, {0, 0}},
        {100, {10, 10}, 0, 0, {mW, mH}},
        {1, {3000, 3000}, 2000, 1500, {2000 - kW, 1500 - kH}},
        {100, {3000, 3000}, 2000, 1500, {2000 - mW - kW, 1500 - mH - kH}},
    };
    for (const Case& c : cases) {
        layer_->setZoomTargetValue(static_cast<int>(c.zoom), true, 0, "");
        // The test treats limit 4 as the right edge and limit 1 as the top; a limit of 0 leaves
        // that edge open.
        layer_->setCameraLimit(4, c.right);
        layer_->setCameraLimit(1, c.top);
        player()->setPosition(c.player);
        // 600 frames let even the slow y easing, which keeps (19/20)^600 of the gap, settle well
        // inside 0.01.
        frames(600);
        EXPECT_NEAR(layer_->cameraPos().x, c.expected.x, 0.01f) << "zoom " << c.zoom << " right " << c.right;
        EXPECT_NEAR(layer_->cameraPos().y, c.expected.y, 0.01f) << "zoom " << c.zoom << " top " << c.top;
    }
}

TEST_F(PlayLayerCameraTest, ALockOnXKeepsXWhileYFollowsThePlayer) {
    // A lock of kind 1 holds only x, at 700 - 284 = 416, while y still eases to 1200 - 160 = 1040.
    layer_->lockCamera(CGPointMake(700, 700), 1);
    player()->setPosition(CGPointMake(1500, 1200));
    frames(600);
    EXPECT_NEAR(layer_->cameraPos().x, 700 - kW / 2, 0.01f);
    EXPECT_NEAR(layer_->cameraPos().y, 1200 - kH / 2, 0.01f);
    layer_->unlockCamera();
    frames(600);
    EXPECT_NEAR(layer_->cameraPos().x, 1500 - kW / 2, 0.01f);
}

TEST_F(PlayLayerCameraTest, UnlockingDuringThePlayersEntryKeepsTheLock) {
    layer_->enterPlayer(false);
    // A lock asked for while the entry holds its own lock is kept when the entry finishes.
    layer_->lockCamera(CGPointMake(600, 600), 0);
    layer_->unlockCamera();
    EXPECT_TRUE(layer_->staticCamera());
    layer_->enterPlayerFinished();
    EXPECT_TRUE(layer_->staticCamera()) << "a lock asked for during the entry outlives it";
}

TEST_F(PlayLayerCameraTest, AScriptedMoveLockedOnXTakesXFromTheTargetAndYFromThePlayer) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    trigger->setTriggerCameraLock(1);
    trigger->setDontReturnToPlayer(true);
    player()->setPosition(CGPointMake(1000, 1400));
    hud()->clearCalls();
    // The flight lasts one second, so after 30 frames the target is about halfway from x 1000
    // towards 2000; the camera's x follows it exactly, with no easing.
    layer_->startCameraMove(CCMoveTo::actionWithDuration(1, CGPointMake(2000, 300)), trigger, true);
    EXPECT_TRUE(layer_->cameraMoveActive());
    frames(30);
    EXPECT_GT(target_->position().x, 1100);
    EXPECT_NEAR(layer_->cameraPos().x, target_->position().x - kW / 2, 0.01f);
    // The player's goal y is 1400 - 160 = 1240, while the target heads down to 300; a camera above
    // 940 shows y easing towards the player.
    EXPECT_GT(layer_->cameraPos().y, 1000 - kH / 2 + 100) << "y eases towards the player, not the target";
    frames(60);
    // 90 frames (1.5 s) run past the one-second flight.
    EXPECT_FALSE(layer_->cameraMoveActive()) << "the flight has ended";
    EXPECT_EQ(hud()->calls().front(), "showSkipButton");
    EXPECT_EQ(hud()->calls().back(), "hideSkipButton");
}

TEST_F(PlayLayerCameraTest, ZoomingOutWidensTheWindowAtOnceAndZoomingInNarrowsItOnArrival) {
    const int normal = layer_->sectionViewSpanX();
    // Zooming out widens the section window at once, before the tween has moved the zoom value off
    // 1.
    layer_->setZoomTargetValue(100, false, 1, "");
    EXPECT_GT(layer_->sectionViewSpanX(), normal) << "before the tween's first frame";
    EXPECT_FLOAT_EQ(layer_->zoomValue(), 1);
    EXPECT_TRUE(layer_->zoomActive());
    const int wide = layer_->sectionViewSpanX();
    frames(65);
    EXPECT_FLOAT_EQ(layer_->zoomValue(), 100);
    EXPECT_FALSE(layer_->zoomActive());

    // Zooming back in over one second with the "Linear" easing: after 30 frames the value sits
    // near the midpoint of 100 and 1, 50.5, and the window stays wide until the zoom arrives.
    layer_->setZoomTargetValue(1, false, 1, "Linear");
    frames(30);
    EXPECT_EQ(layer_->sectionViewSpanX(), wide) << "still zooming";
    EXPECT_NEAR(layer_->zoomValue(), 50.5f, 2.0f) << "linear halfway";
    frames(35);
    EXPECT_EQ(layer_->sectionViewSpanX(), normal);
    layer_->setZoomTargetValue(1, false, 1, "");
    EXPECT_FALSE(layer_->zoomActive()) << "an unchanged target starts nothing";
}

TEST_F(PlayLayerCameraTest, ZoomScalesTheLayersAndTheCameraPlacesThem) {
    layer_->setZoomTargetValue(100, true, 0, "");
    frames(1);
    EXPECT_FLOAT_EQ(layer_->actionLayer()->scale(), zoomLayerScale(100));
    EXPECT_FLOAT_EQ(layer_->roundedLayer()->scale(), zoomLayerScale(100));
    // The parallax layers shrink less than the world: at zoom 100 the front scales to 1 - 0.4695 =
    // 0.5305 and the middle to 1 - 0.1878 = 0.8122.
    EXPECT_FLOAT_EQ(layer_->frontParallax()->scale(), 1 - 100 * 1.5f * 0.00313f);
    EXPECT_FLOAT_EQ(layer_->middleParallax()->scale(), 1 - 100 * 0.6f * 0.00313f);
    layer_->setZoomTargetValue(1, true, 0, "");
    // With the player centred on this camera position the step leaves the camera where it is, so
    // the layer positions below come from the position alone.
    layer_->setCameraPos(CGPointMake(100.3f, 50.6f));
    player()->setPosition(CGPointMake(100.3f + kW / 2, 50.6f + kH / 2));
    layer_->updateCamera(1);
    EXPECT_FLOAT_EQ(layer_->actionLayer()->scale(), 1);
    EXPECT_NEAR(layer_->actionLayer()->position().x, -100.3f, 1e-3f);
    EXPECT_NEAR(layer_->actionLayer()->position().y, -50.6f, 1e-3f);
    // The rounded layer snaps to whole units: -100.3 to -100 and -50.6 to -51.
    EXPECT_FLOAT_EQ(layer_->roundedLayer()->position().x, -100);
    EXPECT_FLOAT_EQ(layer_->roundedLayer()->position().y, -51);
    // The middle parallax moves at half the camera's x (-50.15) and the front at one and a half
    // times it (-150.45).
    EXPECT_NEAR(layer_->middleParallax()->position().x, -50.15f, 1e-3f);
    EXPECT_NEAR(layer_->frontParallax()->position().x, -150.45f, 1e-3f);
}

TEST_F(PlayLayerCameraTest, OffsetsTweenToTheirTargetOrJumpWhenInstant) {
    layer_->setOffCameraXTarget(40, false, 0, "");
    // After one second of the default two-second in-out tween the offset is partway between 0 and
    // 40.
    frames(60);
    EXPECT_GT(layer_->offCameraX(), 10);
    EXPECT_LT(layer_->offCameraX(), 30) << "the default 2 s in-out tween is halfway";
    frames(65);
    EXPECT_FLOAT_EQ(layer_->offCameraX(), 40);
    layer_->setOffCameraYTarget(-25, true, 0, "");
    EXPECT_FLOAT_EQ(layer_->offCameraY(), -25);
}

TEST_F(PlayLayerCameraTest, AShakeOfNoDurationIsIgnoredAndASecondOneRestartsTheTimer) {
    // A shake of zero duration does not start.
    layer_->shakeCamera(0, CGPointMake(5, 5));
    EXPECT_FALSE(layer_->shaking());
    layer_->shakeCamera(1, CGPointMake(5, 5));
    frames(45);
    // The second shake, 45 frames in, restarts the one-second timer, so shaking lasts to frame 105
    // rather than 60 and has stopped by frame 110.
    layer_->shakeCamera(1, CGPointMake(5, 5));
    frames(45);
    EXPECT_TRUE(layer_->shaking()) << "90 frames after the first, 45 after the second";
    frames(20);
    EXPECT_FALSE(layer_->shaking());
}

TEST_F(PlayLayerCameraTest, ShakeOffsetsStayWithinTheStrength) {
    struct Case {
        long r;
        float offset;
    };
    for (const Case& c : {Case{0, -8}, {1L << 30, 0}, {(1L << 31) - 1, 8}})
        EXPECT_NEAR(cameraShakeOffset(8, c.r), c.offset, 1e-5f) << c.r;

    // A fixed seed makes the shake offsets the same on every run.
    platform::seedRandom(1234);
    player()->setPosition(CGPointMake(1000, 1000));
    frames(600);
    layer_->shakeCamera(100, CGPointMake(8, 3));
    const CGPoint goal = CGPointMake(1000 - kW / 2, 1000 - kH / 2);
    float spanX = 0;
    for (int i = 0; i < 200; ++i) {
        const CGPoint before = layer_->cameraPos();
        layer_->updateCamera(1);
        // Taking away the easing step (a fifth of the x gap, a twentieth of the y gap) leaves only
        // the shake offset, which must stay within the strength of 8 in x and 3 in y.
        const float dx = layer_->cameraPos().x - before.x - (goal.x - before.x) / 5;
        const float dy = layer_->cameraPos().y - before.y - (goal.y - before.y) / 20;
        ASSERT_GE(dx, -8.001f);
        ASSERT_LT(dx, 8.001f);
        ASSERT_GE(dy, -3.001f);
        ASSERT_LT(dy, 3.001f);
        spanX = std::max(spanX, std::fabs(dx));
    }
    EXPECT_GT(spanX, 6) << "the offsets spread over the range";
}

TEST_F(PlayLayerCameraTest, TheTeleportHandsThePlayerBackNearTheView) {
    TeleportTrigger* door = TeleportTrigger::createTeleport(platform::PlistValue::dict());
    player()->setPosition(CGPointMake(1000, 1000));
    frames(600);
    layer_->teleportPlayer(door);
    EXPECT_TRUE(player()->locked());
    // Moving the player 2000 units away makes the camera ease a long way before it hands control
    // back.
    player()->setPosition(CGPointMake(3000, 1000));
    frames(1);
    EXPECT_TRUE(layer_->unlockPending()) << "the view is still far from the player";
    // After 120 more frames the x gap has shrunk to 2000 * (4/5)^120, close enough for the
    // hand-back.
    frames(120);
    EXPECT_FALSE(layer_->unlockPending());
    EXPECT_FALSE(layer_->teleportActive());
    EXPECT_FALSE(player()->locked()) << "the hand-back unlocks the player";
}

TEST_F(PlayLayerCameraTest, SkippingACinematicFlightEndsItBehindTheFadeAndCallsItsGroups) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    trigger->setCinematic(true);
    trigger->setCallGroupArray({"4", "6"});
    RecordingBlock* four = RecordingBlock::make("g4", &log_);
    RecordingBlock* six = RecordingBlock::make("g6", &log_);
    layer_->storeBlockInGroup(four, "4");
    layer_->storeBlockInGroup(six, "6");
    // A ten-second flight, so it is still under way when it is skipped 30 frames in.
    layer_->startCameraMove(CCMoveTo::actionWithDuration(10, CGPointMake(3000, 3000)), trigger, true);
    EXPECT_TRUE(player()->superiorLock());
    frames(30);
    layer_->skipCameraMove();
    EXPECT_TRUE(layer_->skippingCameraMove());
    // After the fade reaches its dark middle, the target's actions are stopped and the trigger's
    // groups 4 and 6 are activated in order, each with argument 0.
    frames(40);
    EXPECT_FALSE(layer_->skippingCameraMove()) << "the dark middle has run";
    EXPECT_EQ(target_->numberOfRunningActions(), 0u);
    EXPECT_EQ(log_, (CallLog{"g4.activate:0", "g6.activate:0"}));
    // The remaining fade runs out, the move ends, the player's superior lock is released and the
    // overlay is hidden again.
    frames(60);
    EXPECT_FALSE(layer_->cameraMoveActive());
    EXPECT_FALSE(player()->superiorLock());
    EXPECT_FALSE(layer_->overlayLayer()->visible());
}

TEST_F(PlayLayerCameraTest, AFlightWithAFadedEndingHoldsForItsDelayThenFades) {
    TriggerCameraMove* trigger = TriggerCameraMove::createTriggerCameraMove();
    trigger->setFadeEnding(true);
    trigger->setupLastActionDuration(1, "", 0.5f, "0");
    // A half-second move to the last checkpoint with the hold set up above: the overlay is still
    // hidden at 50 frames and is showing by 85, while the move is still active.
    layer_->startCameraMove(CCMoveTo::actionWithDuration(0.5f, CGPointMake(1500, 1200)), trigger, false);
    frames(50);
    EXPECT_FALSE(layer_->overlayLayer()->visible()) << "still holding at the last checkpoint";
    frames(35);
    EXPECT_TRUE(layer_->overlayLayer()->visible());
    EXPECT_TRUE(layer_->cameraMoveActive());
    frames(80);
    EXPECT_FALSE(layer_->cameraMoveActive());
    // When the move ends, the target has been put back on the player while the overlay hid the
    // jump.
    EXPECT_TRUE(CGPointEqualToPoint(target_->position(), player()->position())) << "back at the player, unseen";
}

}  // namespace
}  // namespace glimward::test
