/*
 * Tests the options panel on a menu-touch scene by sending it synthetic touches. Each test fixes
 * the music volume at 0.5, then adds a retained panel to the scene at z 4. Touch points come from
 * the panel's own nodes, so a change in the layout moves the touch with it. The checks cover how
 * the labels format the volume, how a slider's x maps to a value, two fingers held on two sliders,
 * which touches the panel swallows, and the two ways to close it: the exit button and the back
 * key.
 */
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "GameSoundManager.h"
#include "MenuTouchTest.h"
#include "OptionsLayer.h"
#include "Slider.h"

namespace glimward::test {
namespace {

// A menu-priority handler under the panel that counts what reaches it.
struct Below : NSObject, CCTargetedTouchDelegate {
    // The comma expression counts the touch and then returns true, which claims the touch. The
    // count can only stay at zero if the panel swallows the touch before this handler sees it.
    bool ccTouchBegan(UITouch*, UIEvent*) override { return ++touches, true; }
    int touches = 0;
};

class OptionsLayerTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        // The music slider and its label read this volume when the panel is built, so they start
        // at 0.5 and "50%".
        GameSoundManager::sharedManager()->setBGMusicVolume(0.5f);
        panel_ = OptionsLayer::node();
        ASSERT_NE(panel_, nullptr);
        // The panel removes itself from the scene when it closes. This retain keeps it alive so
        // parent() can still be checked afterwards, and TearDown's release balances it.
        panel_->retain();
        scene_->addChild(panel_, 4);
    }
    void TearDown() override {
        panel_->release();
        MenuTouchTest::TearDown();
    }
    static CGPoint thumbOf(Slider* slider) {
        // The thumb's position is in the slider's own space, so it is added to the slider's
        // position. The y is the slider's, because the thumb sits on the track line.
        return CGPointMake(slider->position().x + slider->thumb()->position().x, slider->position().y);
    }
    CGPoint exitButton() const {
        // Relies on the exit item being the menu's first child. Its position is added to the
        // menu's, as with the thumb.
        auto* item = static_cast<CCNode*>(panel_->menu()->children()->objectAtIndex(0));
        return CGPointMake(panel_->menu()->position().x + item->position().x,
                           panel_->menu()->position().y + item->position().y);
    }

    OptionsLayer* panel_ = nullptr;
};

TEST_F(OptionsLayerTest, LabelsShowTheVolumeInPercentTruncated) {
    // volumeText truncates rather than rounds: 0.999 gives 99%, not 100%.
    struct Case { float volume; const char* text; };
    for (const Case& c : {Case{0.5f, "BG Music Volume: 50%"}, {0.999f, "BG Music Volume: 99%"},
                          {0, "BG Music Volume: 0%"}, {1, "BG Music Volume: 100%"}})
        EXPECT_EQ(OptionsLayer::volumeText("BG Music Volume", c.volume), c.text);
    ASSERT_NE(panel_->bgLabel(), nullptr);
    EXPECT_EQ(panel_->bgLabel()->string(), "BG Music Volume: 50%");
    EXPECT_FLOAT_EQ(panel_->bgSlider()->value(), 0.5f);
    // Layout: the music slider is centred at (240, 160), its label 20 points above it, and the
    // effects slider 80 points higher.
    EXPECT_TRUE(CGPointEqualToPoint(panel_->bgSlider()->position(), CGPointMake(240, 160)));
    EXPECT_TRUE(CGPointEqualToPoint(panel_->bgLabel()->position(), CGPointMake(240, 180)));
    EXPECT_TRUE(CGPointEqualToPoint(panel_->effectSlider()->position(), CGPointMake(240, 240)));
}

TEST_F(OptionsLayerTest, DraggingTheMusicThumbSetsTheMusicVolumeAsTheFingerMoves) {
    send(kBegan, finger1, thumbOf(panel_->bgSlider()));
    // The track runs from x 140 (value 0) to x 340 (value 1), 200 points in all. The value is (x -
    // 140) / 200, so x 290 gives 0.75.
    send(kMoved, finger1, CGPointMake(240 + 50, 160));
    // The volume follows the finger during the move, not only when the touch ends.
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.75f);
    EXPECT_EQ(panel_->bgLabel()->string(), "BG Music Volume: 75%");
    send(kEnded, finger1, CGPointMake(240 + 50, 160));
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.75f);
}

TEST_F(OptionsLayerTest, OneFingerPerThumbMovesTheTwoSlidersApart) {
    const float effects = panel_->effectSlider()->value();
    send(kBegan, finger1, thumbOf(panel_->bgSlider()));
    // The second finger holds the effects slider at y 240 while the first still holds the music
    // thumb.
    send(kBegan, finger2, thumbOf(panel_->effectSlider()));
    send(kMoved, finger1, CGPointMake(140, 160));
    EXPECT_FLOAT_EQ(panel_->bgSlider()->value(), 0);
    EXPECT_FLOAT_EQ(panel_->effectSlider()->value(), effects);
    // On the same track mapping, x 240 gives 0.5. The music slider, held by the other finger,
    // keeps its 0.
    send(kMoved, finger2, CGPointMake(240, 240));
    EXPECT_FLOAT_EQ(panel_->effectSlider()->value(), 0.5f);
    EXPECT_FLOAT_EQ(panel_->bgSlider()->value(), 0);
    EXPECT_EQ(panel_->effectLabel()->string(), "Effects Volume: 50%");
    send(kEnded, finger1, CGPointMake(140, 160));
    send(kEnded, finger2, CGPointMake(240, 240));
}

TEST_F(OptionsLayerTest, TouchesOffTheControlsAreSwallowedAndThePauseButtonsUnreachable) {
    auto* below = new Below();
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(below, kCCMenuTouchPriority, true);
    // (400, 40) is off every control. The tap on the thumb that follows does not move the finger,
    // so the value stays at 0.5.
    tap(finger1, CGPointMake(400, 40));
    tap(finger1, thumbOf(panel_->bgSlider()));
    EXPECT_EQ(below->touches, 0);
    EXPECT_FLOAT_EQ(panel_->bgSlider()->value(), 0.5f);
    // Removed from the dispatcher before the release, so the dispatcher is left holding no pointer
    // to it.
    CCTouchDispatcher::sharedDispatcher()->removeDelegate(below);
    below->release();
}

TEST_F(OptionsLayerTest, EveryControlIsUsableAfterACancelAndTheExitButtonCloses) {
    send(kBegan, finger1, exitButton());
    send(kCancelled, finger1, exitButton());
    EXPECT_NE(panel_->parent(), nullptr) << "a cancelled press does not close";
    send(kBegan, finger2, thumbOf(panel_->bgSlider()));
    // A cancelled touch must let go of the thumb, or else the next finger could not take it.
    send(kCancelled, finger2, thumbOf(panel_->bgSlider()));
    send(kBegan, finger2, thumbOf(panel_->bgSlider()));
    send(kMoved, finger2, CGPointMake(340, 160));
    send(kEnded, finger2, CGPointMake(340, 160));
    EXPECT_FLOAT_EQ(panel_->bgSlider()->value(), 1) << "the slider follows a new finger";
    tap(finger1, exitButton());
    EXPECT_EQ(panel_->parent(), nullptr);
    // On closing, the panel also takes its handler out of the touch dispatcher.
    EXPECT_FALSE(CCTouchDispatcher::sharedDispatcher()->findHandler(panel_));
}

TEST_F(OptionsLayerTest, TheBackKeyClosesThePanel) {
    // The back key closes the panel directly; no touch is needed.
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(panel_->parent(), nullptr);
}

}  // namespace
}  // namespace glimward::test
