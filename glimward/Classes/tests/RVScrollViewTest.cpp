/*
 * Drives RVScrollView through the Fingers touch helper and director ticks, and counts its scroll
 * and zoom reports with a delegate. Each test builds a view from a window size and a content size,
 * then checks an effect: the offset limits and their clamping, relocation, drags per direction,
 * touch claiming, inertia, pinch zoom, animated offsets, child placement and layout. Each view
 * built with makeView is exited with onExit at the end of its test or case. The last test expects
 * that direct init aborts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "EngineTest.h"
#include "RVScrollView.h"
#include "ScrollTestSupport.h"

namespace glimward::test {
namespace {

// Counts the view's reports. The counters are never reset automatically, so a test reusing the
// delegate across cases zeroes them itself.
struct CountingDelegate : RVScrollViewDelegate {
    void scrollViewDidScroll(RVScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(RVScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

class RVScrollViewTest : public DirectorTest {
protected:
    // The content size is set before onEnter, and the shared counting delegate is attached
    // afterwards.
    RVScrollView* makeView(CGSize viewSize, CGSize contentSize) {
        RVScrollView* view = RVScrollView::viewWithViewSize(viewSize);
        view->setContentSize(contentSize);
        view->onEnter();
        view->setDelegate(&delegate);
        return view;
    }
    static void expectPoint(CGPoint p, float x, float y) {
        EXPECT_FLOAT_EQ(p.x, x);
        EXPECT_FLOAT_EQ(p.y, y);
    }
    CountingDelegate delegate;
};

// For a 320 by 480 window, the minimum x is 480 minus the content height and the minimum y is 320
// minus the content width. Content 600 by 900 gives (-420, -280), 100 by 200 gives (280, 220), and
// 320 by 480 gives (0, 0). The maximum stays (0, 0).
TEST_F(RVScrollViewTest, LimitsTakeXFromTheHeightsAndYFromTheWidths) {
    struct Case { CGSize content; CGPoint min; };
    for (const Case& c : {Case{{600, 900}, {-420, -280}}, {{100, 200}, {280, 220}}, {{320, 480}, {0, 0}}}) {
        RVScrollView* view = makeView(CGSize{320, 480}, c.content);
        expectPoint(view->minContainerOffset(), c.min.x, c.min.y);
        expectPoint(view->maxContainerOffset(), 0, 0);
        // Clamping puts content smaller than the window at its (positive) minimum.
        view->setBounces(false);
        view->setContentOffset(CGPoint{-1000, 1000});
        // When the minimum exceeds the maximum (0), the result is the minimum. With 100 by 200
        // content, the offset (-1000, 1000) becomes (280, 220).
        expectPoint(view->contentOffset(), c.min.x, std::max(c.min.y, 0.0f));
        view->onExit();
    }
}

// Relocating content smaller than the window moves it from (-50, -50) to its minimum (280, 220),
// the same place clamping gives.
TEST_F(RVScrollViewTest, AContentSmallerThanTheWindowIsRelocatedToItsMinimum) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{100, 200});
    view->setContentOffset(CGPoint{-50, -50});
    view->relocateContainer(false);
    expectPoint(view->contentOffset(), 280, 220);
    view->onExit();
}

// The finger moves by (-30, -10) in total. Direction 2 moves both axes: -100 becomes -130 and
// -110. Near a limit, -440 and -285 are clamped to -420 and -280. Direction 0 moves only x, and
// direction 1 moves only y.
TEST_F(RVScrollViewTest, DragsMoveTheContentByTheFingerWithinTheLimits) {
    struct Case { int direction; CGPoint start; CGPoint end; };
    for (const Case& c : {Case{2, {-100, -100}, {-130, -110}}, {2, {-410, -275}, {-420, -280}},
                          {0, {-100, -100}, {-130, -100}}, {1, {-100, -100}, {-100, -110}}}) {
        RVScrollView* view = makeView(CGSize{320, 480}, CGSize{600, 900});
        view->setDirection(c.direction);
        view->setContentOffset(c.start);
        Fingers fingers(view);
        UITouch* t = fingers.down(200, 200);
        EXPECT_TRUE(fingers.claimed());
        fingers.move(t, 185, 195);
        fingers.move(t, 170, 190);
        expectPoint(view->contentOffset(), c.end.x, c.end.y);
        EXPECT_TRUE(view->isDragging());
        fingers.up(t);
        EXPECT_FALSE(view->isDragging());
        view->onExit();
    }
}

// A touch at (300, 400) lies outside the 100 by 100 window, yet it is claimed while the view is
// visible.
TEST_F(RVScrollViewTest, EveryTouchIsClaimedWhileVisibleAndNoneWhenHidden) {
    RVScrollView* view = makeView(CGSize{100, 100}, CGSize{600, 900});
    Fingers fingers(view);
    fingers.down(300, 400);
    EXPECT_TRUE(fingers.claimed());
    view->setVisible(false);
    fingers.down(10, 10);
    EXPECT_FALSE(fingers.claimed());
    view->onExit();
}

// A 20-point left drag released at once moves x 20 points on the first frame. Each later step is
// 0.98 of the one before (20, 19.6, 19.208 and so on), and movement stops once a step's square is
// at most 1. That makes 149 steps, which fit within 400 frames, and y stays put.
TEST_F(RVScrollViewTest, InertiaDecaysPerFrameUntilOnePointOrALimit) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{2000, 2000});
    view->setContentOffset(CGPoint{-200, -100});
    Fingers fingers(view);
    UITouch* t = fingers.down(200, 200);
    fingers.move(t, 180, 200);
    fingers.up(t);
    std::vector<float> steps;
    float last = view->contentOffset().x;
    for (int frame = 0; frame < 400; ++frame) {
        tick(1.0f / 60);
        const float x = view->contentOffset().x;
        if (x != last) steps.push_back(last - x);
        last = x;
    }
    std::vector<float> expected;
    for (float d = 20; ; ) {
        expected.push_back(d);
        d *= 0.98f;
        if (d * d <= 1) break;
    }
    ASSERT_EQ(steps.size(), expected.size());
    EXPECT_NEAR(steps[0], 20, 1e-3);
    EXPECT_NEAR(steps[1], 19.6, 1e-3);
    EXPECT_NEAR(steps[2], 19.208, 1e-3);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-2) << "frame " << i;
    EXPECT_FLOAT_EQ(view->contentOffset().y, -100);
    view->onExit();
}

// From offset (0, 0), the drag gives -20 and one inertia frame adds another -20. The offset then
// stays at -40.
TEST_F(RVScrollViewTest, InertiaOfContentAtALimitStopsAfterOneFrame) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{2000, 2000});
    Fingers fingers(view);
    UITouch* t = fingers.down(200, 200);
    fingers.move(t, 180, 200);
    fingers.up(t);
    for (int frame = 0; frame < 5; ++frame) tick(1.0f / 60);
    expectPoint(view->contentOffset(), -40, 0);
    view->onExit();
}

// The fingers start 100 points apart and end 150 apart, so the requested scale is 1.5. The
// expected scale is 1.5 capped at the maximum: 1 for a maximum of 1 and 1.2 for a maximum of 1.2.
// Two fingers do not count as a drag, and each move reports one zoom.
TEST_F(RVScrollViewTest, APinchAsksForTheRatioOfTheFingerDistancesWithinTheZoomLimits) {
    struct Case { float maxZoom; float scale; };
    for (const Case& c : {Case{1.0f, 1.0f}, {2.0f, 1.5f}, {1.2f, 1.2f}}) {
        RVScrollView* view = makeView(CGSize{320, 480}, CGSize{2000, 2000});
        view->setMaxZoomScale(c.maxZoom);
        Fingers fingers(view);
        UITouch* a = fingers.down(100, 200);
        UITouch* b = fingers.down(200, 200);
        EXPECT_FALSE(view->isDragging());
        fingers.move(b, 250, 200);
        EXPECT_FLOAT_EQ(view->zoomScale(), c.scale) << "max " << c.maxZoom;
        EXPECT_EQ(delegate.zooms, 1);
        delegate.zooms = 0;
        fingers.up(a);
        fingers.up(b);
        view->onExit();
    }
}

// At 60 frames a second, the target is reached in 14 to 17 frames, about a quarter second, with a
// scroll report on nearly every frame. After one more tick, further ticks report nothing.
TEST_F(RVScrollViewTest, AnAnimatedOffsetArrivesInAQuarterSecondReportingEveryFrame) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{2000, 2000});
    view->setContentOffset(CGPoint{-100, -50}, true);
    int frames = 0;
    for (; frames < 60 && !CGPointEqualToPoint(view->contentOffset(), CGPoint{-100, -50}); ++frames) tick(1.0f / 60);
    expectPoint(view->contentOffset(), -100, -50);
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);
    EXPECT_GE(delegate.scrolls, frames - 1);
    tick(1.0f / 60);
    const int reported = delegate.scrolls;
    for (int i = 0; i < 5; ++i) tick(1.0f / 60);
    EXPECT_EQ(delegate.scrolls, reported);
    view->onExit();
}

// addChild puts the child into the container with anchor (0, 0), and the view ignores a new anchor
// point.
TEST_F(RVScrollViewTest, ChildrenGoIntoTheContainerAndTheAnchorStays) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{600, 900});
    CCNode* child = CCNode::node();
    view->addChild(child);
    EXPECT_EQ(child->parent(), view->container());
    expectPoint(child->anchorPoint(), 0, 0);
    const CGPoint anchor = view->anchorPoint();
    view->setAnchorPoint(CGPoint{0.5f, 0.5f});
    expectPoint(view->anchorPoint(), anchor.x, anchor.y);
    view->onExit();
}

// The offset (50, -500) lies outside the limits (maximum x 0, minimum y -280). layout() leaves it
// alone until the scene is marked for layout, and then clamps it to (0, -280).
TEST_F(RVScrollViewTest, AViewMarkedForLayoutMovesItsContentBackInsideTheLimits) {
    RVScrollView* view = makeView(CGSize{320, 480}, CGSize{600, 900});
    CCScene* scene = CCScene::node();
    scene->addChild(view);
    view->setContentOffset(CGPoint{50, -500});
    view->nodeToParentTransform();
    view->layout();
    expectPoint(view->contentOffset(), 50, -500);
    scene->setNeedsLayout();
    view->layout();
    expectPoint(view->contentOffset(), 0, -280);
    view->onExit();
}

// A view must come from viewWithViewSize. Calling init on a plain instance aborts with this
// message.
TEST_F(RVScrollViewTest, PlainInitIsRefused) {
    EXPECT_DEATH(
        {
            RVScrollView view;
            view.init();
        },
        "RVScrollView: DO NOT initialize RVScrollview directly.");
}

}  // namespace
}  // namespace glimward::test
