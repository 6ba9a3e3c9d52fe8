// The modal popup on a real view: its layout on phone and pad, that it takes every touch, which
// button it reports, the back key, cancelled touches, and the toolbox's no-internet alert.
#include "MVAlertLayer.h"
#include "Toolbox.h"
#include "WidgetTestFixture.h"

#include "ButtonSprite.h"
#include "CCArray.h"
#include "CCKeypadDispatcher.h"
#include "CCLabelBMFont.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "GameSoundManager.h"
#include "PlatformBridge.h"
#include "TextArea.h"
#include "audio/SimpleAudioEngine.h"

#include <cstdlib>
#include <vector>

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

// Records each callback: whether button 2 was pressed, and whether the alert still had a parent at
// that moment.
struct Answers : MVAlertLayerProtocol {
    void MVAlert(MVAlertLayer* layer, bool btn2) override {
        buttons.push_back(btn2);
        stillShown.push_back(layer->getParent() != nullptr);
    }
    std::vector<bool> buttons;
    std::vector<bool> stillShown;
};

// A plain layer behind the popup that counts the touches reaching it.
class Behind : public CCLayer {
public:
    // Claims every touch that reaches it and counts it; it registers at priority 0 and swallows,
    // so any touch it counts got past the alert.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++touches;
        return true;
    }
    void registerWithTouchDispatcher() override {
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    int touches = 0;
};

// Returns the first direct child of type T, or null when there is none or the node has no children
// array; grandchildren are not searched.
template <class T>
T* childOfKind(CCNode* parent) {
    CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
    return nullptr;
}

// Counts only direct children of type T.
template <class T>
int countOfKind(CCNode* parent) {
    int count = 0;
    CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        count += dynamic_cast<T*>(children->objectAtIndex(i)) != nullptr;
    return count;
}

class AlertLayerTest : public WidgetTestFixture {
protected:
    // The null audio driver is chosen before the base fixture starts, and only when no driver is
    // set already.
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        WidgetTestFixture::SetUp();
    }
    // Clears the network-check override so later tests use the default. The sound manager is
    // purged before the audio engine ends, and both happen before the base teardown.
    void TearDown() override {
        setNetworkCheck(nullptr);
        GameSoundManager::purgeSharedManager();
        audio::SimpleAudioEngine::end();
        WidgetTestFixture::TearDown();
    }
    // Steps in 1/60 s frames. The 1e-9 margin keeps rounding in t from adding a frame, so 0.6 s
    // gives exactly 36 frames.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    // Menu children are in creation order: index 0 is the first button and index 1 the second.
    CCMenuItemSpriteExtra* button(MVAlertLayer* alert, unsigned int index) {
        return static_cast<CCMenuItemSpriteExtra*>(alert->getMenu()->getChildren()->objectAtIndex(index));
    }
    // World position of the node's own position point within its parent.
    CCPoint centreOf(CCNode* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // Builds a NO/YES alert and advances 0.6 s, by which time the pop-in scale has reached 1, so
    // taps land where the buttons rest.
    MVAlertLayer* shownAlert(Answers* answers, const char* button2 = "YES") {
        MVAlertLayer* alert = MVAlertLayer::create(answers, "Title", "Message", "NO", button2);
        EXPECT_NE(alert, nullptr);
        alert->show();
        advance(0.6);
        return alert;
    }

    Answers answers;
};

TEST_F(AlertLayerTest, PanelTitleMessageAndButtonLayoutOnPhoneAndPad) {
    struct Case {
        const char* text;
        float lines;
    };
    for (bool pad : {false, true}) {
        // Switching to the pad layout happens before f() and win() are read, so k and w describe
        // the pad.
        if (pad) reattach(true);
        const float k = f();
        const CCSize w = win();
        // The second message holds backslash-n pairs rather than newline characters, and the layer
        // must still lay it out as three lines.
        for (const Case& c : {Case{"One line.", 1}, {"one\\ntwo\\nthree", 3}}) {
            SCOPED_TRACE(std::string(c.text) + (pad ? " pad" : " phone"));
            MVAlertLayer* alert = MVAlertLayer::create(nullptr, "Title", c.text, "OK", nullptr);
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->getOpacity(), 150);
            EXPECT_FLOAT_EQ(alert->getContentSize().width, w.width);
            EXPECT_EQ(alert->getZValue(), 0);
            // The panel is 120 * k tall plus 20 * k for each extra line, but never under 140 * k:
            // one line gives 140 * k and three give 160 * k.
            const float height = std::max(140 * k, (c.lines - 1) * 20 * k + 120 * k);
            const float panelY = (w.height - height) / 2;
            CCLayer* inner = alert->getInternalLayer();
            CCScale9Sprite* frame = childOfKind<CCScale9Sprite>(inner);
            ASSERT_NE(frame, nullptr);
            EXPECT_FLOAT_EQ(frame->getContentSize().width, 250 * k);
            EXPECT_FLOAT_EQ(frame->getContentSize().height, height);
            EXPECT_FLOAT_EQ(frame->getPosition().y, w.height / 2);
            CCLabelBMFont* title = childOfKind<CCLabelBMFont>(inner);
            ASSERT_NE(title, nullptr);
            // The title hangs from its top edge, 20 * k below the panel's top.
            EXPECT_FLOAT_EQ(title->getPosition().y, panelY + height - 20 * k);
            EXPECT_FLOAT_EQ(title->getScale(), 0.9f);
            EXPECT_FLOAT_EQ(title->getAnchorPoint().y, 1.0f);
            TextArea* message = childOfKind<TextArea>(inner);
            ASSERT_NE(message, nullptr);
            EXPECT_FLOAT_EQ(message->getPosition().y, panelY + height / 2 + 5) << "a 5-point lift on every device";
            EXPECT_FLOAT_EQ(alert->getMenu()->getPosition().x, w.width / 2);
            // The menu is centred across the window and sits 30 * k above the panel's bottom.
            EXPECT_FLOAT_EQ(alert->getMenu()->getPosition().y, panelY + 30 * k);
            ASSERT_EQ(alert->getMenu()->getChildrenCount(), 1u);
            EXPECT_FLOAT_EQ(button(alert, 0)->getPosition().x, 0) << "a single button stays centred";
            EXPECT_FLOAT_EQ(button(alert, 0)->getPosition().y, 0);
        }
    }
}

TEST_F(AlertLayerTest, TwoButtonsAreSpacedByTheSmallerOfHalfTheRoomLeftAnd15) {
    struct Case {
        float width;
    };
    for (const Case& c : {Case{250}, {150}, {1000}}) {
        MVAlertLayer* alert = MVAlertLayer::create(nullptr, "T", "M", "Cancel", "Yes", c.width);
        ASSERT_NE(alert, nullptr);
        ASSERT_EQ(alert->getMenu()->getChildrenCount(), 2u);
        CCMenuItemSpriteExtra* one = button(alert, 0);
        CCMenuItemSpriteExtra* two = button(alert, 1);
        const float sum = one->getContentSize().width + two->getContentSize().width;
        // The gap is half the width left after both buttons, capped at 15. If the buttons add up
        // to 140, a width of 150 gives 5, while a width of 1000 gives 15.
        const float expected = std::min((c.width - sum) / 2, 15.0f);
        const float gap = (two->getPosition().x - two->getContentSize().width / 2) -
                          (one->getPosition().x + one->getContentSize().width / 2);
        EXPECT_NEAR(gap, expected, 1e-3) << "width " << c.width;
        // Button width may be at most 106 points, which allows a 90-point label plus 16.
        EXPECT_LE(one->getContentSize().width, 90 + 16) << "labels wider than 90 shrink";
    }
}

TEST_F(AlertLayerTest, ShowPopsInAtZ105OverTheRunningSceneAndFadesTheBackdropIn) {
    MVAlertLayer* alert = MVAlertLayer::create(nullptr, "T", "M", "OK", nullptr);
    // Without a target scene or z value, show adds the alert to the running scene at z 105. It
    // starts at scale 0.1 with a clear backdrop, the backdrop reaches 150 within 0.2 s, and the
    // scale reaches 1 by 0.6 s.
    alert->show();
    EXPECT_EQ(alert->getParent(), scene);
    EXPECT_EQ(alert->getZOrder(), 105);
    EXPECT_EQ(alert->getZValue(), 105);
    EXPECT_FLOAT_EQ(alert->getInternalLayer()->getScale(), 0.1f);
    EXPECT_EQ(alert->getOpacity(), 0);
    advance(0.2);
    EXPECT_EQ(alert->getOpacity(), 150);
    advance(0.4);
    EXPECT_NEAR(alert->getInternalLayer()->getScale(), 1.0f, 1e-4);

    // A target node and z value set before show replace the running scene and 105.
    CCNode* target = CCNode::create();
    scene->addChild(target);
    MVAlertLayer* second = MVAlertLayer::create(nullptr, "T", "M", "OK", nullptr);
    second->setTargetScene(target);
    second->setZValue(7);
    second->show();
    EXPECT_EQ(second->getParent(), target);
    EXPECT_EQ(second->getZOrder(), 7);
}

TEST_F(AlertLayerTest, SwallowsEveryTouchAndReportsThePressedButtonBeforeLeaving) {
    // A counting layer and a menu with its own button sit under the alert, to prove that no touch
    // gets through to either of them.
    Behind* behind = new Behind();
    behind->init();
    behind->autorelease();
    behind->setTouchEnabled(true);
    scene->addChild(behind);
    Answers other;
    CCMenu* menuBehind = CCMenu::create();
    CCMenuItemSpriteExtra* hidden =
        CCMenuItemSpriteExtra::create(CCSprite::create("buttonBG2.png"), nullptr, nullptr, nullptr);
    menuBehind->addChild(hidden);
    scene->addChild(menuBehind);

    MVAlertLayer* alert = shownAlert(&answers);
    EXPECT_FALSE(answers.buttons.size());
    // The corner and the message area hit neither button, so nothing is reported and the alert
    // stays.
    tap(CCPoint(5, 5));
    tap(CCPoint(win().width / 2, win().height / 2));
    EXPECT_EQ(behind->touches, 0);
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_EQ(alert->getParent(), scene) << "a tap outside the buttons does nothing";
    EXPECT_TRUE(answers.buttons.empty());

    // The alert is retained so it can still be checked after pressing a button removes it; the
    // release balances that.
    alert->retain();
    tap(centreOf(button(alert, 1)));
    ASSERT_EQ(answers.buttons.size(), 1u);
    EXPECT_TRUE(answers.buttons[0]) << "button 2";
    EXPECT_TRUE(answers.stillShown[0]) << "told before it leaves";
    EXPECT_EQ(alert->getParent(), nullptr);
    alert->release();

    tap(CCPoint(5, 5));
    // Once the alert is gone, touches reach the layer behind it again.
    EXPECT_EQ(behind->touches, 1) << "touches reach the screen again";

    MVAlertLayer* again = shownAlert(&answers);
    tap(centreOf(button(again, 0)));
    ASSERT_EQ(answers.buttons.size(), 2u);
    EXPECT_FALSE(answers.buttons[1]);
}

TEST_F(AlertLayerTest, BackKeyActsAsButton1OrButton2) {
    // The back key reports button 2 when setBackKeyIsBtn2 is true and button 1 otherwise. A second
    // press after the alert has left reports nothing.
    for (bool asBtn2 : {false, true}) {
        Answers local;
        MVAlertLayer* alert = MVAlertLayer::create(&local, "T", "M", "NO", "YES");
        alert->setBackKeyIsBtn2(asBtn2);
        alert->show();
        frame();
        director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
        ASSERT_EQ(local.buttons.size(), 1u);
        EXPECT_EQ(local.buttons[0], asBtn2);
        frame();
        director->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
        EXPECT_EQ(local.buttons.size(), 1u) << "gone with its keypad";
    }
}

TEST_F(AlertLayerTest, ACancelledTouchReleasesTheButtonsForTheNextTouch) {
    MVAlertLayer* alert = shownAlert(&answers);
    const CCPoint yes = centreOf(button(alert, 1));
    // Touch 0 holds YES, and touch 1 on NO is ignored while it does. Cancelling touch 0 clears the
    // selection without a callback, and a later touch with id 2 is handled as usual.
    touch(CCTOUCHBEGAN, yes, 0);
    EXPECT_TRUE(button(alert, 1)->isSelected());
    touch(CCTOUCHBEGAN, centreOf(button(alert, 0)), 1);
    EXPECT_FALSE(button(alert, 0)->isSelected()) << "one touch at a time";
    touch(CCTOUCHENDED, centreOf(button(alert, 0)), 1);
    touch(CCTOUCHCANCELLED, yes, 0);
    EXPECT_FALSE(button(alert, 1)->isSelected());
    EXPECT_TRUE(answers.buttons.empty());

    tap(centreOf(button(alert, 0)), 2);
    ASSERT_EQ(answers.buttons.size(), 1u) << "a new touch with another id reaches the menu";
    EXPECT_FALSE(answers.buttons[0]);
}

TEST_F(AlertLayerTest, NetworkCheckShowsOneAlertPerCallOnlyWhenOffline) {
    // While online, the check returns true and adds nothing. While offline, each call returns
    // false and adds one "Error" alert with a single button, so two offline calls leave two
    // alerts.
    setNetworkCheck([] { return true; });
    EXPECT_TRUE(checkNetworkWithAlert());
    EXPECT_EQ(countOfKind<MVAlertLayer>(scene), 0);
    setNetworkCheck([] { return false; });
    EXPECT_FALSE(checkNetworkWithAlert());
    EXPECT_EQ(countOfKind<MVAlertLayer>(scene), 1);
    MVAlertLayer* alert = childOfKind<MVAlertLayer>(scene);
    EXPECT_STREQ(childOfKind<CCLabelBMFont>(alert->getInternalLayer())->getString(), "Error");
    EXPECT_EQ(alert->getMenu()->getChildrenCount(), 1u);
    EXPECT_FALSE(checkNetworkWithAlert());
    EXPECT_EQ(countOfKind<MVAlertLayer>(scene), 2);
}

}  // namespace
