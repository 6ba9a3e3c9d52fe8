/*
 * Checks how a node places points in its parent and in world space, and when its transform caches
 * are marked stale. It also checks the order in which a node draws its children, how visiting uses
 * and restores the model-view matrix stack, how enter and exit pass down the tree, when actions
 * and timers start to run, and how children are found by tag or refused. Every test runs in
 * EngineFixture, which pushes an autorelease pool before the test and pops it and purges the
 * shared services after, so nodes from create() need no manual release. The small node subclasses
 * here expose protected state or record what a visit hands them.
 */
#include <cmath>

#include "CCActionInterval.h"
#include "CCCamera.h"
#include "NodeTestSupport.h"
#include "platform/LogCapture.h"

using namespace engine;
using namespace enginetest;

namespace {

class NodeTest : public EngineFixture {};

// Joins the strings with single spaces and no space at either end, so {"b","P"} gives "b P" and an
// empty vector gives "". Draw and lifecycle logs can then be compared as one string.
std::string join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : " ") + item;
    return out;
}

// Exposes the transform caches' flags so a no-op setter can be seen not to dirty them.
class FlagNode : public CCNode {
public:
    // True if either the forward or the inverse transform cache would be rebuilt on its next read.
    bool dirty() const { return m_bTransformDirty || m_bInverseDirty; }
};

// Remembers the model-view translation it was drawn with.
class MatrixProbe : public CCNode {
public:
    // Runs during visit, so it copies whatever is on top of the model-view stack at that moment;
    // the test reads x, y and z translation from elements 12, 13 and 14.
    void draw() override { matrixStackGet(kMatrixModeModelView, &seen); }
    Mat4 seen{};
};

class Ticker : public CCNode {
public:
    // The scheduled selector; the float step is ignored and only the number of calls is counted.
    void tickOnce(float) { ++fired; }
    int fired = 0;
};

}  // namespace

// For each case a fresh node is mapped from its own space to its parent's, then mapped back to
// test the inverse. Worked case "rotation about the anchor": a 10x10 size with anchor 0.5 puts the
// anchor at (5,5), (10,5) minus it is (5,0), a clockwise quarter turn gives (0,-5), and the
// position (0,0) leaves that as is. In "scale about the anchor", (10,10)-(5,5)=(5,5), doubled to
// (10,10), plus (100,100) gives (110,110).
TEST_F(NodeTest, MapsNodePointsIntoItsParent) {
    struct Case {
        const char* name;
        float rotation, scale, skewX;
        CCSize size;
        CCPoint anchor, position, in, out;
        bool ignoreAnchor;
    };
    const Case cases[] = {
        {"rotation 90 turns clockwise", 90, 1, 0, CCSize(0, 0), CCPoint(0, 0), CCPoint(10, 0), CCPoint(1, 0),
         CCPoint(10, -1), false},
        {"anchor centre shifts the origin", 0, 1, 0, CCSize(100, 50), CCPoint(0.5f, 0.5f), CCPoint(0, 0),
         CCPoint(0, 0), CCPoint(-50, -25), false},
        {"ignoring the anchor keeps the origin", 0, 1, 0, CCSize(100, 50), CCPoint(0.5f, 0.5f), CCPoint(0, 0),
         CCPoint(0, 0), CCPoint(0, 0), true},
        {"rotation about the anchor", 90, 1, 0, CCSize(10, 10), CCPoint(0.5f, 0.5f), CCPoint(0, 0),
         CCPoint(10, 5), CCPoint(0, -5), false},
        {"scale about the anchor", 0, 2, 0, CCSize(10, 10), CCPoint(0.5f, 0.5f), CCPoint(100, 100),
         CCPoint(10, 10), CCPoint(110, 110), false},
        {"skew x leans y into x", 0, 1, 45, CCSize(0, 0), CCPoint(0, 0), CCPoint(0, 0), CCPoint(0, 1),
         CCPoint(1, 1), false},
        {"skew with anchor pivots on the anchor", 0, 1, 45, CCSize(10, 10), CCPoint(0.5f, 0.5f),
         CCPoint(0, 0), CCPoint(5, 5), CCPoint(0, 0), false},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        node->setSkewX(c.skewX);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        const CCPoint p = CCAffineTransformApplyToPoint(c.in, node->nodeToParentTransform());
        EXPECT_NEAR(p.x, c.out.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-4f) << c.name;
        // Mapping the result back must give the input again, so a stale or wrong inverse cache
        // fails here even when the forward map is right.
        const CCPoint back = CCAffineTransformApplyToPoint(p, node->parentToNodeTransform());
        EXPECT_NEAR(back.x, c.in.x, 1e-4f) << c.name;
        EXPECT_NEAR(back.y, c.in.y, 1e-4f) << c.name;
    }
}

// The child maps (1,1) to (11,1). The parent doubles that to (22,2) and adds its position (100,0),
// which gives (122,2).
TEST_F(NodeTest, WorldTransformChainsAncestors) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    child->setPosition(10, 0);
    parent->addChild(child);
    const CCPoint world = child->convertToWorldSpace(CCPoint(1, 1));
    EXPECT_FLOAT_EQ(world.x, 122);
    EXPECT_FLOAT_EQ(world.y, 2);
    const CCPoint local = child->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 1, 1e-5f);
    EXPECT_NEAR(local.y, 1, 1e-5f);
}

TEST_F(NodeTest, SettingTheSameAnchorOrSizeLeavesTheCacheClean) {
    FlagNode* node = new FlagNode();
    node->setContentSize(CCSize(10, 10));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Reads both transforms so both caches are built and clean before the no-op setters run.
    node->nodeToParentTransform();
    node->parentToNodeTransform();
    ASSERT_FALSE(node->dirty());
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setContentSize(CCSize(10, 10));
    node->ignoreAnchorPointForPosition(false);
    EXPECT_FALSE(node->dirty());
    node->setContentSize(CCSize(20, 10));
    EXPECT_TRUE(node->dirty());
    // A new width of 20 with anchor 0.5 must give 10 for the anchor in points, so the anchor was
    // recomputed from the new size.
    EXPECT_FLOAT_EQ(node->getAnchorPointInPoints().x, 10);
    // The node was made with new and never autoreleased, so the test releases it itself.
    node->release();
}

// Children with negative z draw before the parent's own draw, logged as "P", and the rest draw
// after it. Equal z keeps the order children arrived in, and reorderChild counts as a new arrival,
// so "a" moves behind "b" even with an unchanged z.
TEST_F(NodeTest, DrawsByZThenArrival) {
    struct Child { const char* name; int z; };
    struct Case {
        const char* name;
        std::vector<Child> children;
        int reorder;  // index of the child reordered after a first visit, or -1
        int reorderZ;
        const char* expected;
    };
    const Case cases[] = {
        {"negative z before the parent", {{"a", 1}, {"b", -1}, {"c", 0}}, -1, 0, "b P c a"},
        {"equal z keeps arrival order", {{"a", 0}, {"b", 0}}, -1, 0, "P a b"},
        {"reorder with same z goes last", {{"a", 0}, {"b", 0}}, 0, 0, "P b a"},
        {"reorder below the parent", {{"a", 0}, {"b", 0}, {"c", 0}}, 2, -1, "c P a b"},
        {"reorder of the last keeps it last", {{"a", 2}, {"b", 2}}, 1, 2, "P a b"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        RecordingNode* parent = RecordingNode::create("P", &log);
        for (size_t i = 0; i < c.children.size(); ++i)
            parent->addChild(RecordingNode::create(c.children[i].name, &log), c.children[i].z, static_cast<int>(i));
        // The first visit puts the children in draw order before any reorder. Only the second
        // visit is logged, because the log is cleared after the reorder.
        parent->visit();
        if (c.reorder >= 0)
            parent->reorderChild(parent->getChildByTag(c.reorder), c.reorderZ);
        log.clear();
        parent->visit();
        EXPECT_EQ(join(log), c.expected) << c.name;
    }
}

// The probe's translation is its parent's (10,20) plus its own (1,2) and vertex z 3, so (11,22,3).
// The deep probe sits under 40 links of (1,0) each, so its x is 10+40=50. After the visit the
// stack must be back to one entry, and a capacity of at least 80 shows it grew past its first
// slots.
TEST_F(NodeTest, VisitNeedsOnlyTheMatrixStackAndRestoresIt) {
    CCNode* root = CCNode::create();
    root->setPosition(10, 20);
    MatrixProbe* probe = new MatrixProbe();
    probe->autorelease();
    probe->setPosition(1, 2);
    probe->setVertexZ(3);
    root->addChild(probe);

    // Deeper than the stack's first 30 slots, so it grows while visiting.
    CCNode* chain = root;
    for (int i = 0; i < 40; ++i) {
        CCNode* next = CCNode::create();
        next->setPosition(1, 0);
        chain->addChild(next);
        chain = next;
    }
    MatrixProbe* deep = new MatrixProbe();
    deep->autorelease();
    chain->addChild(deep);

    root->visit();
    EXPECT_FLOAT_EQ(probe->seen.mat[12], 11);
    EXPECT_FLOAT_EQ(probe->seen.mat[13], 22);
    EXPECT_FLOAT_EQ(probe->seen.mat[14], 3);
    EXPECT_FLOAT_EQ(deep->seen.mat[12], 50);
    EXPECT_EQ(matrixStackDepth(kMatrixModeModelView), 1);
    EXPECT_GE(matrixStackCapacity(kMatrixModeModelView), 80);

    // The default camera multiplies by the identity.
    probe->getCamera();
    root->visit();
    EXPECT_FLOAT_EQ(probe->seen.mat[12], 11);
}

// Only "R" is logged: the hidden child and its own child "K" are not drawn at all.
TEST_F(NodeTest, InvisibleNodesAreSkippedWithTheirSubtree) {
    std::vector<std::string> log;
    RecordingNode* root = RecordingNode::create("R", &log);
    RecordingNode* hidden = RecordingNode::create("H", &log);
    hidden->addChild(RecordingNode::create("K", &log));
    hidden->setVisible(false);
    root->addChild(hidden);
    root->visit();
    EXPECT_EQ(join(log), "R");
}

// Enter calls reach the tree top-down, and every enter comes before any enterDone. removeChild
// with cleanup sends exitStart, exit and cleanup to the child and then to its subtree, and unsets
// the parent. Calling onExit directly on the root sends exit alone, with no exitStart.
TEST_F(NodeTest, EnterAndExitCascadeThroughTheTree) {
    std::vector<std::string> log;
    RecordingNode* root = RecordingNode::create("R", &log);
    RecordingNode* child = RecordingNode::create("C", &log);
    child->addChild(RecordingNode::create("G", &log));
    root->addChild(child);
    EXPECT_TRUE(log.empty()) << "a node that is not running passes nothing on";

    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(join(log), "R.enter C.enter G.enter R.enterDone C.enterDone G.enterDone");
    EXPECT_TRUE(child->isRunning());

    log.clear();
    root->addChild(RecordingNode::create("N", &log));
    EXPECT_EQ(join(log), "N.enter N.enterDone") << "a child added to a running node enters at once";

    log.clear();
    root->removeChild(child, true);
    EXPECT_EQ(join(log), "C.exitStart G.exitStart C.exit G.exit C.cleanup G.cleanup");
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);

    log.clear();
    root->onExit();
    EXPECT_EQ(join(log), "R.exit N.exit");
    EXPECT_FALSE(root->isRunning());
}

TEST_F(NodeTest, ActionsAndTimersWaitUntilTheNodeEnters) {
    Ticker* node = new Ticker();
    node->autorelease();
    node->runAction(CCMoveBy::create(1, CCPoint(10, 0)));
    node->schedule(schedule_selector(Ticker::tickOnce));
    for (int i = 0; i < 3; ++i)
        tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
    EXPECT_EQ(node->fired, 0);

    node->onEnter();
    tick(0.5f);  // first step of each: starts the clocks
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 5);
    EXPECT_EQ(node->fired, 1);

    // Paused again on exit, the move keeps its elapsed time.
    node->onExit();
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 5);
    node->onEnter();
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 10);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // After cleanup the timer must not fire in later frames, so the count is 2 after the last
    // frame.
    node->cleanup();
    tick(0.5f);
    EXPECT_EQ(node->fired, 2);
}

// Two children share tag 7. Lookup and removal take the first one added, removing an unknown tag
// changes nothing, and removeFromParent detaches the child that is left.
TEST_F(NodeTest, TagsFindAndRemoveTheFirstMatch) {
    CCNode* parent = CCNode::create();
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), first);
    parent->removeChildByTag(7, true);
    EXPECT_EQ(parent->getChildByTag(7), second);
    parent->removeChildByTag(99, true);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    second->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RefusesNullAndAlreadyParentedChildren) {
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* child = CCNode::create();
    // Holds any log output from the refused calls below inside the capture.
    platform::LogCapture quiet;
    a->addChild(child);
    // The child already has parent a, so it must stay under a and b must get no child. A null
    // child is refused as well.
    b->addChild(child);
    a->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, TweenHookLogsValueAndKey) {
    platform::LogCapture log;
    // Expects exactly one log line holding the value with six decimals and then the key.
    CCNode::create()->updateTween(0.5f, "opacity");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Tween called 0.500000 opacity"), std::string::npos) << log.lines[0];
}
