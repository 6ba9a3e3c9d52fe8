/*
 * Checks node child ordering and visiting, coordinate transforms at content scale factors 1 and 2,
 * camera use, time warp inheritance, and how actions and scheduled updates depend on a node being
 * entered. RecordingNode writes names and draw positions into a log, so that draw order and
 * matrices can be compared. SoftwareMatrix gives visit a matrix stack to push and pop, and its
 * depth must be back to 1 afterwards. Each test sets __ccContentScaleFactor itself wherever it
 * needs a factor other than 1. A final test shows that programming errors abort with their
 * messages.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actions/CCActionInterval.h"
#include "nodes/CCCamera.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

using Log = std::vector<std::string>;

class NodeTest : public EngineTest {};

// Reads the name of each child, in the order the parent stores them; every child must be a
// RecordingNode.
std::vector<std::string> childNames(CCNode* parent) {
    std::vector<std::string> names;
    for (NSObject* child : *parent->children()) names.push_back(static_cast<RecordingNode*>(child)->name);
    return names;
}

TEST_F(NodeTest, EqualZKeepsInsertionOrderAndReorderGoesLast) {
    CCNode* parent = CCNode::node();
    RecordingNode* a = RecordingNode::make("a", nullptr);
    parent->addChild(a, 0);
    parent->addChild(RecordingNode::make("b", nullptr), 0);
    parent->addChild(RecordingNode::make("c", nullptr), 0);
    parent->addChild(RecordingNode::make("d", nullptr), 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Reordering to the same z moves a to the end of its z group. Moving it to -5 places it after
    // "low", which already sat at that z.
    parent->reorderChild(a, 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "d", "a"}));
    parent->addChild(RecordingNode::make("low", nullptr), -5);
    parent->reorderChild(a, -5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"low", "a", "b", "c", "d"}));
    EXPECT_EQ(a->zOrder(), -5);
}

TEST_F(NodeTest, VisitDrawsNegativeZThenTheNodeThenTheRest) {
    Log log;
    RecordingNode* parent = RecordingNode::make("parent", &log);
    for (int z : {3, -1, 0, -2}) parent->addChild(RecordingNode::make("z" + std::to_string(z), &log), z);
    parent->visit();
    // Negative z draws first, in ascending order, then the parent, then zero and positive z.
    EXPECT_EQ(log, (Log{"z-2", "z-1", "parent", "z0", "z3"}));
}

TEST_F(NodeTest, InvisibleNodeSkipsItsWholeSubtree) {
    Log log;
    RecordingNode* root = RecordingNode::make("root", &log);
    RecordingNode* hidden = RecordingNode::make("hidden", &log);
    hidden->addChild(RecordingNode::make("grandchild", &log));
    root->addChild(hidden);
    root->addChild(RecordingNode::make("shown", &log));
    hidden->setVisible(false);
    root->visit();
    EXPECT_EQ(log, (Log{"root", "shown"}));
}

TEST_F(NodeTest, VisitWithoutBackendTouchesNoMatrixAndBalancesWithOne) {
    RecordingNode* root = RecordingNode::make("root", nullptr);
    root->addChild(RecordingNode::make("child", nullptr));
    // The depth check below shows that the matrix pushes and pops balance.
    root->visit();  // no GL and no backend: nothing to check but that it runs
    SoftwareMatrix::install();
    root->visit();
    EXPECT_EQ(SoftwareMatrix::depth(), 1u);
}

struct TransformCase {
    float factor;
    CGPoint position, anchor;
    CGSize size;
    float rotation, scale;
    bool relative;
    CGPoint local;      // a point of the node, in points
    CGPoint expected;   // where it lands in the parent, in points
};

TEST_F(NodeTest, TransformsPlaceNodePointsInTheParentAtBothScales) {
    // With relative anchoring off, the anchor does not move the node, so a point at the anchor
    // stays put even when rotated 90 degrees. With it on, local (1, 0) at position (10, 20)
    // rotated 90 degrees lands at (10, 19). Scale 2 maps (3, 4) to (10 + 6, 20 + 8) = (16, 28) at
    // either factor.
    const TransformCase cases[] = {
        {1, {0, 0}, {0.5f, 0.5f}, {100, 50}, 0, 1, false, {50, 25}, {50, 25}},
        {1, {0, 0}, {0.5f, 0.5f}, {100, 50}, 90, 1, false, {50, 25}, {50, 25}},
        {1, {0, 0}, {0.5f, 0.5f}, {100, 50}, 0, 1, false, {0, 0}, {0, 0}},
        {1, {0, 0}, {0.5f, 0.5f}, {100, 50}, 0, 1, true, {50, 25}, {0, 0}},
        {1, {10, 20}, {0, 0}, {100, 50}, 90, 1, true, {1, 0}, {10, 19}},  // clockwise
        {1, {10, 20}, {0, 0}, {100, 50}, 0, 2, true, {3, 4}, {16, 28}},
        {2, {10, 20}, {0, 0}, {100, 50}, 0, 2, true, {3, 4}, {16, 28}},
        {2, {10, 20}, {0.5f, 0.5f}, {100, 50}, 0, 1, true, {50, 25}, {10, 20}},
        {2, {0, 0}, {0.5f, 0.5f}, {100, 50}, 90, 1, false, {50, 25}, {50, 25}},
    };
    for (const TransformCase& c : cases) {
        __ccContentScaleFactor = c.factor;
        CCNode* parent = CCNode::node();
        CCNode* node = CCNode::node();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setIsRelativeAnchorPoint(c.relative);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        parent->addChild(node);
        CGPoint world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.expected.x, 1e-3) << "factor " << c.factor << " rotation " << c.rotation;
        EXPECT_NEAR(world.y, c.expected.y, 1e-3) << "factor " << c.factor << " rotation " << c.rotation;
        // Converting back must return the local point, within 1e-3.
        CGPoint back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
    }
}

TEST_F(NodeTest, PixelValuesFollowTheContentScale) {
    __ccContentScaleFactor = 2;
    CCNode* node = CCNode::node();
    node->setPosition(ccp(10, 20));
    // At factor 2, pixel values double: (10, 20) becomes (20, 40), and the 30 x 40 size becomes 60
    // x 80.
    EXPECT_TRUE(CGPointEqualToPoint(node->positionInPixels(), ccp(20, 40)));
    node->setVertexZ(5);
    EXPECT_EQ(node->vertexZ(), 5);
    node->setContentSize(CGSizeMake(30, 40));
    node->setAnchorPoint(ccp(0.5f, 0.25f));
    EXPECT_TRUE(CGSizeEqualToSize(node->contentSizeInPixels(), CGSizeMake(60, 80)));
    EXPECT_TRUE(CGPointEqualToPoint(node->anchorPointInPixels(), ccp(30, 20)));
    node->setPositionInPixels(ccp(8, 6));
    EXPECT_TRUE(CGPointEqualToPoint(node->position(), ccp(4, 3)));
    CGRect box = node->boundingBox();  // anchor (15, 10) in points, relative
    // Position (4, 3), which is the pixel value (8, 6) halved, minus the (15, 10) anchor gives an
    // origin of (-11, -7).
    EXPECT_TRUE(CGRectEqualToRect(box, CGRectMake(-11, -7, 30, 40)));
}

TEST_F(NodeTest, DrawSeesTheParentAndNodeMatricesInPixels) {
    for (float factor : {1.0f, 2.0f}) {
        __ccContentScaleFactor = factor;
        SoftwareMatrix::install();
        RecordingNode* parent = RecordingNode::make("p", nullptr);
        RecordingNode* child = RecordingNode::make("c", nullptr);
        parent->setPosition(ccp(100, 50));
        child->setPosition(ccp(10, 5));
        child->setVertexZ(3);
        parent->addChild(child);
        parent->visit();
        // The child's matrix folds in its parent: (100 + 10, 50 + 5, 3), multiplied by the factor
        // because drawing happens in pixels.
        EXPECT_FLOAT_EQ(child->drawnAt[0], 110 * factor);
        EXPECT_FLOAT_EQ(child->drawnAt[1], 55 * factor);
        EXPECT_FLOAT_EQ(child->drawnAt[2], 3 * factor);
        EXPECT_EQ(SoftwareMatrix::depth(), 1u);
    }
}

TEST_F(NodeTest, SetAnchorPointWithTheSameValueKeepsTheCachedTransform) {
    CCNode* node = CCNode::node();
    node->setContentSize(CGSizeMake(10, 10));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    CGAffineTransform before = node->nodeToParentTransform();
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    // Setting an equal anchor leaves the cached transform in place.
    EXPECT_TRUE(CGAffineTransformEqualToTransform(node->nodeToParentTransform(), before));
}

TEST_F(NodeTest, CameraOnlyMovesTheMatrixWhenDirty) {
    SoftwareMatrix::install();
    RecordingNode* node = RecordingNode::make("n", nullptr);
    // Just creating the camera leaves it clean, so the draw stays at the origin.
    node->camera();
    node->visit();
    EXPECT_FLOAT_EQ(node->drawnAt[0], 0);
    EXPECT_FLOAT_EQ(node->drawnAt[2], 0);
    __ccContentScaleFactor = 2;
    CCCamera* camera = node->camera();
    camera->setEyeX(10, 20, 30);
    float x, y, z;
    camera->eyeX(&x, &y, &z);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(z, 30);
    camera->setCenterX(1, 2, 3);
    // At factor 2, the stored centre is in pixels, so (1, 2, 3) is shown as (2, 4, 6).
    EXPECT_NE(camera->description().find("center = (2.00,4.00,6.00)"), std::string::npos);
    EXPECT_TRUE(camera->dirty());
    camera->restore();
    EXPECT_FALSE(camera->dirty());
    // An eye z of 10 points is 20 pixels, so the node draws at -20 once the camera applies.
    camera->setEyeX(0, 0, 10);
    node->visit();
    EXPECT_FLOAT_EQ(node->drawnAt[2], -20);  // looking down -z from 20 pixels
}

// A parent's non-default warp is copied down to each descendant when it is added. A child with its
// own non-default warp keeps it. Setting global immunity on the parent also reaches its
// grandchild.
TEST_F(NodeTest, ChildrenTakeANonDefaultWarpDownTheWholeSubtree) {
    CCNode* parent = CCNode::node();
    parent->setTimeWarpValue(0.5f);
    parent->setTimeWarpImmune(false);
    CCNode* child = CCNode::node();
    CCNode* grandchild = CCNode::node();
    child->addChild(grandchild);
    parent->addChild(child);
    for (CCNode* n : {child, grandchild}) {
        EXPECT_EQ(n->timeWarpValue(), 0.5f);
        EXPECT_FALSE(n->timeWarpImmune());
        EXPECT_TRUE(n->globalTimeWarpImmune());
    }
    CCNode* plain = CCNode::node();
    CCNode* own = CCNode::node();
    own->setTimeWarpValue(0.3f);
    plain->addChild(own);
    EXPECT_EQ(own->timeWarpValue(), 0.3f);
    parent->setGlobalTimeWarpImmune(false);
    EXPECT_FALSE(grandchild->globalTimeWarpImmune());
}

TEST_F(NodeTest, RunActionCopiesTheNodeWarpOverTheActionsOwn) {
    CCNode* node = CCNode::node();
    node->setTimeWarpImmune(false);
    node->setTimeWarpValue(0.5f);
    node->onEnter();
    CCMoveBy* move = CCMoveBy::actionWithDuration(1, ccp(100, 0));
    move->setTimeWarpImmune(true);
    move->setTimeWarpValue(3);
    node->runAction(move);
    EXPECT_FALSE(move->timeWarpImmune());
    // runAction puts the node's warp over the action's own: 3 becomes 0.5, and immunity is turned
    // off.
    EXPECT_EQ(move->timeWarpValue(), 0.5f);
    tick(0);
    tick(0.5f);
    // At warp 0.5, half a second moves the 1-second action a quarter of the way: 100 x 0.25 = 25.
    EXPECT_FLOAT_EQ(node->position().x, 25);
    // The node's warp changes reach the running action only through the manager.
    node->setTimeWarpValue(1);
    node->updateActionTimeWarp(1);
    tick(0.5f);
    // With the warp back at 1, another half second adds 50, making 75.
    EXPECT_FLOAT_EQ(node->position().x, 75);
    node->onExit();
}

TEST_F(NodeTest, GlobalNodeFactorIsSeparateFromTheActionsOne) {
    CCNode* node = CCNode::node();
    CCNode::setGlobalTimeWarp(0.25f);
    // The node's global factor does not change the action's global factor, which stays 1.
    EXPECT_EQ(node->globalTimeWarp(), 0.25f);
    CCMoveBy* move = CCMoveBy::actionWithDuration(1, ccp(100, 0));
    EXPECT_EQ(move->globalTimeWarp(), 1.0f);
}

TEST_F(NodeTest, ActionsAndUpdatesWaitUntilTheNodeEnters) {
    Log log;
    RecordingNode* node = RecordingNode::make("n", &log);
    node->runAction(CCMoveBy::actionWithDuration(1, ccp(10, 0)));
    node->scheduleUpdate();
    tick(0);
    tick(0.5f);
    // Before onEnter, neither the action nor the update advances.
    EXPECT_EQ(node->position().x, 0);
    EXPECT_TRUE(node->updates.empty());
    node->onEnter();
    tick(0.5f);
    tick(0.5f);
    // 5 is half of the 10-point move, and each of the two ticks after entering ran one update.
    EXPECT_FLOAT_EQ(node->position().x, 5);
    EXPECT_EQ(node->updates.size(), 2u);
    node->onExit();
}

TEST_F(NodeTest, RemovingWithCleanupExitsThenCleansAndDropsActions) {
    Log log;
    CCNode* parent = CCNode::node();
    parent->onEnter();
    RecordingNode* child = RecordingNode::make("c", &log);
    child->retain();
    parent->addChild(child);
    child->runAction(CCMoveBy::actionWithDuration(1, ccp(10, 0)));
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    parent->removeChild(child, true);
    // Removing with cleanup first exits the running child, then cleans it up.
    EXPECT_EQ(log, (Log{"c.enter", "c.exit", "c.cleanup"}));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->parent(), nullptr);
    CCNode* other = CCNode::node();
    other->addChild(child);
    // Cleanup drops the actions for good; adding the node to a new parent does not bring them
    // back.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    child->release();
    parent->onExit();
}

TEST_F(NodeTest, TagLookupReturnsTheFirstInZOrderAndRemovesIt) {
    CCNode* parent = CCNode::node();
    RecordingNode* late = RecordingNode::make("late", nullptr);
    RecordingNode* early = RecordingNode::make("early", nullptr);
    parent->addChild(late, 5, 7);
    parent->addChild(early, 1, 7);
    // Of two children with tag 7, the one at the lower z is found first, and removing by tag takes
    // only that one.
    EXPECT_EQ(parent->getChildByTag(7), early);
    parent->removeChildByTag(7, true);
    EXPECT_EQ(parent->getChildByTag(7), late);
    parent->removeChildByTag(99, true);  // nothing there: ignored
    EXPECT_EQ(parent->children()->count(), 1u);
}

TEST_F(NodeTest, DescriptionNamesClassAndTag) {
    CCNode* node = CCNode::node();
    node->setTag(42);
    EXPECT_NE(node->description().find("<CCNode = "), std::string::npos);
    EXPECT_NE(node->description().find("| Tag = 42>"), std::string::npos);
}

using NodeDeathTest = NodeTest;

// Scale fails when x and y differ, and the other calls abort on an invalid tag, a bad interval, a
// null selector, a second parent or a null child.
TEST_F(NodeDeathTest, ProgrammingErrorsStopWithTheirMessages) {
    CCNode* node = CCNode::node();
    node->setScaleX(2);
    node->setScaleY(3);
    EXPECT_DEATH(node->scale(), "CCNode#scale. ScaleX != ScaleY. Don't know which one to return");
    EXPECT_DEATH(node->getChildByTag(-1), "Invalid tag");
    EXPECT_DEATH(node->schedule(&RecordingNode::update, -1.0f), "Arguemnt must be positive");
    EXPECT_DEATH(node->schedule(static_cast<ccTimeSelector>(nullptr), 1.0f), "Argument must be non-nil");
    CCNode* child = CCNode::node();
    node->addChild(child);
    EXPECT_DEATH(CCNode::node()->addChild(child), "child already added. It can't be added again");
    EXPECT_DEATH(node->reorderChild(nullptr, 1), "Child must be non-nil");
}

}  // namespace
}  // namespace glimward::test
