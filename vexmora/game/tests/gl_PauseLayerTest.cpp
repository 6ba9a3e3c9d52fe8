// The pause panel over a level in play: the HUD's pause button opens it and freezes the level
// clock, closing it resumes the clock exactly, and leaving for a restart or the level select
// switches the touch cap off before the next screen registers its handlers.
#include "PanelTestSupport.h"

#include "CCArray.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "LevelDefinition.h"
#include "LevelSelectLayer.h"
#include "PlimScrollLayer.h"
#include "PauseLayer.h"
#include "AppDelegate.h"
#include "PlayLayer.h"
#include "TutorialPopup.h"
#include "UILayer.h"

#include <memory>

using namespace engine;

namespace {

// One frame at 60 frames a second; the tests use it as the tolerance for one extra clock step
// during the frame that carries a tap.
constexpr double kStep = 1.0 / 60.0;
// Countdown and memorising, after which the level clock runs.
constexpr double kToClock = 0.4 + 4 * 0.65 + 0.2 + 0.5;

// Runs each case on PanelTestFixture's director and helpers, adding a game application object and
// shortcuts that open a level, pause it and pick an entry on the pause panel.
class PauseLayerTest : public PanelTestFixture {
protected:
    void SetUp() override {
        PanelTestFixture::SetUp();
        for (const char* sheet : {"VX_LaunchSheet.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        // With the first-game tutorial marked as shown, no tutorial page delays the countdown, so
        // kToClock holds.
        GameManager::sharedState()->setShowedFirstTutorial(true);
        // The level keeps its pause flag and popup scene on the game's application object.
        gameApp = std::make_unique<AppDelegate>();
        gameApp->setLaunchOptions(platform::LaunchOptions());
    }
    void TearDown() override {
        PanelTestFixture::TearDown();
        gameApp.reset();
    }
    // Reads the flag through AppDelegate::get() without a null check, so it only works while
    // gameApp exists.
    bool gamePaused() { return AppDelegate::get()->getGamePaused(); }
    std::unique_ptr<AppDelegate> gameApp;
    // Two frames pass after the replacement before the game manager is asked for its play layer;
    // the result is null if no level registered itself, and every test asserts against that.
    PlayLayer* play(int level, int mode) {
        director->replaceScene(PlayLayer::scene(level, mode));
        frame();
        frame();
        return GameManager::sharedState()->getPlayLayer();
    }
    // The panel is looked for among the play layer's siblings, not its children. The 0.6 s that
    // follow let it open before any button is tapped. EXPECT_NE is used rather than ASSERT because
    // the helper returns a value; callers assert on the result.
    PauseLayer* pausedPanel(PlayLayer* layer) {
        tapNode(layer->getUILayer()->getPauseButton());
        PauseLayer* panel = childOfKind<PauseLayer>(layer->getParent());
        EXPECT_NE(panel, nullptr);
        advance(0.6);
        return panel;
    }
    // Entries are picked by position in the panel's menu: the tests use 0 for Main Menu, 1 for
    // restart and 2 for help. The index is not range-checked.
    CCNode* entry(PauseLayer* panel, unsigned int index) {
        return static_cast<CCNode*>(panel->getMenu()->getChildren()->objectAtIndex(index));
    }
};

}  // namespace

TEST_F(PauseLayerTest, PauseFreezesTheLevelClockAndCloseResumesItExactly) {
    PlayLayer* layer = play(1001, 1);
    ASSERT_NE(layer, nullptr);
    UILayer* hud = layer->getUILayer();
    // After the countdown and memorising the level clock is running, which the next line asserts.
    advance(kToClock);
    const float before = hud->getElapsedTime();
    ASSERT_GT(before, 0.0f);
    PauseLayer* panel = pausedPanel(layer);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(gamePaused());
    EXPECT_TRUE(forcePriorityOn());
    const float paused = hud->getElapsedTime();
    // The tap's own frame may still have moved the clock by up to one step.
    EXPECT_NEAR(paused, before, kStep + 1e-4) << "at most the frame of the tap";
    advance(2.0);
    // Exact equality: two seconds of frames while paused add nothing.
    EXPECT_EQ(hud->getElapsedTime(), paused);

    // Closing clears both the pause flag and the touch cap within the tap itself, before any frame
    // runs.
    tapNode(panel->getCloseButton());
    EXPECT_FALSE(gamePaused()) << "the level goes on at once";
    EXPECT_FALSE(forcePriorityOn());
    advance(0.25);
    EXPECT_EQ(panel->getParent(), layer->getParent()) << "still sliding out";
    advance(0.75);
    // 0.25 + 0.75 s have passed since the close, so the clock should read the paused value plus
    // one second, within one frame.
    EXPECT_NEAR(hud->getElapsedTime(), paused + 1.0f, kStep + 1e-4);
    EXPECT_EQ(childOfKind<PauseLayer>(layer->getParent()), nullptr);
    // A panel added afterwards gets priority 0, which shows that no cap was left behind.
    PanelBehind* later = PanelBehind::create();
    layer->getParent()->addChild(later);
    EXPECT_EQ(priorityOf(later), 0);
}

TEST_F(PauseLayerTest, RestartBuildsANewLevelWithTheCapOff) {
    PlayLayer* layer = play(1002, 1);
    ASSERT_NE(layer, nullptr);
    PauseLayer* panel = pausedPanel(layer);
    ASSERT_NE(panel, nullptr);
    // Entry 1 is restart. The cap is off and the menu is disabled at once, so no other entry can
    // fire during the 1.2 s before the new level appears.
    tapNode(entry(panel, 1));
    EXPECT_FALSE(forcePriorityOn());
    EXPECT_FALSE(panel->getMenu()->isEnabled());
    advance(1.2);
    PlayLayer* fresh = GameManager::sharedState()->getPlayLayer();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, layer);
    EXPECT_EQ(fresh->getLevelDefinition()->getLevelID(), 1002);
    EXPECT_EQ(childOfKind<PauseLayer>(director->getRunningScene()), nullptr);
    EXPECT_FALSE(forcePriorityOn());
    PanelBehind* later = PanelBehind::create();
    director->getRunningScene()->addChild(later);
    EXPECT_EQ(priorityOf(later), 0);
}

TEST_F(PauseLayerTest, MainMenuAndBackKeyLeaveForTheModesLevelSelectAtTheLevelsArea) {
    // Each way out runs on its own fresh level, with the log cleared before each run.
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "Main Menu");
        log.lines.clear();
        PlayLayer* layer = play(3002, 3);
        ASSERT_NE(layer, nullptr);
        PauseLayer* panel = pausedPanel(layer);
        ASSERT_NE(panel, nullptr);
        if (backKey)
            director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
        else
            tapNode(entry(panel, 0));
        EXPECT_FALSE(forcePriorityOn());
        advance(1.2);
        LevelSelectLayer* select = childOfKind<LevelSelectLayer>(director->getRunningScene());
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getMode(), 3);
        // Level 3002 belongs to area 3, whose page has index 2 because pages count from 0.
        EXPECT_EQ(select->getScrollLayer()->getCurrentPage(), 2) << "the page of area 3";
        EXPECT_EQ(childOfKind<PauseLayer>(director->getRunningScene()), nullptr);
        EXPECT_EQ(GameManager::sharedState()->getPlayLayer(), nullptr);
        EXPECT_FALSE(forcePriorityOn());
    }
}

TEST_F(PauseLayerTest, HelpShowsTheTutorialPagesAndThePanelStays) {
    PlayLayer* layer = play(1001, 1);
    ASSERT_NE(layer, nullptr);
    PauseLayer* panel = pausedPanel(layer);
    ASSERT_NE(panel, nullptr);
    tapNode(entry(panel, 2));
    advance(0.2);
    TutorialPopup* page = childOfKind<TutorialPopup>(layer->getParent());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getFileName(), "tutorial_VX_01.png");
    // The tutorial page opens beside the panel, which stays in place and keeps the level paused.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(gamePaused());
    EXPECT_EQ(panel->getParent(), layer->getParent());
}
