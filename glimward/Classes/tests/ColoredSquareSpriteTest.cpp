/*
 * Tests ColoredSquareSprite, first while it follows another node. While active, each tick places
 * the square, in its own parent's space, where the followed node sits in the world; after
 * deactivate it stays put. A default-initialized square is 10 by 10 and opaque black.
 */
#include "ColoredSquareSprite.h"

#include "EngineTest.h"

namespace glimward {
namespace {

class ColoredSquareSpriteTest : public test::EngineTest {};

TEST_F(ColoredSquareSpriteTest, AnActiveSquareFollowsItsNodeAcrossParents) {
    CCNode* world = CCNode::node();
    CCNode* left = CCNode::node();
    CCNode* right = CCNode::node();
    left->setPosition(CGPoint{10, 10});
    right->setPosition(CGPoint{100, 0});
    world->addChild(left);
    world->addChild(right);
    CCNode* followed = CCNode::node();
    followed->setPosition(CGPoint{5, 5});
    left->addChild(followed);
    ColoredSquareSprite* square = ColoredSquareSprite::squareWithColor(ccColor4B{0, 0, 0, 255}, CGSize{4, 4});
    right->addChild(square);
    // The tree is entered before the square is activated, so its nodes update on tick, and it is
    // exited at the end.
    world->onEnter();

    square->setParentSprite(followed);
    square->activate();
    tick(0.016f);
    // The followed node is at (10 + 5, 10 + 5) = (15, 15) in the world. The square's parent is at
    // (100, 0), so locally the square sits at (15 − 100, 15 − 0) = (−85, 15).
    EXPECT_FLOAT_EQ(square->position().x, -85);
    EXPECT_FLOAT_EQ(square->position().y, 15);
    square->deactivate();
    // After deactivate, moving the followed node must leave the square where it was.
    followed->setPosition(CGPoint{0, 0});
    tick(0.016f);
    EXPECT_FLOAT_EQ(square->position().x, -85);
    world->onExit();
}

TEST_F(ColoredSquareSpriteTest, ANewSquareIsTenByTenOpaqueBlack) {
    // Made with new and not autoreleased, so the test releases it itself.
    auto* square = new ColoredSquareSprite();
    ASSERT_TRUE(square->init());
    EXPECT_EQ(square->size().width, 10);
    EXPECT_EQ(square->contentSize().height, 10);
    EXPECT_EQ(square->opacity(), 255);
    EXPECT_EQ(square->color().r + square->color().g + square->color().b, 0);
    EXPECT_EQ(square->squareVertices()[3].x, 5);
    EXPECT_NE(square->description().find("| Color = 000000FF | Size = 10.000000,10.000000>"), std::string::npos);
    square->release();
}

}  // namespace
}  // namespace glimward
