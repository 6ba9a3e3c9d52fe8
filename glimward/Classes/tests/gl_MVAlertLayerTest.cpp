/*
 * Tests the modal two-button alert in a 480 x 320 window with a running scene. They check the
 * panel's layout (frame, title, message and button row), its pop-in on show, and how touches, a
 * cancelled touch and the back key become one answer to the delegate. Each test builds an alert
 * with alert(), shows it with shown(), and feeds touches through the shared dispatcher with
 * send(). Delegate records every answer, along with whether the alert still had a parent at that
 * moment. Tests that close an alert retain it first, so it can still be inspected after it leaves
 * the scene.
 */
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "nodes/CCScene.h"
#include "CCSpriteScale9.h"
#include "DirectorGL.h"
#include "MVAlertLayer.h"
#include "TextArea.h"

namespace glimward::test {
namespace {

// Records each answer. Because it also notes whether the alert was still attached, tests can check
// that the answer comes before the alert is removed.
struct Delegate : MVAlertLayerProtocol {
    void MVAlert(MVAlertLayer* alert, bool clicked) override {
        clicks.push_back(clicked);
        stillInScene = alert->parent() != nullptr;
    }
    std::vector<bool> clicks;
    bool stillInScene = false;
};

// A handler under the alert that counts what reaches it.
struct Below : NSObject, CCTargetedTouchDelegate {
    // Claims every touch that reaches it, so any touch the alert lets through would raise the
    // count.
    bool ccTouchBegan(UITouch*, UIEvent*) override { return ++touches, true; }
    int touches = 0;
};

// Returns the first child, in child order, that casts to T, or nullptr if none does.
template <class T>
T* childOfKind(CCNode* parent) {
    for (NSObject* child : *parent->children())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

// A 480 x 320 window running a scene, with the real bundle.
class AlertLayerTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        scene = CCScene::node();
        director_->runWithScene(scene);
        // One drawn frame makes the scene the running one before any alert is attached.
        director_->drawScene();
        ASSERT_EQ(director_->runningScene(), scene);
    }
    void TearDown() override {
        // Drops the font cache that the alert's labels filled.
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    MVAlertLayer* alert(const char* second = "OK", const std::string& message = "Quit the level?",
                        MVAlertLayerProtocol* delegate = nullptr) {
        MVAlertLayer* made =
            MVAlertLayer::createLayerWithParent(delegate ? delegate : &delegate_, "Quit", message, "Cancel", second);
        EXPECT_TRUE(made);
        return made;
    }
    // Shows the alert and lets its pop-in finish.
    MVAlertLayer* shown(MVAlertLayer* made) {
        made->show();
        // 60 ticks of 1/60 s give one second, enough for the pop-in to finish.
        for (int i = 0; i < 60; ++i) tick(1.0f / 60);
        return made;
    }
    // The centre of a button in window points.
    static CGPoint buttonCentre(MVAlertLayer* made, uint32_t index) {
        // The menu's position plus the item's position gives the button's centre in scene points.
        auto* item = static_cast<CCNode*>(made->menu()->children()->objectAtIndex(index));
        return CGPoint{made->menu()->position().x + item->position().x, made->menu()->position().y + item->position().y};
    }
    static void send(int phase, UITouch& touch, CGPoint at) {
        // Touches take window coordinates with y counted downward, so 320 - y converts the scene
        // point.
        touch.moveTo(CGPoint{at.x, 320 - at.y});
        CCTouchDispatcher* d = CCTouchDispatcher::sharedDispatcher();
        // Phases 0 to 3 are began, moved, ended and cancelled. Any other phase sends nothing.
        const NSSet set{&touch};
        if (phase == 0) d->touchesBegan(set, nullptr);
        if (phase == 1) d->touchesMoved(set, nullptr);
        if (phase == 2) d->touchesEnded(set, nullptr);
        if (phase == 3) d->touchesCancelled(set, nullptr);
    }

    CCScene* scene = nullptr;
    Delegate delegate_;
    UITouch finger1, finger2;
};

TEST_F(AlertLayerTest, APanelOfOneLineHasItsTitleAndButtonsAtFixedDistances) {
    MVAlertLayer* made = alert();
    EXPECT_EQ(made->opacity(), 150);
    EXPECT_EQ(made->contentSize().width, 480);
    CCSpriteScale9* frame = childOfKind<CCSpriteScale9>(made->internalLayer());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->contentSize().width, 250);
    EXPECT_EQ(frame->contentSize().height, 140);
    EXPECT_EQ(frame->position().y, 160);
    // The frame is 140 high and centred at 160, so its top is 230 and its bottom 90. The title
    // then hangs from 210, and the buttons sit at 120.
    const float top = 160 + 70, bottom = 160 - 70;
    CCLabelBMFont* title = childOfKind<CCLabelBMFont>(made->internalLayer());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->anchorPoint().y, 1);
    EXPECT_EQ(title->position().y, top - 20);
    EXPECT_FLOAT_EQ(title->scale(), 0.9f);
    EXPECT_EQ(buttonCentre(made, 0).y, bottom + 30);
    EXPECT_EQ(buttonCentre(made, 1).y, bottom + 30);
}

TEST_F(AlertLayerTest, EachLineBeyondTheSecondAddsTwentyPoints) {
    struct Case { const char* message; float height; };
    // One or two lines keep the 140 height, and each further line adds 20, so four lines give 180.
    for (const Case& c : {Case{"one", 140}, {"one\ntwo", 140}, {"one\ntwo\nthree", 160}, {"1\n2\n3\n4", 180}}) {
        MVAlertLayer* made = alert("OK", c.message);
        EXPECT_EQ(childOfKind<CCSpriteScale9>(made->internalLayer())->contentSize().height, c.height) << c.message;
        // (320 - h) / 2 + h / 2 is always 160, so the message is expected at 165 for every height.
        EXPECT_EQ(childOfKind<TextArea>(made->internalLayer())->position().y, (320 - c.height) / 2 + c.height / 2 + 5);
    }
}

TEST_F(AlertLayerTest, TwoButtonsAreSpacedByTheGapRule) {
    struct Case { float sum, gap; };
    // A width sum of 200 or 212 leaves a 15 gap, 230 leaves 10, and 250 leaves none.
    for (const Case& c : {Case{200, 15}, {230, 10}, {212, 15}, {250, 0}})
        EXPECT_EQ(MVAlertLayer::buttonGap(c.sum), c.gap) << c.sum;

    MVAlertLayer* two = alert();
    auto* first = static_cast<CCNode*>(two->menu()->children()->objectAtIndex(0));
    auto* second = static_cast<CCNode*>(two->menu()->children()->objectAtIndex(1));
    const float sum = first->contentSize().width + second->contentSize().width;
    EXPECT_FLOAT_EQ(second->position().x - first->position().x, sum / 2 + MVAlertLayer::buttonGap(sum));
    // The row is centred on the menu.
    EXPECT_FLOAT_EQ(first->position().x - first->contentSize().width / 2,
                    -(second->position().x + second->contentSize().width / 2));

    MVAlertLayer* one = alert(nullptr);
    EXPECT_EQ(one->menu()->children()->count(), 1u);
    // A lone button is centred on the 480-wide window, at x 240.
    EXPECT_EQ(buttonCentre(one, 0).x, 240);
}

TEST_F(AlertLayerTest, ShowingPopsInAtZ105AndFadesTheBackdropIn) {
    MVAlertLayer* made = alert();
    made->show();
    EXPECT_EQ(made->parent(), scene);
    EXPECT_EQ(made->zOrder(), 105);
    // The panel starts at scale 0.1 with a clear backdrop, and after one second it reaches scale 1
    // with backdrop opacity 150.
    EXPECT_FLOAT_EQ(made->internalLayer()->scale(), 0.1f);
    EXPECT_EQ(made->opacity(), 0);
    for (int i = 0; i < 60; ++i) tick(1.0f / 60);
    EXPECT_FLOAT_EQ(made->internalLayer()->scale(), 1);
    EXPECT_EQ(made->opacity(), 150);

    CCNode* target = CCNode::node();
    scene->addChild(target);
    MVAlertLayer* onTarget = alert();
    onTarget->setTargetScene(target);
    onTarget->show();
    EXPECT_EQ(onTarget->parent(), target);
}

TEST_F(AlertLayerTest, TouchesOutsideTheButtonsReachNothing) {
    auto* below = new Below();
    // Registered at the menu's priority and swallowing. After the alert is shown, nothing may
    // reach it.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(below, kCCMenuTouchPriority, true);
    below->release();
    MVAlertLayer* made = shown(alert());
    // (20, 20) is outside the panel, and (240, 200) is inside the panel but above the buttons.
    for (CGPoint p : {CGPoint{20, 20}, CGPoint{240, 200}}) {
        send(0, finger1, p);
        send(2, finger1, p);
    }
    EXPECT_EQ(below->touches, 0);
    EXPECT_TRUE(delegate_.clicks.empty());
    EXPECT_EQ(made->parent(), scene);
}

TEST_F(AlertLayerTest, ASecondFingerIsIgnoredWhileAButtonIsHeld) {
    MVAlertLayer* made = shown(alert());
    // Retained because answering removes the alert from the scene, and the test still reads its
    // parent afterwards.
    made->retain();
    send(0, finger1, buttonCentre(made, 0));
    // While finger1 holds the first button, finger2's press and release on the second button must
    // not count.
    send(0, finger2, buttonCentre(made, 1));
    send(2, finger2, buttonCentre(made, 1));
    EXPECT_TRUE(delegate_.clicks.empty());
    send(2, finger1, buttonCentre(made, 0));
    // The first button answers false. The delegate still saw a parent, so the answer comes before
    // removal.
    EXPECT_EQ(delegate_.clicks, std::vector<bool>{false});
    EXPECT_TRUE(delegate_.stillInScene);
    EXPECT_EQ(made->parent(), nullptr);
    made->release();
}

TEST_F(AlertLayerTest, ACancelledTouchEndsTheTrackingAndTheSecondButtonAnswersTrue) {
    MVAlertLayer* made = shown(alert());
    made->retain();
    send(0, finger1, buttonCentre(made, 0));
    send(3, finger1, buttonCentre(made, 0));
    // The cancel returns the menu to waiting, which is what lets the second finger press afresh.
    EXPECT_EQ(made->menu()->state(), kCCMenuStateWaiting);
    send(0, finger2, buttonCentre(made, 1));
    send(2, finger2, buttonCentre(made, 1));
    EXPECT_EQ(delegate_.clicks, std::vector<bool>{true});
    EXPECT_EQ(made->parent(), nullptr);
    // After closing, the dispatcher no longer holds a handler for the alert.
    EXPECT_FALSE(CCTouchDispatcher::sharedDispatcher()->findHandler(made));
    made->release();
}

TEST_F(AlertLayerTest, TheBackKeyPressesTheFirstButtonAndANullDelegateStillCloses) {
    MVAlertLayer* made = shown(alert());
    made->retain();
    AppDelegate::get()->backKeyPressed();  // what Escape does
    EXPECT_EQ(delegate_.clicks, std::vector<bool>{false});
    EXPECT_EQ(made->parent(), nullptr);
    // While it is shown, the alert holds the back key, and closing hands it back.
    EXPECT_TRUE(AppDelegate::get()->backKeys().empty()) << "a closed alert gives the back key back";
    made->release();

    MVAlertLayer* orphan = alert("OK", "No one listens");
    // With setPParent(nullptr), the second button's press still closes the alert, but delegate_
    // gets no second answer.
    orphan->setPParent(nullptr);
    shown(orphan);
    orphan->retain();
    send(0, finger1, buttonCentre(orphan, 1));
    send(2, finger1, buttonCentre(orphan, 1));
    EXPECT_EQ(orphan->parent(), nullptr);
    EXPECT_EQ(delegate_.clicks.size(), 1u);
    orphan->release();
}

}  // namespace
}  // namespace glimward::test
