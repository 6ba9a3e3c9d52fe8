/*
 * Tests the play layer's screen overlays: the black fade, intro captions, and the action button
 * that serves one trigger at a time. SetUp loads a level, registers textureless icons and creates
 * the action button. It then enters the layer so its scheduled actions run on tick(). FrameMarks
 * records, for each callback, how many 0.1 s frames had been ticked.
 */
#include <gtest/gtest.h>

#include "ActionButton.h"
#include "actions/CCActionInstant.h"
#include "CCLayerColorBlank.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ControlLayer.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// Writes down the frame at which each of its calls ran.
class FrameMarks : public NSObject {
public:
    int frame = 0;
    std::vector<int> marks;
    void mark() { marks.push_back(frame); }
};

class PlayLayerOverlaysTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 1000);
        // The button's three icons, without a texture.
        for (const char* icon : {"ActionButton_Teleport.png", "ActionButton_Chat.png", "ActionButton_Shop.png"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 36, 36)), icon);
        ActionButton* button = ActionButton::createActionButtonWithType(1);
        layer_->addChild(button);
        // The button is given to the layer both as a child and as its action button; the tests
        // read it back through actionButton().
        layer_->setActionButton(button);
        layer_->onEnter();  // running, so that its actions run
    }
    void TearDown() override {
        // Exits before the base teardown, mirroring onEnter in SetUp. The frame cache is purged
        // last, so the textureless icons do not carry into other tests.
        layer_->onExit();
        PlayWorldTest::TearDown();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
    void frames(FrameMarks* marks, int count) {
        for (int i = 0; i < count; ++i) {
            // The count is raised before the tick, so a callback inside the nth tick records n.
            ++marks->frame;
            tick(0.1f);
        }
    }
    RecordingBlock* trigger(int type) {
        RecordingBlock* b = RecordingBlock::make("t" + std::to_string(type), &log_);
        b->setType(type);
        return b;
    }
};

TEST_F(PlayLayerOverlaysTest, TheBlackFadeRunsItsMiddleAtHalfASecondAndItsEndAt1Point2WhateverTheDuration) {
    for (float duration : {2.0f, 7.0f}) {
        // FrameMarks is the target of both callbacks, so it is released only after all frames have
        // run.
        auto* marks = new FrameMarks();
        layer_->fadeInOutWithDuration(duration, CCCallFunc::actionWithTarget(marks, &FrameMarks::mark),
                                      CCCallFunc::actionWithTarget(marks, &FrameMarks::mark));
        frames(marks, 15);
        // The first tick starts the fade; then 0.5 s to the middle and 1.2 s to the end.
        EXPECT_EQ(marks->marks, (std::vector<int>{1 + 5, 1 + 12})) << duration;
        marks->release();
        // After the end, the overlay is hidden or gone.
        EXPECT_FALSE(layer_->overlayLayer() && layer_->overlayLayer()->visible());
    }
}

TEST_F(PlayLayerOverlaysTest, ACaptionReplacesTheOneStillShowingAndGoesAfterThreeAndAHalfSeconds) {
    layer_->showIntroText("first", ccc3(255, 0, 0));
    CCLayerColorBlank* first = layer_->introContainer();
    ASSERT_NE(first, nullptr);
    // Retained so its parent can still be read after the layer removes it.
    first->retain();
    run(1.0f);
    layer_->showIntroText("second", ccc3(0, 255, 0));
    EXPECT_EQ(first->parent(), nullptr) << "the first caption is removed at once";
    first->release();
    CCLayerColorBlank* second = layer_->introContainer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), layer_->controlLayer());
    // At 3.4 s the second caption is still shown; 0.2 s later, 3.6 s after it appeared, it is
    // gone.
    run(3.4f);
    EXPECT_EQ(layer_->introContainer(), second);
    run(0.2f);
    EXPECT_EQ(layer_->introContainer(), nullptr);
}

TEST_F(PlayLayerOverlaysTest, TheActionButtonServesOneTriggerAndTakesItsKind) {
    ActionButton* button = layer_->actionButton();
    ASSERT_NE(button, nullptr);
    layer_->pushActionButton();  // nothing served: nothing happens
    struct Case { int blockType, kind; };
    // Teleport, dialog, shop and tutorial triggers select button kinds 1 to 4.
    for (const Case& c : {Case{kBlockTeleport, 1}, {kBlockDialog, 2}, {kBlockShop, 3}, {kBlockTutorial, 4}}) {
        RecordingBlock* t = trigger(c.blockType);
        layer_->registerActionTrigger(t);
        EXPECT_TRUE(button->buttonActive());
        EXPECT_EQ(button->activeType(), c.kind);
        EXPECT_EQ(layer_->activeActionTrigger(), t);
        EXPECT_FALSE(layer_->deactivateButton());
        layer_->registerActionTrigger(t);
        EXPECT_TRUE(button->buttonActive()) << "the same trigger keeps the button";

        // Each round ends with the button hidden and no trigger served, which is where the next
        // round starts.
        layer_->registerActionTrigger(trigger(kBlockTeleport));
        EXPECT_FALSE(button->buttonActive()) << "another trigger first hides it";
        EXPECT_EQ(layer_->activeActionTrigger(), nullptr);
    }
}

TEST_F(PlayLayerOverlaysTest, ADialogWhoseGroupIsMissingLeavesTheButton) {
    RecordingBlock* t = trigger(kBlockDialog);
    layer_->registerActionTrigger(t);
    // No group "nothing" exists, so no dialog starts and the button stays as the dialog trigger
    // left it.
    layer_->startDialog("nothing", "s", "e", nullptr);
    EXPECT_TRUE(layer_->actionButton()->buttonActive());
    EXPECT_FALSE(layer_->dialogActive());
}

}  // namespace
}  // namespace glimward::test
