/*
 * Tests the press animation of CCMenuItemSpriteExtra and the two-faced CCMenuItemToggler in a
 * running 480 x 320 scene, with time advanced in 1/60 s director ticks. Listener is both the
 * target of the item callback and the delegate. It records the sender's scale and, for a toggler,
 * its active state at each call, and it counts onSelected. tap sends a touch down and up through
 * the shared CCTouchDispatcher, so toggler taps take the same path as real input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "actions/CCActionEase.h"
#include "menus/CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCMenuItemToggler.h"
#include "nodes/CCScene.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

constexpr float kStep = 1.0f / 60;

// Records the item callbacks with the sender's scale and the toggler's state at the time.
struct Listener : NSObject, CCMenuItemSpriteExtraDelegate {
    void onItem(NSObject* sender) {
        auto* node = static_cast<CCNode*>(sender);
        scales.push_back(node->scale());
        // Plain items fail the dynamic_cast, so activeAtCall records only togglers.
        if (auto* toggler = dynamic_cast<CCMenuItemToggler*>(sender)) activeAtCall.push_back(toggler->isActive());
    }
    void onSelected() override { ++selections; }
    std::vector<float> scales;
    std::vector<bool> activeAtCall;
    int selections = 0;
};

// A node with only a content size is enough for the item's layout checks.
CCNode* image(float w, float h) {
    CCNode* node = CCNode::node();
    node->setContentSize(CGSize{w, h});
    return node;
}

// A 480 x 320 window with a running scene, so actions run and menus receive touches.
class PressItemTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director->reshapeProjection(CGSize{480, 320});
        scene = CCScene::node();
        // Retained here and released in TearDown, so the scene outlives every item added to it.
        scene->retain();
        scene->onEnter();
        // The fixture owns the listener and releases it in TearDown.
        listener = new Listener();
    }
    void TearDown() override {
        scene->onExit();
        scene->release();
        listener->release();
        DirectorTest::TearDown();
    }
    CCMenuItemSpriteExtra* button(CCNode* selectedImage = nullptr) {
        auto* item = CCMenuItemSpriteExtra::itemFromNormalSprite(image(60, 30), selectedImage, listener,
                                                                 &Listener::onItem);
        item->setDelegate(listener);
        scene->addChild(item);
        return item;
    }
    // The first frame of a new action counts no time: the action runs from the frame after.
    static void started() { tick(kStep); }
    static void run(float seconds) {
        // Rounds to whole ticks. For example, 0.3 s is 18 ticks, and adding 0.5 before truncating
        // keeps float error from dropping one.
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) tick(kStep);
    }
    // A touch down and up at a window point (GL coordinates).
    void tap(CGPoint p) {
        // The touch location has y measured from the top, so y becomes 320 - y. The window centre
        // (240, 160) maps to itself.
        touch.setLocation(CGPoint{p.x, 320 - p.y});
        const NSSet set{&touch};
        CCTouchDispatcher::sharedDispatcher()->touchesBegan(set, nullptr);
        CCTouchDispatcher::sharedDispatcher()->touchesEnded(set, nullptr);
    }

    CCScene* scene = nullptr;
    Listener* listener = nullptr;
    UITouch touch;
};

TEST_F(PressItemTest, PressAndReleaseBounceAroundTheRestingScale) {
    // Run at rest scales 1 and 0.5, so the press peak is checked as a multiple of the resting
    // scale, 1.26 times it.
    for (float resting : {1.0f, 0.5f}) {
        CCMenuItemSpriteExtra* item = button();
        item->setOriginalScale(resting);
        item->setScale(resting);
        // The normal image is expected to be centred in the 60 x 30 item, at (30, 15).
        EXPECT_EQ(item->normalImage()->anchorPoint().x, 0.5f);
        EXPECT_EQ(item->normalImage()->position().x, 30);
        EXPECT_EQ(item->normalImage()->position().y, 15);

        item->selected();
        started();
        run(0.3f);
        EXPECT_NEAR(item->scale(), resting * 1.26f, 1e-3) << resting;
        item->unselected();
        started();
        run(0.4f);
        EXPECT_NEAR(item->scale(), resting, 1e-3) << resting;
    }
    // onSelected is expected once per press, two over the two loop runs.
    EXPECT_EQ(listener->selections, 2);
}

TEST_F(PressItemTest, AnEarlyLiftReturnsOverTheReleaseTimeFromWhereThePressReached) {
    CCMenuItemSpriteExtra* item = button();
    item->selected();
    started();
    run(0.1f);
    const float reached = item->scale();
    // 0.1 s is a third of the 0.3 s press, so the scale is 1 plus 0.26 times the bounce curve at
    // 1/3.
    EXPECT_NEAR(reached, 1 + 0.26f * CCEaseBounce::bounceTime(1.0f / 3), 1e-3);
    item->unselected();
    started();
    run(0.2f);
    // After 0.2 s of the 0.4 s release, the scale is expected halfway along the bounce curve from
    // where the press stopped, not from the 1.26 peak.
    EXPECT_NEAR(item->scale(), reached + (1 - reached) * CCEaseBounce::bounceTime(0.5f), 1e-3);
    run(0.2f);
    EXPECT_NEAR(item->scale(), 1, 1e-3);
}

TEST_F(PressItemTest, ActivationSnapsToTheRestingScaleBeforeTheCallback) {
    CCMenuItemSpriteExtra* item = button();
    item->setOriginalScale(0.5f);
    item->selected();
    run(0.15f);
    ASSERT_GT(item->scale(), 0.5f);
    item->activate();
    // The callback sees the resting 0.5 although the press had grown the item, and no scale change
    // follows.
    EXPECT_EQ(listener->scales, std::vector<float>{0.5f});
    run(0.3f);
    EXPECT_EQ(item->scale(), 0.5f);
}

// With animation off, pressing swaps to the selected image and neither scales nor calls
// onSelected.
TEST_F(PressItemTest, WithoutAnimationOnlyTheSelectedImageShows) {
    CCNode* pressed = image(60, 30);
    CCMenuItemSpriteExtra* item = button(pressed);
    item->setShouldAnimate(false);
    item->selected();
    run(0.3f);
    EXPECT_TRUE(pressed->visible());
    EXPECT_FALSE(item->normalImage()->visible());
    EXPECT_EQ(item->scale(), 1);
    EXPECT_EQ(listener->selections, 0);
}

TEST_F(PressItemTest, ADisabledItemTellsItsDelegateButNeitherScalesNorFires) {
    CCMenuItemSpriteExtra* item = button();
    item->setIsEnabled(false);
    item->selected();
    run(0.3f);
    item->unselected();
    item->activate();
    EXPECT_EQ(item->scale(), 1);
    // Disabled, the item still calls onSelected on a press, but it stays at scale 1 and its
    // callback never runs.
    EXPECT_EQ(listener->selections, 1);
    EXPECT_TRUE(listener->scales.empty());
}

TEST_F(PressItemTest, ANewTogglerIsOffWithItsOffFacesSize) {
    auto* toggler = CCMenuItemToggler::itemFromNormalSprite(image(60, 30), image(80, 40), listener, &Listener::onItem);
    EXPECT_FALSE(toggler->isActive());
    EXPECT_TRUE(toggler->normalButton()->visible());
    EXPECT_FALSE(toggler->selectedButton()->visible());
    // A new toggler is off and takes the 60 x 30 size of its off face, centred at x = 30. Toggling
    // on gives the 80 x 40 size, with the on face centred at y = 20.
    EXPECT_EQ(toggler->contentSize().width, 60);
    EXPECT_EQ(toggler->contentSize().height, 30);
    EXPECT_EQ(toggler->normalButton()->position().x, 30);
    toggler->toggle(true);
    EXPECT_EQ(toggler->contentSize().width, 80);
    EXPECT_EQ(toggler->selectedButton()->position().y, 20);
    EXPECT_EQ(toggler->activeItem(), toggler->selectedButton());
}

TEST_F(PressItemTest, ATouchTurnsATogglerOnAndItStaysOn) {
    auto* toggler = CCMenuItemToggler::itemFromNormalSprite(image(60, 30), image(60, 30), listener, &Listener::onItem);
    toggler->setDelegate(listener);
    scene->addChild(CCMenu::menuWithItems(toggler, nullptr));
    tap(CGPoint{240, 160});
    EXPECT_TRUE(toggler->isActive());
    tap(CGPoint{240, 160});
    EXPECT_TRUE(toggler->isActive());
    // The callback is expected to see the state before a tap switches it, false on the first tap.
    // A second tap leaves the toggler on.
    EXPECT_EQ(listener->activeAtCall, (std::vector<bool>{false, true}));
    EXPECT_EQ(listener->selections, 2);
    EXPECT_FALSE(toggler->normalButton()->visible());
}

TEST_F(PressItemTest, ADisabledTogglerStopsBothFaces) {
    auto* toggler = CCMenuItemToggler::itemFromNormalSprite(image(60, 30), image(60, 30), listener, &Listener::onItem);
    scene->addChild(toggler);
    // Disabling the toggler is expected to disable both faces, so a press neither scales the off
    // face nor fires or switches it.
    toggler->setIsEnabled(false);
    EXPECT_FALSE(toggler->normalButton()->isEnabled());
    EXPECT_FALSE(toggler->selectedButton()->isEnabled());
    toggler->selected();
    run(0.3f);
    toggler->activate();
    EXPECT_EQ(toggler->normalButton()->scale(), 1);
    EXPECT_FALSE(toggler->isActive());
    EXPECT_TRUE(listener->scales.empty());
}

}  // namespace
}  // namespace glimward::test
