/*
 * Tests info-text and guide triggers in a loaded trigger level, drawn in an offscreen GL canvas
 * with the bundle's UI sprite sheet loaded. SetUp creates the canvas, points file lookup at the
 * bundle and loads the sheet. Only then does it run the base level setup and load the level.
 * TearDown undoes this in reverse, purging the frame, font and label caches and clearing the
 * bundle path. Each test places the hero with stand or setPosition, advances time with frame,
 * frames or tick, and checks the layer's active info text, its background panel and the triggers'
 * own state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BitmapFontCache.h"
#include "BlockTextArea.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GLCanvas.h"
#include "TriggerGuide.h"
#include "TriggerInfoText.h"
#include "TriggerLevelTest.h"

namespace glimward::test {
namespace {

// Info texts of the bundle's font and the mark of its UI sheet, in an offscreen GL context.
class InfoTextTriggerTest : public TriggerLevelTest {
protected:
    void SetUp() override {
        // The canvas comes first, so the sprite sheet and the level loaded after it have a GL
        // context for their textures.
        canvas_ = GLCanvas::create(64, 80);
        ASSERT_TRUE(canvas_);
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
        // The base setup runs only after the sheet is loaded, and the level loads only after the
        // base setup.
        TriggerLevelTest::SetUp();
        loadLevel("LevelInfoTextTriggers.plist");
    }
    void TearDown() override {
        TriggerLevelTest::TearDown();
        // The caches are purged after the base teardown has released the level that used them.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        CCFileUtils::setBundlePath("");
    }
    BlockTextArea* text(const std::string& group) {
        // Assumes the group exists and holds a BlockTextArea at index 0; the cast is not checked.
        return static_cast<BlockTextArea*>(layer_->getGroup(group)->objectAtIndex(0));
    }
    std::unique_ptr<GLCanvas> canvas_;
};

TEST_F(InfoTextTriggerTest, WalkingInShowsTheTextStandingKeepsItWalkingOutFadesTextAndPanel) {
    TriggerInfoText* info = trigger<TriggerInfoText>("info");
    EXPECT_EQ(info->type(), kBlockInfoText);
    stand(info);
    frame();
    EXPECT_EQ(layer_->activeInfoText(), text("sign"));
    EXPECT_TRUE(text("sign")->visible());
    EXPECT_TRUE(layer_->infoTextBG()->visible());
    // 1.5 s of standing still keeps the same text, so an info trigger holds it for as long as the
    // hero stays.
    frames(1.5f);
    EXPECT_EQ(layer_->activeInfoText(), text("sign"));
    EXPECT_FALSE(info->sleeping()) << "repeatable, never put to sleep";

    // Straight into the next one: the text is replaced, the panel stays.
    hero()->setPosition(trigger<TriggerInfoText>("info2")->position());
    // The hero jumps from one trigger to the other without a frame outside either.
    frame();
    EXPECT_EQ(layer_->activeInfoText(), text("sign2"));
    stand(nullptr);
    frame();
    // Leaving clears the text on the next frame, but the panel fades out more slowly, within 0.6
    // s.
    EXPECT_EQ(layer_->activeInfoText(), nullptr) << "gone within the next frame";
    frames(0.6f);
    EXPECT_FALSE(layer_->infoTextBG()->visible());
}

TEST_F(InfoTextTriggerTest, TheMarkBobsEightPointsEveryTwoSecondsAndGoesAfterTheFirstShow) {
    TriggerInfoText* info = trigger<TriggerInfoText>("info");
    CCSprite* mark = info->exklamationMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parent(), layer_->actionLayer());
    EXPECT_EQ(mark->zOrder(), 70);
    // The resting height is 100 plus half the mark's 57-point height: 128.5.
    const float top = 100 + 57.0f / 2;
    EXPECT_FLOAT_EQ(mark->position().y, top);
    EXPECT_TRUE(mark->visible()) << "its section came into view at load";
    float lowest = top;
    // 60 ticks of 1/60 s make one second, half the 2 s bob, so the lowest point 120.5 falls inside
    // it.
    for (int i = 0; i < 60; ++i) {
        tick(1.0f / 60);
        lowest = std::min(lowest, mark->position().y);
    }
    EXPECT_NEAR(lowest, top - 8, 0.01f);
    tick(1.0f / 60);
    // 1 + 59 more ticks bring the total to 2 s, one full bob back to the top.
    for (int i = 0; i < 59; ++i) tick(1.0f / 60);
    EXPECT_NEAR(mark->position().y, top, 0.2f) << "back after 2 s";

    // Taking the section out of view hides the mark and stops its bob where it is.
    info->deactivateObject(kCallSection);
    EXPECT_FALSE(mark->visible());
    const float held = mark->position().y;
    frames(0.5f);
    EXPECT_FLOAT_EQ(mark->position().y, held) << "paused out of view";
    info->activateObject(kCallSection);

    // Showing the text once and waiting 0.6 s removes the mark for good.
    stand(info);
    frame();
    frames(0.6f);
    EXPECT_FALSE(mark->visible()) << "dismissed for good";
    EXPECT_TRUE(info->firstActivate());
}

TEST_F(InfoTextTriggerTest, AGuideKeepsItsTextForItsDurationOrUntilReplacedOrADeath) {
    TriggerGuide* guide = trigger<TriggerGuide>("guide5");
    EXPECT_FLOAT_EQ(guide->duration(), 5);
    // duration 5: the text outlives the hero's stay and ends between 4.8 s and 5.2 s.
    stand(guide);
    frame();
    stand(nullptr);
    frames(4.8f);
    EXPECT_EQ(layer_->activeInfoText(), text("sign")) << "on its timer after the hero left";
    frames(0.4f);
    EXPECT_EQ(layer_->activeInfoText(), nullptr);

    // A guide with duration 0 sets no end, so its text is still shown after 8 s.
    TriggerGuide* endless = TriggerGuide::guideWithGroup("sign2", 0);
    endless->executeTrigger();
    frames(8);
    EXPECT_EQ(layer_->activeInfoText(), text("sign2"));
    stand(trigger<TriggerInfoText>("info"));
    frame();
    EXPECT_EQ(layer_->activeInfoText(), text("sign")) << "replaced by another text";
    // The guide is reset so it can fire a second time.
    endless->resetObject();
    endless->executeTrigger();
    layer_->playerDied(false);
    EXPECT_EQ(layer_->activeInfoText(), nullptr) << "a death closes it";
}

TEST_F(InfoTextTriggerTest, AGuideWithoutItsTextShowsNothingAndStartsNoTimer) {
    TriggerGuide* missing = trigger<TriggerGuide>("guideMissing");
    missing->executeTrigger();
    EXPECT_EQ(layer_->activeInfoText(), nullptr);
    // A guide whose group is missing runs no timer action, but it still goes to sleep.
    EXPECT_EQ(missing->numberOfRunningActions(), 0u);
    EXPECT_TRUE(missing->sleeping()) << "it has still fired";
}

}  // namespace
}  // namespace glimward::test
