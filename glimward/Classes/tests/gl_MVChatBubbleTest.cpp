#include <gtest/gtest.h>

#include <cstdlib>

#include "support/CCFileUtils.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GLCanvas.h"
#include "MVChatBubble.h"

namespace glimward::test {
namespace {

// The bundle's bubble sheet in the frame cache.
class ChatBubbleTest : public GLCanvasTest {
protected:
    void SetUp() override {
        GLCanvasTest::SetUp();
        CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("BubbleSheet.plist");
        corner = frame("bubbleCorner.png");
        tip = frame("bubbleTip.png");
    }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCFileUtils::setBundlePath("");
        GLCanvasTest::TearDown();
    }
    static CGSize frame(const char* name) {
        CCSpriteFrame* found = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->rect().size : CGSizeZero;
    }
    static CCSprite* piece(MVChatBubble* bubble, uint32_t index) {
        return static_cast<CCSprite*>(bubble->children()->objectAtIndex(index));
    }
    CGSize corner, tip;
};

TEST_F(ChatBubbleTest, TooSmallARequestGivesTheMinimumBubble) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(0, 0);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->children()->count(), 10u);
    EXPECT_FLOAT_EQ(bubble->contentSize().width, 2 * corner.width);
    EXPECT_FLOAT_EQ(bubble->contentSize().height, 2 * corner.height + tip.height);
}

TEST_F(ChatBubbleTest, CornersSitAtTheFourCornersMirroredAndSidesStretchBetweenThem) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(200, 60);
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->contentSize().width, 200);
    EXPECT_FLOAT_EQ(bubble->contentSize().height, 60);
    struct Case { uint32_t index; CGPoint at; bool flipX, flipY; };
    for (const Case& c : {Case{0, {100, 30}, true, false}, {1, {-100, 30}, false, false},
                          {2, {100, -30}, true, true}, {3, {-100, -30}, false, true}}) {
        CCSprite* p = piece(bubble, c.index);
        EXPECT_TRUE(CGPointEqualToPoint(p->position(), c.at)) << c.index;
        EXPECT_EQ(p->flipX(), c.flipX) << c.index;
        EXPECT_EQ(p->flipY(), c.flipY) << c.index;
    }
    const CGSize side = frame("bubbleSide.png");
    EXPECT_FLOAT_EQ(piece(bubble, 4)->scaleX(), (200 - corner.width + 0.25f) / side.width);
    EXPECT_FLOAT_EQ(piece(bubble, 6)->rotation(), -90);
    EXPECT_FLOAT_EQ(piece(bubble, 6)->position().y, tip.height / 2) << "the left side makes room for the tip";
    EXPECT_FLOAT_EQ(piece(bubble, 6)->scaleX(), (60 - corner.height - tip.height + 0.5f) / side.width);
    EXPECT_FLOAT_EQ(piece(bubble, 7)->rotation(), 90);
    EXPECT_FLOAT_EQ(piece(bubble, 8)->position().y, -30 + corner.height / 2 + tip.height / 2);
}

TEST_F(ChatBubbleTest, PiecesTakeSevenTenthsOfTheOpacityTruncated) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(50, 50);
    ASSERT_NE(bubble, nullptr);
    struct Case { uint8_t in, out; };
    for (const Case& c : {Case{255, 178}, {100, 70}, {0, 0}}) {
        bubble->setOpacity(c.in);
        for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(piece(bubble, i)->opacity(), c.out) << int(c.in) << " piece " << i;
    }
}

TEST_F(ChatBubbleTest, AMissingSheetGivesNoBubble) {
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    EXPECT_EQ(MVChatBubble::createChatBubbleWithWidth(50, 50), nullptr);
}

// Drawn for real: the middle of a bubble is the sheet's opaque fill, the outside stays clear.
TEST_F(ChatBubbleTest, DrawsItsFillInsideAndNothingOutside) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(40, 40);
    ASSERT_NE(bubble, nullptr);
    bubble->setPosition(CGPointMake(32, 40));
    canvas_->resetState();
    bubble->visit();
    canvas_->capture();
    EXPECT_TRUE(canvas_->lit(32, 40));
    EXPECT_FALSE(canvas_->lit(2, 2));
}

// The pieces meet in one outline half a corner outside the rectangle asked for: a text of that size
// keeps a margin inside the border, and no piece draws a line across the inside.
TEST_F(ChatBubbleTest, TheOutlineRunsHalfACornerOutsideTheRectangleAskedFor) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(40, 40);
    ASSERT_NE(bubble, nullptr);
    bubble->setPosition(CGPointMake(32, 40));
    canvas_->resetState();
    bubble->visit();
    canvas_->capture();
    // The fill is the colour at the middle; the outline stands apart from it.
    const platform::Rgba fill = canvas_->pixel(32, 40);
    auto filled = [&](int x, int y) {
        const platform::Rgba p = canvas_->pixel(x, y);
        return std::abs(p[0] - fill[0]) + std::abs(p[1] - fill[1]) + std::abs(p[2] - fill[2]) < 24;
    };
    // The rectangle asked for (x 12..52, y 20..60) is fill to its edges, along both middle lines.
    for (int y = 20; y <= 60; ++y) EXPECT_TRUE(filled(32, y)) << "no fill at y " << y;
    for (int x = 12; x <= 52; ++x) EXPECT_TRUE(filled(x, 40)) << "no fill at x " << x;
    // The outline, half a corner further out on each side, and nothing beyond it.
    const int out = int(corner.width / 2);
    EXPECT_FALSE(filled(52 + out - 1, 40)) << "right";
    EXPECT_FALSE(filled(12 - out, 50)) << "left, above the tip";
    EXPECT_FALSE(filled(32, 60 + out - 1)) << "top";
    EXPECT_FALSE(filled(32, 20 - out)) << "bottom";
    EXPECT_FALSE(canvas_->lit(52 + out + 2, 40));
    EXPECT_FALSE(canvas_->lit(32, 60 + out + 2));
}

}  // namespace
}  // namespace glimward::test
