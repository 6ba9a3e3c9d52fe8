/*
 * Checks BlockTextArea against a fixture bitmap font drawn on a GL canvas. Activation only toggles
 * visibility, and the speech bubble sits behind the text, flips horizontally and hides at once on
 * fade-out. Opacity reaches both bubble and text, as counted in the drawn pixels. Every test makes
 * a fresh text area with `make`, and TearDown purges the font and label caches so the next test
 * loads the font again.
 */
#include <gtest/gtest.h>

#include <string>

#include "BitmapFontCache.h"
#include "BlockTextArea.h"
#include "support/CCFileUtils.h"
#include "labels/CCLabelBMFont.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GLCanvas.h"
#include "MVChatBubble.h"
#include "TextArea.h"

namespace glimward::test {
namespace {

// The font comes from the test sources, not the game bundle, so text tests need no bundle path.
const std::string kMono = std::string(TEST_SOURCE_DIR) + "/fixtures/text/mono.fnt";

class BlockTextAreaTest : public GLCanvasTest {
protected:
    void TearDown() override {
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        GLCanvasTest::TearDown();
    }
    static BlockTextArea* make() {
        // The order 3 given here is what order() reports in the first test.
        BlockTextArea* text = BlockTextArea::createTextAreaWithString("hello there", 100, 3, CGPoint{0, 1}, kMono);
        EXPECT_NE(text, nullptr);
        return text;
    }
};

TEST_F(BlockTextAreaTest, ActivationWithAnyCallTypeOnlyShowsTheText) {
    // Call types 0, 1, 2 and 5 behave alike: each only shows the text and deactivation hides it
    // again.
    for (int callType : {0, 1, 2, 5}) {
        BlockTextArea* text = make();
        ASSERT_NE(text, nullptr);
        text->setVisible(false);
        text->activateObject(callType);
        EXPECT_TRUE(text->visible()) << callType;
        EXPECT_FALSE(text->activated()) << "no ON state change";
        EXPECT_EQ(text->parent(), nullptr) << "no parent change";
        text->deactivateObject(callType);
        EXPECT_FALSE(text->visible());
    }
    BlockTextArea* text = make();
    EXPECT_EQ(text->order(), 3);
    // spriteWidth is the text area's content width truncated to a whole number.
    EXPECT_EQ(text->spriteWidth(), float(int(text->textArea()->contentSize().width)));
}

TEST_F(BlockTextAreaTest, TheBubbleSitsBehindFlipsAndHidesAtOnceOnFadeOut) {
    BlockTextArea* text = make();
    ASSERT_NE(text, nullptr);
    text->flipBubble(true);
    EXPECT_EQ(text->bubble(), nullptr) << "flipBubble before createBubble does nothing";
    EXPECT_FALSE(text->usesBubble());

    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    // The bubble sheet is loaded only for createBubble. The cache is purged and the bundle path
    // cleared right after, and the bubble still exists and works.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("BubbleSheet.plist");
    text->createBubble();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCFileUtils::setBundlePath("");
    MVChatBubble* bubble = text->bubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(text->usesBubble());
    // A z order of -1 places the bubble behind the text, and its size covers the whole text area.
    EXPECT_EQ(bubble->zOrder(), -1);
    EXPECT_GE(bubble->contentSize().width, text->textArea()->contentSize().width);
    EXPECT_GE(bubble->contentSize().height, text->textArea()->contentSize().height);
    EXPECT_FLOAT_EQ(bubble->scaleX(), 1);
    text->flipBubble(true);
    EXPECT_FLOAT_EQ(bubble->scaleX(), -1);
    text->flipBubble(false);
    EXPECT_FLOAT_EQ(bubble->scaleX(), 1);

    text->showAll();
    text->fadeOut(0.3f);
    EXPECT_FALSE(bubble->visible()) << "the bubble goes at once while the text fades";
}

TEST_F(BlockTextAreaTest, OpacityReachesTheBubbleAndTheText) {
    BlockTextArea* text = make();
    ASSERT_NE(text, nullptr);
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("BubbleSheet.plist");
    text->createBubble();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCFileUtils::setBundlePath("");
    ASSERT_NE(text->bubble(), nullptr);
    text->showAll();
    text->setPosition(CGPointMake(32, 40));
    // Resets the canvas, draws the text area's subtree, captures it and counts lit pixels. Full
    // opacity must light more than 100, and zero opacity must light none.
    auto litPixels = [&] {
        canvas_->resetState();
        text->visit();
        canvas_->capture();
        int lit = 0;
        for (int y = 0; y < canvas_->height(); ++y)
            for (int x = 0; x < canvas_->width(); ++x) lit += canvas_->lit(x, y);
        return lit;
    };
    text->setOpacity(255);
    EXPECT_GT(litPixels(), 100);
    text->setOpacity(0);
    EXPECT_EQ(litPixels(), 0) << "neither bubble nor text is drawn";
    EXPECT_EQ(text->opacity(), 0);
}

}  // namespace
}  // namespace glimward::test
