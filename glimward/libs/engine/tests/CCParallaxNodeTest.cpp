/*
 * Checks that a parallax node moves each child by its own ratio of the node's absolute position
 * plus a fixed offset, using recording children that report where they were drawn. The cases cover
 * a moving node and a moving ancestor, children added after a draw, the order of per-child records
 * after removals, and the refusal of children given without a ratio. Each test builds a fresh tree
 * and calls visit() to apply the placement.
 */
#include <gtest/gtest.h>

#include "nodes/CCParallaxNode.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

class CCParallaxNodeTest : public EngineTest {
protected:
    void SetUp() override { SoftwareMatrix::install(); }
    RecordingNode* child() { return RecordingNode::make("child", nullptr); }
};

// Wrapped in do/while(0) so the two checks act as one statement, which the unbraced if/else near
// the end of the second test needs.
#define EXPECT_POINT(actual, ex, ey)  \
    do {                              \
        EXPECT_FLOAT_EQ((actual).x, ex); \
        EXPECT_FLOAT_EQ((actual).y, ey); \
    } while (0)

TEST_F(CCParallaxNodeTest, ChildrenFollowTheAbsolutePositionAtTheirRatio) {
    struct Case {
        CGPoint ratio, offset, nodeAt, rootAt, childAt, drawnAt;
    };
    // The child's position works out as absolute position × ratio + offset − absolute position. In
    // the last case that is 30×2 + 10 − 30 = 40, and it is drawn at 30 + 40 = 70.
    const Case cases[] = {
        // Half the horizontal movement, none of the vertical.
        {{0.5f, 0}, {0, 100}, {-200, 0}, {0, 0}, {100, 100}, {-100, 100}},
        // Ratio 1 moves with the node: the child keeps its offset.
        {{1, 1}, {0, 100}, {-200, 50}, {0, 0}, {0, 100}, {-200, 150}},
        // A moving ancestor counts like the node's own move.
        {{0.5f, 0}, {0, 100}, {0, 0}, {-200, 0}, {100, 100}, {-100, 100}},
        {{2, 0}, {10, 0}, {30, 0}, {0, 0}, {40, 0}, {70, 0}},
    };
    for (const Case& c : cases) {
        CCNode* root = CCNode::node();
        CCParallaxNode* parallax = CCParallaxNode::node();
        root->addChild(parallax);
        RecordingNode* node = child();
        parallax->addChild(node, 0, c.ratio, c.offset);
        // Visiting once at the starting positions first makes the second visit the one that must
        // notice the move.
        root->visit();
        root->setPosition(c.rootAt);
        parallax->setPosition(c.nodeAt);
        root->visit();
        EXPECT_POINT(node->position(), c.childAt.x, c.childAt.y);
        EXPECT_FLOAT_EQ(node->drawnAt[0], c.drawnAt.x);
        EXPECT_FLOAT_EQ(node->drawnAt[1], c.drawnAt.y);
    }
}

// A node that does not move still places a child added since the last draw, even standing at the
// starting value of the last position; children it placed before keep what was set on them.
TEST_F(CCParallaxNodeTest, NewChildIsPlacedAtTheNextDrawEvenWhenNothingMoved) {
    struct Case {
        CGPoint nodeAt;
        bool drawnBefore;
    };
    // The last two cases stand at the point the leading comment calls the starting value. The
    // false case also checks that a child never drawn before gets placed.
    for (const Case& c : {Case{{50, 0}, true}, {{-100, -100}, true}, {{-100, -100}, false}}) {
        CCParallaxNode* parallax = CCParallaxNode::node();
        parallax->setPosition(c.nodeAt);
        RecordingNode* early = child();
        parallax->addChild(early, 0, CGPoint{0, 0}, CGPoint{1, 1});
        if (c.drawnBefore) {
            parallax->visit();
            early->setPosition(CGPoint{5, 5});
        }
        RecordingNode* late = child();
        parallax->addChild(late, 1, CGPoint{0.5f, 0.5f}, CGPoint{10, 20});
        parallax->visit();
        const CGPoint p = c.nodeAt;
        // For nodeAt (50, 0) the late child gets 25 − 50 + 10 = −15 and 0 + 20 = 20, and is drawn
        // at 35, 20.
        EXPECT_POINT(late->position(), p.x * 0.5f - p.x + 10, p.y * 0.5f - p.y + 20);
        EXPECT_FLOAT_EQ(late->drawnAt[0], p.x * 0.5f + 10);
        EXPECT_FLOAT_EQ(late->drawnAt[1], p.y * 0.5f + 20);
        if (c.drawnBefore)
            EXPECT_POINT(early->position(), 5, 5);
        else
            EXPECT_POINT(early->position(), 1 - p.x, 1 - p.y);
    }
}

TEST_F(CCParallaxNodeTest, RemovalKeepsTheOtherRecordsInOrder) {
    CCParallaxNode* parallax = CCParallaxNode::node();
    RecordingNode* nodes[3] = {child(), child(), child()};
    // The z order runs opposite to insertion (2, 1, 0), so the checks below show the records keep
    // insertion order, not z order.
    for (int i = 0; i < 3; ++i) parallax->addChild(nodes[i], 2 - i, CGPoint{float(i), 0}, CGPointZero);
    parallax->removeChild(nodes[1], true);
    // One record per child, each holding the child it places.
    ccArray* records = parallax->parallaxArray();
    ASSERT_EQ(records->count, 2u);
    EXPECT_EQ(static_cast<CGPointObject*>(records->items[0])->child(), nodes[0]);
    EXPECT_EQ(static_cast<CGPointObject*>(records->items[1])->child(), nodes[2]);
    EXPECT_EQ(parallax->children()->count(), 2u);
    // Removing all children must empty the record array as well as the child list.
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(records->count, 0u);
    EXPECT_EQ(parallax->children()->count(), 0u);
}

TEST_F(CCParallaxNodeTest, ChildrenWithoutRatioStop) {
    CCParallaxNode* parallax = CCParallaxNode::node();
    const char* message = "ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead";
    // Both plain addChild overloads abort with the same message. EXPECT_DEATH runs each call in a
    // separate process.
    EXPECT_DEATH(parallax->addChild(CCNode::node()), message);
    EXPECT_DEATH(parallax->addChild(CCNode::node(), 1, 7), message);
    EXPECT_DEATH(parallax->addChild(nullptr, 0, CGPointZero, CGPointZero), "Argument must be non-nil");
}

}  // namespace
}  // namespace glimward::test
