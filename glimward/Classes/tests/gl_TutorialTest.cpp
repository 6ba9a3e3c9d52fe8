/*
 * Tests the tutorial panel and picture popups in a dialog test world. `trigger` builds a
 * TriggerTutorial from a dictionary holding only its message; `showTutorial` lays a TutorialLayer
 * over the scene and pauses the app until the close item is activated or the back key is pressed.
 * `showTutorialPopup` adds a TutorialPopup for a picture and calls its callback once on close. The
 * tests cover pausing and resuming, the panel's layout and pixels, how long the texture cache
 * keeps a popup's picture, popups opened by events, and GameManager's one-time item tutorial.
 */
#include <gtest/gtest.h>

#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "DialogWorldTest.h"
#include "TETutorialPopup.h"
#include "TextArea.h"
#include "TriggerTutorial.h"
#include "TutorialLayer.h"
#include "TutorialPopup.h"
#include "platform/Image.h"
#include "platform/Window.h"

namespace glimward::test {
namespace {

class TutorialTest : public DialogWorldTest {
protected:
    TriggerTutorial* trigger(const std::string& message) {
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("tutorialMessage", platform::PlistValue::string(message));
        return TriggerTutorial::createTriggerTutorial(entry);
    }
    // Activates the menu's first item, which is the close button here.
    static void press(CCMenu* menu) { static_cast<CCMenuItem*>(menu->children()->objectAtIndex(0))->activate(); }
    // Looks the texture up in the shared cache by its file name.
    static bool cached(const char* file) { return CCTextureCache::sharedTextureCache()->textureForKey(file) != nullptr; }
};

TEST_F(TutorialTest, ThePanelPausesTheLevelShowsItsMessageCentredAndCloseResumes) {
    TriggerTutorial* t = trigger("Press the action button to talk to people you meet on your way through the woods.");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type(), kBlockTutorial);
    layer_->showTutorial(t);
    TutorialLayer* panel = childOfKind<TutorialLayer>(scene_);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->zOrder(), 1000);
    EXPECT_TRUE(AppDelegate::get()->paused());
    // The message is held to at most 200 points wide, so a long one wraps to more than one
    // 20-point line.
    EXPECT_LE(panel->text()->contentSize().width, 200);
    EXPECT_GT(panel->text()->textHeight(), 20) << "a long message wraps";
    EXPECT_TRUE(CGPointEqualToPoint(panel->text()->position(), CGPointMake(240, 160)));
    EXPECT_FLOAT_EQ(panel->bgWidth(), 430);
    EXPECT_FLOAT_EQ(panel->bgHeight(), 260);
    // The background is 430 by 260 and spans x 25 to 455 and y 20 to 280, so the menu sits on its
    // top-left corner.
    EXPECT_TRUE(CGPointEqualToPoint(panel->menu()->position(), CGPointMake(25, 280)));

    press(panel->menu());
    EXPECT_EQ(childOfKind<TutorialLayer>(scene_), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());
}

TEST_F(TutorialTest, ThePanelIsOneFlatGreyToItsEdges) {
    layer_->showTutorial(trigger("Jump!"));
    ASSERT_NE(childOfKind<TutorialLayer>(scene_), nullptr);
    director_->drawScene();
    platform::Image image;
    // These are the framebuffer's actual pixels after a full scene draw.
    ASSERT_TRUE(gl_->window().readPixels(image));
    // The panel spans x 25 to 455 and y 20 to 280: two points inside its corners (the close button
    // sits on the top left one) and at its middle edges it is the panel's grey, not a blur into the
    // dark backdrop.
    for (const CGPoint at : {CGPointMake(70, 278), CGPointMake(453, 278), CGPointMake(27, 22), CGPointMake(453, 22),
                             CGPointMake(240, 278), CGPointMake(240, 22), CGPointMake(27, 160), CGPointMake(453, 160)}) {
        // Image rows run from the top, so the bottom-left y is flipped.
        const std::uint8_t* px = image.pixel(int(at.x), image.height - 1 - int(at.y));
        // Each colour channel must be the panel's grey of 75, within 4.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], 75, 4) << at.x << ", " << at.y << " channel " << c;
    }
}

TEST_F(TutorialTest, TheBackKeyClosesThePanelAndThePopup) {
    layer_->showTutorial(trigger("Jump!"));
    ASSERT_NE(childOfKind<TutorialLayer>(scene_), nullptr);
    // The back key both removes the panel and resumes the app.
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(childOfKind<TutorialLayer>(scene_), nullptr);
    EXPECT_FALSE(AppDelegate::get()->paused());

    int calls = 0;
    // Closing by the back key still calls the popup's callback, and only once.
    ASSERT_NE(layer_->showTutorialPopup("tutorial_item.png", [&calls] { ++calls; }), nullptr);
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(childOfKind<TutorialPopup>(scene_), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(TutorialTest, APopupCallsItsOpenerOnceWhenClosedAndTakesItsTextureWithIt) {
    int calls = 0;
    TutorialPopup* popup = layer_->showTutorialPopup("tutorial_item.png", [&calls] { ++calls; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parent(), scene_);
    EXPECT_EQ(popup->zOrder(), 105);
    // The picture is loaded as full 8-bit RGBA.
    EXPECT_EQ(popup->picture()->texture()->pixelFormat(), kPixelFormatRGBA8888);
    EXPECT_TRUE(cached("tutorial_item.png"));
    run(0.6f);
    popup->closeTutorial();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(childOfKind<TutorialPopup>(scene_), nullptr);
    // Only after the pool drains is the picture's texture gone from the cache.
    pool_.drain();
    EXPECT_FALSE(cached("tutorial_item.png"));
}

TEST_F(TutorialTest, APopupPausesTheLevelUntilClosedAndLeavesALessonPictureToItsLevel) {
    // The level loads its picture first, so the popup reuses that same texture, and it stays
    // cached after the popup closes.
    layer_->loadLessonPicture("tutorial_item.png");
    CCTexture2D* lesson = CCTextureCache::sharedTextureCache()->textureForKey("tutorial_item.png");
    ASSERT_NE(lesson, nullptr);
    bool resumedBeforeTheCall = false;
    TutorialPopup* popup = layer_->showTutorialPopup(
        "tutorial_item.png", [&resumedBeforeTheCall] { resumedBeforeTheCall = !AppDelegate::get()->paused(); });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->picture()->texture(), lesson) << "the level's picture, not a second decode";
    EXPECT_TRUE(AppDelegate::get()->paused());
    // While the popup is open, the level layer stops running as well as the app pausing.
    EXPECT_FALSE(layer_->isRunning());
    popup->closeTutorial();
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_TRUE(layer_->isRunning());
    // The callback already saw the app resumed, so resuming comes before the call.
    EXPECT_TRUE(resumedBeforeTheCall);
    pool_.drain();
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("tutorial_item.png"), lesson) << "kept for the level";
}

TEST_F(TutorialTest, APopupOpenedByAnEventCallsTheEventsGroupWhenClosed) {
    platform::PlistValue entry = platform::PlistValue::dict();
    entry.set("tutorialImage", platform::PlistValue::string("tutorial_item.png"));
    entry.set("spawnGroupID", platform::PlistValue::string("after"));
    TETutorialPopup* event = TETutorialPopup::createTutorialPopup(entry);
    ASSERT_NE(event, nullptr);
    // Sets up the fixture's "after" group, whose activation is written to `log_`.
    member("after", "after");
    event->runEvent();
    TutorialPopup* popup = childOfKind<TutorialPopup>(scene_);
    ASSERT_NE(popup, nullptr);
    // Nothing is logged while the popup is open; the group is called only on close.
    EXPECT_TRUE(log_.empty());
    popup->closeTutorial();
    EXPECT_EQ(log_, CallLog{"after.activate:0"});
}

TEST_F(TutorialTest, APopupWithoutCallbackJustClosesAndAMissingPictureGivesNone) {
    TutorialPopup* popup = layer_->showTutorialPopup("tutorial_item.png", nullptr);
    ASSERT_NE(popup, nullptr);
    popup->closeTutorial();
    EXPECT_EQ(childOfKind<TutorialPopup>(scene_), nullptr);
    // A picture that cannot be found gives no popup at all.
    EXPECT_EQ(layer_->showTutorialPopup("no_such_picture.png", [] {}), nullptr);
}

TEST_F(TutorialTest, TheItemTutorialShowsOnceWhenDue) {
    GameManager* game = GameManager::sharedState();
    // The item tutorial is not due at first, so this call shows nothing.
    game->showItemTut();
    EXPECT_EQ(childOfKind<TutorialPopup>(scene_), nullptr) << "not due";
    game->setShowItemTutorial(true);
    game->showItemTut();
    TutorialPopup* popup = childOfKind<TutorialPopup>(scene_);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->file(), "tutorial_item.png");
    popup->closeTutorial();
    // After one showing it is no longer due, so a second call adds nothing.
    game->showItemTut();
    EXPECT_EQ(childOfKind<TutorialPopup>(scene_), nullptr);
}

}  // namespace
}  // namespace glimward::test
