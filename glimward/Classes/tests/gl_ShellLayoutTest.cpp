// The shell screens on the phone (480 x 320 points at scale 2) and on the pad (1024 x 768 at
// scale 1): every screen stands centred in the window as it does on the phone, its buttons on
// screen, its backdrop and map covering the window, and the end panel spanning the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CreateSaveScene.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "LevelScene.h"
#include "MVShopLayer.h"
#include "MenuScene.h"
#include "MenuSceneBackground.h"
#include "OptionsLayer.h"
#include "PauseLayer.h"
#include "Slider.h"
#include "ItemManager.h"
#include "RVScrollView.h"
#include "SaveSelectScene.h"
#include "SaveTestHome.h"
#include "ShellGLTest.h"
#include "TextField.h"
#include "base/NSAutoreleasePool.h"

namespace glimward::test {
namespace {

// A portrait device turned to landscape, as the game runs.
struct Screen {
    // `name` labels the test instance, and the portrait sizes and scale describe the device before
    // the shell turns it to landscape.
    const char* name;
    int portraitWidth, portraitHeight, scale;
};

// Lets gtest print a parameter by its name.
std::ostream& operator<<(std::ostream& out, const Screen& s) { return out << s.name; }

// A node's box in window points.
CGRect worldBox(CCNode* node) {
    // Converts the local corners (0, 0) and (width, height) into window points. `min` and `abs`
    // keep the box valid when the turned scene swaps or flips the corners. For example, a = (10,
    // 30) and b = (5, 50) give a box at (5, 30) of size 5 × 20.
    const CGPoint a = node->convertToWorldSpace(CGPoint{0, 0});
    const CGPoint b = node->convertToWorldSpace(CGPoint{node->contentSize().width, node->contentSize().height});
    return CGRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

CGPoint worldCentre(CCNode* node) {
    const CGRect box = worldBox(node);
    return CGPoint{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

class ShellLayoutTest : public ShellGLTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        // The window is the turned one: the phone's 320 × 480 portrait becomes a 480 × 320 window,
        // and the end-panel test checks that the width equals the portrait height.
        const Screen& s = GetParam();
        ASSERT_TRUE(startTurnedShell(GLIMWARD_BUNDLE_DIR, true, s.portraitWidth, s.portraitHeight, s.scale));
        win_ = director_->winSize();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist");
    }
    void expectOnScreen(CCNode* node, const std::string& what) {
        // An ASSERT inside this void helper ends only the helper, so the calling test carries on.
        ASSERT_TRUE(node) << what;
        const CGRect box = worldBox(node);
        EXPECT_GE(box.origin.x, 0) << what;
        EXPECT_GE(box.origin.y, 0) << what;
        EXPECT_LE(box.origin.x + box.size.width, win_.width) << what;
        EXPECT_LE(box.origin.y + box.size.height, win_.height) << what;
    }
    // Every one-button menu of the layer is a corner button: 5 points in from the top and one side.
    void expectCornerButtons(CCNode* layer, int expected) {
        int corners = 0;
        for (NSObject* child : *layer->children()) {
            auto* menu = dynamic_cast<CCMenu*>(child);
            // Only menus with exactly one child count as corner buttons. Each one's top must be 5
            // points below the window's top (315 on the phone) and 5 points in from either the
            // left or the right edge.
            if (!menu || !menu->children() || menu->children()->count() != 1) continue;
            auto* button = static_cast<CCNode*>(menu->children()->objectAtIndex(0));
            const CGRect box = worldBox(button);
            EXPECT_NEAR(box.origin.y + box.size.height, win_.height - 5, 0.5f);
            const bool left = std::abs(box.origin.x - 5) < 0.5f;
            const bool right = std::abs(box.origin.x + box.size.width - (win_.width - 5)) < 0.5f;
            EXPECT_TRUE(left || right) << "a corner button at x " << box.origin.x;
            ++corners;
        }
        EXPECT_EQ(corners, expected);
    }

    CGSize win_{0, 0};
    SaveTestHome home_;
};

TEST_P(ShellLayoutTest, TheTitleIsCentredOnItsBackdrop) {
    MenuScene* title = MenuScene::node();
    ASSERT_TRUE(title);
    CCMenu* play = nullptr;
    // The last CCMenu among the title's children is taken as the play menu.
    for (NSObject* child : *title->children())
        if (auto* menu = dynamic_cast<CCMenu*>(child)) play = menu;
    ASSERT_TRUE(play && play->children());
    auto* button = static_cast<CCNode*>(play->children()->objectAtIndex(0));
    // The play button is centred across the window and 75 points below its middle: y 85 on the
    // phone and 309 on the pad.
    EXPECT_NEAR(worldCentre(button).x, win_.width / 2, 0.5f);
    EXPECT_NEAR(worldCentre(button).y, win_.height / 2 - 75, 0.5f);
    expectOnScreen(button, "play");
    // The scenery of the phone screen covers the window, its middle at the window's middle.
    MenuSceneBackground* backdrop = title->menuBackground();
    ASSERT_TRUE(backdrop);
    const CGPoint low = backdrop->convertToWorldSpace(CGPoint{0, 0});
    // The backdrop's 480 × 320 local extent must cover the whole window and share its middle,
    // which on the pad means it is scaled up to at least 1024/480.
    const CGPoint high = backdrop->convertToWorldSpace(CGPoint{480, 320});
    EXPECT_LE(low.x, 0.5f);
    EXPECT_LE(low.y, 0.5f);
    EXPECT_GE(high.x, win_.width - 0.5f);
    EXPECT_GE(high.y, win_.height - 0.5f);
    EXPECT_NEAR((low.x + high.x) / 2, win_.width / 2, 0.5f);
    EXPECT_NEAR((low.y + high.y) / 2, win_.height / 2, 0.5f);
}

TEST_P(ShellLayoutTest, TheSlotsAreCentredWithTheirButtonsInTheCorners) {
    SaveSelectScene* slots = SaveSelectScene::node();
    ASSERT_TRUE(slots);
    for (int slot = 1; slot <= 3; ++slot) {
        // Slots 1 to 3 are the menu children tagged with those numbers, and each is centred across
        // the window.
        CCNode* button = slots->normalMenu()->getChildByTag(slot);
        expectOnScreen(button, "slot " + std::to_string(slot));
        EXPECT_NEAR(worldCentre(button).x, win_.width / 2, 0.5f) << slot;
    }
    // The middle slot sits 20 points below the window's middle, as on the phone.
    EXPECT_NEAR(slots->savePos(2).y, win_.height / 2 - 20, 0.5f);
    expectCornerButtons(slots, 3);
}

// A saved slot's heart pieces stand above its name's letters, inside the slot's button, whether the
// name is short or cut down to fit and whether the slot holds three hearts or ten.
TEST_P(ShellLayoutTest, ASavedSlotsHeartsStandClearOfItsName) {
    struct Case { int health; const char* name; };
    // Health 12 gives 3 hearts and 40 gives 10 (health / 4). The long name checks that a name cut
    // down to fit still keeps clear of the hearts.
    for (const Case& c : {Case{12, "Ab1"}, {40, "Bbbbbbbbbb"}, {40, "Jbj"}}) {
        SCOPED_TRACE(c.name);
        platform::PlistValue summary = platform::PlistValue::dict();
        summary.set("health", platform::PlistValue::integer(c.health));
        summary.set("saveName", platform::PlistValue::string(c.name));
        platform::PlistValue saves = platform::PlistValue::dict();
        saves.set("save_001", summary);
        // A save list with a single summary, "save_001", is installed before the scene is built so
        // that slot 1 shows it.
        GameManager::sharedState()->setSavesContainer(saves);
        SaveSelectScene* slots = SaveSelectScene::node();
        ASSERT_TRUE(slots);
        CCSpriteFrame* piece = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("heartPiece_interface.png");
        ASSERT_TRUE(piece);
        std::vector<CGRect> hearts, letters;
        for (NSObject* child : *slots->infoContainer()->children()) {
            if (auto* label = dynamic_cast<CCLabelBMFont*>(child)) {
                // Only glyphs with a nonzero width count as letters.
                for (NSObject* glyph : *label->children())
                    if (static_cast<CCNode*>(glyph)->contentSize().width > 0)
                        letters.push_back(worldBox(static_cast<CCNode*>(glyph)));
            } else if (auto* sprite = dynamic_cast<CCSprite*>(child); sprite && sprite->isFrameDisplayed(piece)) {
                hearts.push_back(worldBox(sprite));
            }
        }
        EXPECT_EQ(int(hearts.size()), c.health / 4);
        ASSERT_FALSE(letters.empty());
        const CGRect button = worldBox(slots->normalMenu()->getChildByTag(1));
        for (const CGRect& heart : hearts) {
            for (const CGRect& letter : letters) EXPECT_FALSE(CGRectIntersectsRect(heart, letter));
            // Each heart must also stay at or below the top of slot 1's button.
            EXPECT_LE(heart.origin.y + heart.size.height, button.origin.y + button.size.height);
        }
    }
}

TEST_P(ShellLayoutTest, TheNameScreenIsCentred) {
    CCScene* scene = CreateSaveScene::sceneWithNewSaveNumber(1);
    ASSERT_TRUE(scene);
    CreateSaveScene* screen = nullptr;
    // Keeps the first CreateSaveScene found among the scene's children.
    for (NSObject* child : *scene->children()) screen = screen ? screen : dynamic_cast<CreateSaveScene*>(child);
    ASSERT_TRUE(screen);
    TextField* field = screen->contentView();
    expectOnScreen(field, "field");
    // The text field's centre is 10 points right of and 80 points above the window's middle.
    EXPECT_NEAR(worldCentre(field).x, win_.width / 2 + 10, 0.5f);
    EXPECT_NEAR(worldCentre(field).y, win_.height / 2 + 80, 0.5f);
    CCLabelBMFont* caption = nullptr;
    for (NSObject* child : *screen->children()) caption = caption ? caption : dynamic_cast<CCLabelBMFont*>(child);
    expectOnScreen(caption, "caption");
    EXPECT_NEAR(worldCentre(caption).x, win_.width / 2, 1.0f);
    expectCornerButtons(screen, 1);
}

TEST_P(ShellLayoutTest, TheMapCoversTheWindowWithItsLevelsOnScreen) {
    LevelScene* map = LevelScene::node();
    ASSERT_TRUE(map);
    RVScrollView* view = map->scrollView();
    // The view's size is given turned, as the scroll view takes it: height first.
    EXPECT_FLOAT_EQ(view->viewSize().width, win_.height);
    EXPECT_FLOAT_EQ(view->viewSize().height, win_.width);
    const CGRect picture = worldBox(view->container());
    EXPECT_LE(picture.origin.x, 0);
    EXPECT_LE(picture.origin.y, 0);
    // The content width is added to the y origin because the view's sizes are turned. It must
    // reach the window's top, leaving the band above the map.
    EXPECT_GE(picture.origin.y + view->contentSize().width, win_.height) << "a band above the map";
    // The map scrolls no further than its edges.
    const CGPoint lowest = view->minContainerOffset();
    // A minimum container offset of at most zero on both axes keeps scrolling within the map's
    // edges.
    EXPECT_LE(lowest.x, 0);
    EXPECT_LE(lowest.y, 0);
    expectOnScreen(map->menu()->getChildByTag(1), "level 1");
    expectCornerButtons(map, 1);
}

TEST_P(ShellLayoutTest, TheEndPanelSpansTheWindow) {
    GameManager* game = GameManager::sharedState();
    // A fresh save in slot 1, on level 1, gives the end panel a level to report.
    game->createNewSaveInSlot(1, "Ansa");
    game->clearLevelSpecificValues();
    game->setCurrentLevel(1);
    EndLevelLayer* panel = EndLevelLayer::initEndLevelLayer();
    ASSERT_TRUE(panel);
    CCSpriteFrame* next = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("Next_Btn.png");
    ASSERT_TRUE(next);
    // The background is the window less 50 points across (430 on the phone, 974 on the pad). Its
    // height also leaves room for the Next button plus 10 points.
    EXPECT_NEAR(panel->bgWidth(), win_.width - 50, 0.01f);
    EXPECT_NEAR(panel->bgHeight(), win_.height - 50 - (next->rect().size.height + 10), 0.01f);
    const CGRect frame = worldBox(panel->mainArea());
    // The main area starts 25 points from the left, and its top is 40 points below the window's
    // top.
    EXPECT_NEAR(frame.origin.x, 25, 0.01f);
    EXPECT_NEAR(frame.origin.y + frame.size.height, win_.height - 40, 0.01f);
    EXPECT_NEAR(frame.size.width, win_.width - 50, 0.01f);
    for (NSObject* child : *panel->menu()->children()) expectOnScreen(static_cast<CCNode*>(child), "end button");
    EXPECT_NEAR(win_.width, GetParam().portraitHeight, 0.01f) << "the window is turned";
}

TEST_P(ShellLayoutTest, ThePauseMenuAndItsOptionsAreCentred) {
    // The item manager is set up before the pause layer is built.
    GameManager::sharedState()->itemManager()->setup();
    PauseLayer* pause = PauseLayer::node();
    ASSERT_TRUE(pause);
    // The tab strip sits on the panel's top edge, 130 points above the window's middle as on the phone.
    for (int tab : {PauseLayer::kTabItems, PauseLayer::kTabCharacter, PauseLayer::kTabQuests}) {
        expectOnScreen(pause->tab(tab), "tab " + std::to_string(tab));
        // Each tab's bottom sits at the middle + 130 − 9: 281 on the phone, 505 on the pad.
        EXPECT_NEAR(worldBox(pause->tab(tab)).origin.y, win_.height / 2 + 130 - 9, 0.5f) << tab;
    }
    EXPECT_NEAR(worldCentre(pause->tab(PauseLayer::kTabCharacter)).x, win_.width / 2, 0.5f);
    OptionsLayer* options = OptionsLayer::node();
    ASSERT_TRUE(options);
    for (CCNode* slider : {static_cast<CCNode*>(options->bgSlider()), static_cast<CCNode*>(options->effectSlider())}) {
        ASSERT_TRUE(slider);
        // Both sliders stand at the window's horizontal middle.
        EXPECT_NEAR(slider->position().x, win_.width / 2, 0.5f) << "the panel fills the window";
    }
    expectOnScreen(options->bgLabel(), "music caption");
    expectOnScreen(options->effectLabel(), "effects caption");
}

// The volume panel's close button, in the window's top-left corner, stands clear of the pause
// menu's tabs under it.
TEST_P(ShellLayoutTest, TheOptionsCloseButtonLeavesThePauseTabsFree) {
    GameManager::sharedState()->itemManager()->setup();
    PauseLayer* pause = PauseLayer::node();
    OptionsLayer* options = OptionsLayer::node();
    ASSERT_TRUE(pause && options && options->menu() && options->menu()->children());
    // Adding the options panel under the pause layer at z 4 puts both menus' boxes into the same
    // window space for the overlap check.
    pause->addChild(options, 4);
    auto* close = static_cast<CCNode*>(options->menu()->children()->objectAtIndex(0));
    for (int tab : {PauseLayer::kTabItems, PauseLayer::kTabCharacter, PauseLayer::kTabQuests}) {
        ASSERT_TRUE(pause->tab(tab));
        EXPECT_FALSE(CGRectIntersectsRect(worldBox(close), worldBox(pause->tab(tab)))) << "tab " << tab;
    }
}

TEST_P(ShellLayoutTest, TheShopsWaresStandInItsCentredPanel) {
    struct Case { int slot; float dx, dy; };
    // Wares sit in columns 135 points apart, on rows 43 above and 38 below the middle. For
    // example, slot 0 on the phone is at (240 − 135, 160 + 43) = (105, 203). Slot 4 is not
    // checked.
    for (const Case& c : {Case{0, -135, 43}, {1, 0, 43}, {2, 135, 43}, {3, -135, -38}, {5, 135, -38}}) {
        const CGPoint at = MVShopLayer::itemPositionForNumber(c.slot);
        EXPECT_FLOAT_EQ(at.x, win_.width / 2 + c.dx) << c.slot;
        EXPECT_FLOAT_EQ(at.y, win_.height / 2 + c.dy) << c.slot;
    }
}

// Runs every test once on the phone (320 × 480 at scale 2) and once on the pad (768 × 1024 at
// scale 1), naming each instance by its screen.
INSTANTIATE_TEST_SUITE_P(Sizes, ShellLayoutTest,
                         ::testing::Values(Screen{"phone", 320, 480, 2}, Screen{"pad", 768, 1024, 1}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimward::test
