/*
 * Tests the pause menu over a play layer that SetUp builds step by step and registers with the
 * game manager. A recording block in the layer's reference container logs each reset into log_,
 * and the item manager's quick-slot hook counts writes in slotWrites_. pause() calls the layer's
 * pauseGame and then finds the PauseLayer among the scene's children; shownAlert finds an alert
 * the same way. The tests cover tab switching by touch, resume, the quit and restart alerts, the
 * HUD toggle and the order in which the back key closes things. TearDown clears the hook before
 * the layer and the fixture go.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "ItemSelectLayer.h"
#include "LevelScene.h"
#include "MVAlertLayer.h"
#include "MenuTouchTest.h"
#include "OptionsLayer.h"
#include "PauseLayer.h"
#include "PlayLayer.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// A running play layer on the scene, built step by step, with a level object that records its resets.
class PauseLayerTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        // Forces the unpaused state, so a pause left over from an earlier test cannot leak into
        // this one.
        AppDelegate::get()->setPaused(false);
        play_ = new PlayLayer();
        // The order is init, screen vars, player, UI, parallax, and only then the plist, which
        // here holds nothing but the level size.
        play_->init();
        play_->initVarsWithScreenSize(CGSizeMake(480, 320));
        play_->createPlayer();
        play_->createUI();
        play_->createParallax();
        platform::PlistValue level = platform::PlistValue::dict();
        // The size is given as a CGSize string, 1000 by 400.
        level.set("levelSize", platform::PlistValue::string("{1000, 400}"));
        ASSERT_TRUE(play_->readPlist(level));
        // pauseGame and the resume path reach the layer through the game manager, so it has to be
        // registered here.
        GameManager::sharedState()->setPlayLayer(play_);
        scene_->addChild(play_);
        // Records each call as "level.<name>", for example "level.fullReset", into log_.
        resets_ = RecordingBlock::make("level", &log_);
        play_->refereceContainer()->addObject(resets_);
        items_ = GameManager::sharedState()->itemManager();
        items_->setup();
        // The lambda captures this, so TearDown clears it before the fixture goes away.
        items_->hooks().updateQuickSlots = [this] { ++slotWrites_; };
    }
    void TearDown() override {
        // Cleared first, because the hook's lambda points into this fixture.
        items_->hooks().updateQuickSlots = nullptr;
        GameManager::sharedState()->setPlayLayer(nullptr);
        play_->removeFromParentAndCleanup(true);
        play_->release();
        AppDelegate::get()->setPaused(false);
        MenuTouchTest::TearDown();
    }
    PauseLayer* pause() {
        play_->pauseGame();
        return shownMenu();
    }
    PauseLayer* shownMenu() const {
        for (NSObject* child : *scene_->children())
            if (auto* menu = dynamic_cast<PauseLayer*>(child)) return menu;
        return nullptr;
    }
    MVAlertLayer* shownAlert() const {
        for (NSObject* child : *scene_->children())
            if (auto* alert = dynamic_cast<MVAlertLayer*>(child)) return alert;
        return nullptr;
    }
    static CGPoint centreOf(CCNode* node) {
        const CGRect box = node->boundingBox();
        return CGPointMake(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }
    void frames(float seconds) {
        // seconds * 60 is rounded to whole 1/60 s ticks: 0.4 s gives 24 ticks and 0.25 s gives 15.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) tick(1.0f / 60);
    }

    PlayLayer* play_ = nullptr;
    RecordingBlock* resets_ = nullptr;
    CallLog log_;
    ItemManager* items_ = nullptr;
    int slotWrites_ = 0;
};

TEST_F(PauseLayerTest, PausingOpensTheItemsTabAndATabTouchChangesItOnce) {
    PauseLayer* menu = pause();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), 100);
    EXPECT_TRUE(AppDelegate::get()->paused());
    EXPECT_EQ(menu->activePauseTab(), PauseLayer::kTabItems);
    EXPECT_TRUE(menu->itemSelectLayer()->visible());

    const CGPoint character = centreOf(menu->tab(PauseLayer::kTabCharacter));
    // The tab changes on touch-began, not on release.
    send(kBegan, finger1, character);
    EXPECT_EQ(menu->activePauseTab(), PauseLayer::kTabCharacter);
    EXPECT_FALSE(menu->itemSelectLayer()->visible());
    // The touch that changed the tab is held by its address until it ends.
    EXPECT_EQ(menu->touchHash(), &finger1);
    send(kEnded, finger1, character);
    EXPECT_EQ(menu->touchHash(), nullptr);
    // activateTab returns false when the tab asked for is already shown.
    EXPECT_FALSE(menu->activateTab(PauseLayer::kTabCharacter)) << "the shown tab does not change";
    tap(finger1, character);
    EXPECT_EQ(menu->touchHash(), nullptr) << "a touch on the shown tab is not held";

    // Two fingers landing together: only the first changes the tab.
    finger1.setLocation(CGPointMake(centreOf(menu->tab(1)).x, 320 - centreOf(menu->tab(1)).y));
    // y is written as 320 minus the GL y, because the dispatcher takes top-left touch coordinates.
    // Tab 1 is the items tab and tab 3 the quests tab.
    finger2.setLocation(CGPointMake(centreOf(menu->tab(3)).x, 320 - centreOf(menu->tab(3)).y));
    // Both fingers begin in one set. The first takes the tab and is held, so the second is
    // ignored.
    CCTouchDispatcher::sharedDispatcher()->touchesBegan(NSSet{&finger1, &finger2}, nullptr);
    EXPECT_EQ(menu->activePauseTab(), PauseLayer::kTabItems);
    // A cancel of the holding touch frees the tabs.
    CCTouchDispatcher::sharedDispatcher()->touchesCancelled(NSSet{&finger1, &finger2}, nullptr);
    EXPECT_EQ(menu->touchHash(), nullptr);
    // Once the cancel has freed the tabs, a single tap by the other finger moves to the quests
    // tab.
    tap(finger2, centreOf(menu->tab(3)));
    EXPECT_EQ(menu->activePauseTab(), PauseLayer::kTabQuests);
    EXPECT_TRUE(menu->tab(3)->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("interface_tab_quests_selected.png")));
}

TEST_F(PauseLayerTest, ResumeWritesTheSlotsRemovesTheMenuAndRunsTheLevel) {
    PauseLayer* menu = pause();
    ASSERT_NE(menu, nullptr);
    const int writes = slotWrites_;
    // A null sender is passed, as the resume button would pass itself.
    menu->onResume(nullptr);
    EXPECT_EQ(shownMenu(), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_GT(slotWrites_, writes) << "the quick slots reach the HUD";
}

TEST_F(PauseLayerTest, CancelChangesNothingAndQuitYesLeavesForTheLevelMap) {
    PauseLayer* menu = pause();
    ASSERT_NE(menu, nullptr);
    menu->showQuitConfirmation();
    MVAlertLayer* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), PauseLayer::kQuitAlertTag);
    // Button 1 is Cancel: the menu stays and the game stays paused.
    alert->onBtn1();
    EXPECT_EQ(shownMenu(), menu) << "Cancel";
    EXPECT_TRUE(AppDelegate::get()->paused());

    const int writes = slotWrites_;
    menu->showQuitConfirmation();
    // Button 2 confirms the quit.
    shownAlert()->onBtn2();
    EXPECT_EQ(shownMenu(), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_GT(slotWrites_, writes);
    // The scene replacement takes effect on a drawn frame.
    director_->drawScene();
    CCScene* now = director_->runningScene();
    ASSERT_NE(now, scene_);
    ASSERT_EQ(now->children()->count(), 1u);
    EXPECT_NE(dynamic_cast<LevelScene*>(now->children()->objectAtIndex(0)), nullptr) << "the level map";
}

TEST_F(PauseLayerTest, RestartResumesAndResetsTheLevelWhileTheScreenIsDark) {
    PauseLayer* menu = pause();
    ASSERT_NE(menu, nullptr);
    menu->showRestartConfirmation();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->tag(), PauseLayer::kRestartAlertTag);
    const int writes = slotWrites_;
    shownAlert()->onBtn2();
    EXPECT_EQ(shownMenu(), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_GT(slotWrites_, writes);
    // The overlay darkens the screen before the reset happens.
    ASSERT_TRUE(play_->overlayLayer()->visible());
    // After 24 ticks the level has not yet been reset.
    frames(0.4f);
    EXPECT_TRUE(std::find(log_.begin(), log_.end(), "level.fullReset") == log_.end());
    // After 15 more ticks, 39 in all, the reset has happened, while the overlay still covers the
    // screen.
    frames(0.25f);
    EXPECT_TRUE(std::find(log_.begin(), log_.end(), "level.fullReset") != log_.end()) << "reset in the dark";
}

TEST_F(PauseLayerTest, TheUIButtonHidesTheHUDUntilUsedAgain) {
    // hideUI toggles the HUD: hidden across a resume, then shown again by the next hideUI.
    pause()->hideUI();
    shownMenu()->onResume(nullptr);
    EXPECT_FALSE(play_->controlLayer()->visible());
    pause()->hideUI();
    EXPECT_TRUE(play_->controlLayer()->visible());
}

TEST_F(PauseLayerTest, TheBackKeyClosesAPanelOrAlertFirstThenResumes) {
    PauseLayer* menu = pause();
    ASSERT_NE(menu, nullptr);
    // Opens the volume panel on top of the menu.
    menu->onSound();
    // The first back press closes only the volume panel; the menu stays paused.
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(shownMenu(), menu) << "the volume panel closes first";
    menu->showQuitConfirmation();
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(shownMenu(), menu) << "then the alert";
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(shownMenu(), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());
}

}  // namespace
}  // namespace glimward::test
