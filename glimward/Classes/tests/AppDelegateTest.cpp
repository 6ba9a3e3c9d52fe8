/*
 * Checks the app-level wiring. It covers which orientations the root view controller accepts and
 * how it turns the director, which director driver the system version picks, the progress
 * overlay's placement and fades, resume timing after activation, saving when sent to the
 * background, and the back-key stack. AppDelegateTest turns rotation permission off and purges the
 * shared director in TearDown, so the next test does not inherit an orientation. Tests that create
 * the overlay also clear the director's notification node before they end.
 */
#include "AppDelegate.h"

#include "base/CCArray.h"
#include "nodes/CCLayer.h"
#include "KeyHandlerStack.h"
#include "platform/CCDirectorIOS.h"
#include "EngineTest.h"
#include "ProgressHUD.h"
#include "RootViewController.h"
#include "SaveTestHome.h"
#include "platform/SystemVersion.h"

namespace glimward {
namespace {

class AppDelegateTest : public test::EngineTest {
protected:
    void TearDown() override {
        AppDelegate::get()->setAllowRotation(false);
        CCDirector::purgeSharedDirector();
        test::EngineTest::TearDown();
    }
    CCDirectorIOS* director() { return static_cast<CCDirectorIOS*>(CCDirector::sharedDirector()); }
};

TEST_F(AppDelegateTest, OnlyPortraitIsAnsweredAndLandscapeRequestsTurnTheDirector) {
    RootViewController controller;
    AppDelegate::get()->setAllowRotation(true);
    struct Case { int orientation; bool answer; int directorAfter; };
    // With rotation allowed, only orientation 1 is answered true. Orientations 3 and 4 are refused
    // but turn the director to them, 2 leaves it at 3, and 1 keeps the last landscape.
    for (const Case& c : {Case{1, true, 1}, {3, false, 3}, {2, false, 3}, {4, false, 4}, {1, true, 4}}) {
        EXPECT_EQ(controller.shouldAutorotateToInterfaceOrientation(c.orientation), c.answer) << c.orientation;
        EXPECT_EQ(director()->deviceOrientation(), c.directorAfter) << c.orientation;
    }
    AppDelegate::get()->setAllowRotation(false);
    // With rotation off, nothing is accepted and the director stays at 4.
    for (int orientation : {1, 2, 3}) {
        EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(orientation)) << orientation;
        EXPECT_EQ(director()->deviceOrientation(), 4) << orientation;
    }
}

TEST_F(AppDelegateTest, AnOlderSystemGetsTheTimerDriver) {
    struct Case {
        const char* version;
        bool displayLink;
    };
    // The "3.0.1" version gets the timer director, and the newer version string gets the
    // display-link director.
    for (const Case& c : {Case{"3.0.1", false}, {"6.1.0-18-amd64", true}}) {
        platform::setSystemVersionOverride(c.version);
        AppDelegate::chooseDirectorType();
        CCDirector* made = CCDirector::existingDirector();
        EXPECT_EQ(dynamic_cast<CCDirectorDisplayLink*>(made) != nullptr, c.displayLink) << c.version;
        EXPECT_EQ(dynamic_cast<CCDirectorTimer*>(made) != nullptr, !c.displayLink) << c.version;
        CCDirector::purgeSharedDirector();
    }
    platform::setSystemVersionOverride("");
}

TEST_F(AppDelegateTest, TheOverlayStartsHiddenOffCentreAndOffsetsTurnTheSignOfY) {
    AppDelegate app;
    app.createHUD();
    ASSERT_NE(app.HUD(), nullptr);
    EXPECT_FALSE(app.HUD()->isShown());
    // A new overlay starts hidden at offset (202, 122).
    EXPECT_FLOAT_EQ(app.HUD()->xOffset(), 202);
    EXPECT_FLOAT_EQ(app.HUD()->yOffset(), 122);
    // An offset of (0, -100) becomes yOffset 100: the x value is taken as is and the sign of y is
    // turned.
    app.offsetHUD(CGPoint{0, -100});
    EXPECT_FLOAT_EQ(app.HUD()->xOffset(), 0);
    EXPECT_FLOAT_EQ(app.HUD()->yOffset(), 100);
    app.showHUD();
    EXPECT_TRUE(app.HUD()->isShown());
    director()->setNotificationNode(nullptr);
}

// The overlay sits at the window's centre: a turn of the director, whoever asks for it, lays it
// out again in the turned window.
TEST_F(AppDelegateTest, ATurnOfTheDirectorLaysTheOverlayOutAgain) {
    AppDelegate* app = AppDelegate::get();
    // The window is 320 x 480 in portrait. After turning to landscape its centre is (240, 160),
    // and the overlay adds its x offset and subtracts its y offset: 240 + 202 and 160 - 122.
    director()->reshapeProjection(CGSize{320, 480});
    app->createHUD();
    ASSERT_NE(app->HUD(), nullptr);
    director()->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
    EXPECT_FLOAT_EQ(app->HUD()->position().x, 240 + 202);
    EXPECT_FLOAT_EQ(app->HUD()->position().y, 160 - 122);

    app->HUD()->setXOffset(0);
    app->HUD()->setYOffset(0);
    app->setAllowRotation(true);
    // A turn requested through the controller lays the overlay out again too. With the offsets
    // zeroed, it sits at the centre.
    RootViewController().shouldAutorotateToInterfaceOrientation(kCCDeviceOrientationLandscapeRight);
    EXPECT_FLOAT_EQ(app->HUD()->position().x, 240);
    EXPECT_FLOAT_EQ(app->HUD()->position().y, 160);
    app->releaseHUD();
    director()->setNotificationNode(nullptr);
}

// The launch shows and hides the overlay animated: its panel fades in, and out before it hides.
TEST_F(AppDelegateTest, TheOverlayFadesInAndOutWhenAnimated) {
    // An unanimated show puts the panel at opacity 204 at once.
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(false);
    ASSERT_NE(hud, nullptr);
    auto* panel = static_cast<CCLayerColor*>(hud->children()->objectAtIndex(0));
    EXPECT_EQ(panel->opacity(), 204) << "shown at once";
    hud->hide(false);
    EXPECT_FALSE(hud->visible());
    hud->show(true);
    EXPECT_TRUE(hud->visible());
    EXPECT_EQ(panel->opacity(), 0) << "an animated show starts from nothing";
    tick(0);  // the fades' clocks start
    tick(ProgressHUD::kFadeSeconds / 2);
    // Halfway through the fade, the panel is near half of 204, within 3 either way.
    EXPECT_NEAR(panel->opacity(), 102, 3);
    tick(ProgressHUD::kFadeSeconds / 2);
    EXPECT_EQ(panel->opacity(), 204);
    hud->hide(true);
    tick(0);
    tick(ProgressHUD::kFadeSeconds / 2);
    EXPECT_TRUE(hud->visible()) << "still fading out";
    EXPECT_NEAR(panel->opacity(), 102, 3);
    tick(ProgressHUD::kFadeSeconds / 2);
    // The extra 0.01 s lets the hide run after the fade-out has finished.
    tick(0.01f);
    EXPECT_FALSE(hud->visible());
    EXPECT_FALSE(hud->isShown());
    director()->setNotificationNode(nullptr);
}

TEST_F(AppDelegateTest, ThePictureComesBackAtOnceAndTheSoundASecondLater) {
    AppDelegate app;
    director()->pause();
    // With the clock at 10, activation unpauses and animates the director at once, and schedules
    // the audio resume for 11.
    app.setTime(10);
    app.applicationDidBecomeActive();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_DOUBLE_EQ(app.nextTimerAt(), 11.0);
    // At 10.99 the resume is still pending. At 11.0 it runs, and nextTimerAt turns negative with
    // nothing left to run.
    app.runTimers(10.99);
    EXPECT_TRUE(app.audioResumePending());
    app.runTimers(11.0);
    EXPECT_FALSE(app.audioResumePending());
    EXPECT_LT(app.nextTimerAt(), 0);
}

TEST_F(AppDelegateTest, LeavingBeforeStartUpIsDoneSavesNothing) {
    // SaveTestHome gives a save folder to inspect. Before start-up finishes, going to the
    // background only pauses, and terminating writes neither save file.
    test::SaveTestHome home;
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_TRUE(director()->isPaused());
    app.applicationWillTerminate();
    EXPECT_FALSE(home.exists("GameManager.dat"));
    EXPECT_FALSE(home.exists("GameSave_000.dat"));
}

TEST(BackKeyStack, TheTopScreensActionRunsAndLeavingScreensTakeTheirsAway) {
    BackKeyStack keys;
    std::string ran;
    int title = 0, overlay = 0;
    // runTop reports false on an empty stack, and pop removes an action by the owner key it was
    // pushed with.
    EXPECT_FALSE(keys.runTop());
    keys.push(&title, [&] { ran += "title "; });
    keys.push(&overlay, [&] { ran += "overlay "; });
    EXPECT_TRUE(keys.runTop());
    keys.pop(&overlay);
    EXPECT_TRUE(keys.runTop());
    // An action that leaves its screen pops itself while it runs.
    keys.push(&overlay, [&] { ran += "closing "; keys.pop(&overlay); });
    // The first runTop runs "closing", which pops its own entry, so the second runTop reaches the
    // title's action.
    keys.runTop();
    keys.runTop();
    keys.pop(&title);
    EXPECT_FALSE(keys.runTop());
    EXPECT_EQ(ran, "overlay title closing title ");
}

TEST_F(AppDelegateTest, TheBackKeyAtTheTitleEndsTheGame) {
    AppDelegate app;
    int title = 0;
    // At the title, the back key's action asks the app to quit, so pressing it sets quitRequested.
    app.backKeys().push(&title, [&app] { app.requestQuit(); });
    EXPECT_FALSE(app.quitRequested());
    app.backKeyPressed();
    EXPECT_TRUE(app.quitRequested());
}

}  // namespace
}  // namespace glimward
