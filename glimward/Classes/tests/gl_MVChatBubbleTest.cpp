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

// The pieces meet in one outline along the bubble's edge: no piece draws a line across its inside.
TEST_F(ChatBubbleTest, TheOutlineRunsAlongTheEdgeOnly) {
    MVChatBubble* bubble = MVChatBubble::createChatBubbleWithWidth(48, 48);
    ASSERT_NE(bubble, nullptr);
    bubble->setPosition(CGPointMake(34, 40));
    canvas_->resetState();
    bubble->visit();
    canvas_->capture();
    // The fill is the colour at the middle; the outline stands apart from it.
    const platform::Rgba fill = canvas_->pixel(34, 40);
    auto filled = [&](int x, int y) {
        const platform::Rgba p = canvas_->pixel(x, y);
        return std::abs(p[0] - fill[0]) + std::abs(p[1] - fill[1]) + std::abs(p[2] - fill[2]) < 24;
    };
    // Inside, 3 points and more from the edge (x 10..58, y 16..64), along both middle lines.
    for (int y = 19; y <= 61; ++y) EXPECT_TRUE(filled(34, y)) << "a line across the bubble at y " << y;
    for (int x = 13; x <= 55; ++x) EXPECT_TRUE(filled(x, 40)) << "a line across the bubble at x " << x;
    // The outline at the top edge and at the right edge.
    EXPECT_FALSE(filled(34, 64));
    EXPECT_FALSE(filled(58, 40));
}

}  // namespace
}  // namespace glimward::test
