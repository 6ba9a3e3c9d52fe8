// The scroll layer on a real view: drags, overshoot, glides, bounces back, locks and clipping,
// driven by one finger through the touch dispatcher with the clock stepped by hand.
#include "CCScrollLayerExt.h"
#include "ScrollWidgetTestSupport.h"

#include "CCLayerColor.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace scrolltest;

namespace {

class Recorder : public CCScrollLayerExtDelegate {
public:
    void scrollLayerWillMove(CCScrollLayerExt*) override { calls.push_back("willMove"); }
    void scrollLayerDidBounce(CCScrollLayerExt*) override { calls.push_back("didBounce"); }
    void scrollLayerDidScroll(CCScrollLayerExt*) override { ++scrolls; }
    void scrollLayerDidStop(CCScrollLayerExt*) override { calls.push_back("didStop"); }
    std::vector<std::string> calls;
    int scrolls = 0;
};

// A window of 300 x 200 at (10, 100) onto 600 points of red content.
class TestScroll : public CCScrollLayerExt {
public:
    TestScroll() : CCScrollLayerExt(CCRect(10, 100, 300, 200)) {
        autorelease();
        getContainer()->setContentSize(CCSize(300, 600));
        getContainer()->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 300, 600));
        scrollToTop();
    }
};

class ScrollLayerTest : public ScrollWidgetTest {
protected:
    TestScroll* runScroll() {
        TestScroll* layer = new TestScroll();
        layer->setDelegate(&recorder);
        show(layer);
        return layer;
    }
    float containerY(TestScroll* layer) { return layer->getContainer()->getPosition().y; }
    Recorder recorder;
};

TEST_F(ScrollLayerTest, StartsAtTheTopAndDeclinesTouchesOutsideItsWindow) {
    TestScroll* layer = runScroll();
    EXPECT_FLOAT_EQ(layer->minContainerY(), 200 - 600);
    EXPECT_FLOAT_EQ(containerY(layer), -400);
    layer->setContentOffsetY(150);
    EXPECT_FLOAT_EQ(containerY(layer), -250);
    layer->scrollToTop();
    for (CCPoint outside : {CCPoint(5, 150), CCPoint(100, 99), CCPoint(100, 301)}) {
        drag(outside, CCPoint(outside.x, outside.y + 80));
        touch(CCTOUCHENDED, CCPoint(outside.x, outside.y + 80));
        EXPECT_FLOAT_EQ(containerY(layer), -400) << outside.x << "," << outside.y;
        EXPECT_FALSE(layer->getIsTouching());
    }
    EXPECT_EQ(recorder.scrolls, 0);
}

TEST_F(ScrollLayerTest, OverdragStopsAtTheMarginAndSlowReleaseBouncesBackIn) {
    TestScroll* layer = runScroll();
    // Pulling the content down past its top: the container may go 50 below its lowest y.
    drag(CCPoint(100, 290), CCPoint(100, 110), 6);
    EXPECT_FLOAT_EQ(containerY(layer), -450);
    EXPECT_TRUE(layer->getIsMoving());
    EXPECT_EQ(recorder.scrolls, 6);
    wait(2.0);  // a slow release
    touch(CCTOUCHENDED, CCPoint(100, 110));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"willMove"});
    std::vector<float> path;
    for (int i = 0; i < 18; ++i) {
        frame();
        path.push_back(containerY(layer));
    }
    for (std::size_t i = 1; i < path.size(); ++i) EXPECT_GE(path[i], path[i - 1]) << "step " << i;
    EXPECT_GT(path[8], -450);
    EXPECT_LT(path[8], -400);
    frames(2);
    EXPECT_FLOAT_EQ(containerY(layer), -400);
    EXPECT_FALSE(layer->getIsMoving());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"willMove", "didBounce"}));
}

TEST_F(ScrollLayerTest, FlickGlidesAndIsCutAtTheBounceMargin) {
    struct Case {
        float dy;         // finger travel, up is positive
        float glideEnd;   // where the glide stops
        int glideFrames;  // 0.1 s when cut at a margin, else 0.3 s
        float restY;
    };
    // From the top (y -400) a 150-point flick up carries the container 150 further, within its
    // limits; a 350-point flick would pass the highest y 0 + 50, so it is cut there and bounces to 0.
    for (const Case& c : {Case{150, -100, 18, -100}, {350, 50, 6, 0}}) {
        TestScroll* layer = runScroll();
        recorder.calls.clear();
        touch(CCTOUCHBEGAN, CCPoint(100, 110));
        frame();
        touch(CCTOUCHMOVED, CCPoint(100, 110 + c.dy));
        EXPECT_FLOAT_EQ(containerY(layer), -400 + c.dy);
        touch(CCTOUCHENDED, CCPoint(100, 110 + c.dy));
        ASSERT_FALSE(recorder.calls.empty());
        EXPECT_EQ(recorder.calls.front(), "willMove");
        std::vector<float> path;
        for (int i = 0; i < 40; ++i) {
            frame();
            path.push_back(containerY(layer));
        }
        int reached = -1;
        for (std::size_t i = 0; i < path.size() && reached < 0; ++i) {
            if (std::fabs(path[i] - c.glideEnd) < 1e-3f) reached = static_cast<int>(i) + 1;
        }
        // The first frame of an action starts its clock; the glide ends within a frame of its time.
        EXPECT_GE(reached, c.glideFrames) << "dy " << c.dy;
        EXPECT_LE(reached, c.glideFrames + 2) << "dy " << c.dy;
        for (float y : path) EXPECT_LE(y, 50.0f + 1e-3f) << "dy " << c.dy;
        EXPECT_NEAR(path.back(), c.restY, 1e-3) << "dy " << c.dy;
        const std::vector<std::string> expected = c.dy == 350
                                                      ? std::vector<std::string>{"willMove", "willMove", "didBounce"}
                                                      : std::vector<std::string>{"willMove", "didStop"};
        EXPECT_EQ(recorder.calls, expected) << "dy " << c.dy;
    }
}

TEST_F(ScrollLayerTest, ReleaseWithoutMovementNeverGlides) {
    TestScroll* layer = runScroll();
    touch(CCTOUCHBEGAN, CCPoint(100, 200));
    touch(CCTOUCHENDED, CCPoint(100, 200));  // no time passed either
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"didStop"});
    EXPECT_EQ(layer->getContainer()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(containerY(layer), -400);
}

TEST_F(ScrollLayerTest, LocksKeepDragsOnOneAxis) {
    struct Case {
        bool lockHorizontal, lockVertical;
        float dx, dy;
    };
    for (const Case& c :
         {Case{false, false, 30, 40}, {true, false, 0, 40}, {false, true, 30, 0}, {true, true, 30, 0}}) {
        TestScroll* layer = runScroll();
        layer->setLockHorizontal(c.lockHorizontal);
        layer->setLockVertical(c.lockVertical);
        drag(CCPoint(100, 150), CCPoint(130, 190));
        EXPECT_FLOAT_EQ(layer->getContainer()->getPosition().x, c.dx);
        EXPECT_FLOAT_EQ(containerY(layer), -400 + c.dy);
        touch(CCTOUCHCANCELLED, CCPoint(130, 190));
    }
}

TEST_F(ScrollLayerTest, NewTouchStopsAGlide) {
    TestScroll* layer = runScroll();
    touch(CCTOUCHBEGAN, CCPoint(100, 110));
    frame();
    touch(CCTOUCHMOVED, CCPoint(100, 210));
    touch(CCTOUCHENDED, CCPoint(100, 210));
    frames(3);
    const float caught = containerY(layer);
    touch(CCTOUCHBEGAN, CCPoint(100, 150));
    frames(20);
    EXPECT_FLOAT_EQ(containerY(layer), caught);
    touch(CCTOUCHENDED, CCPoint(100, 150));
}

TEST_F(ScrollLayerTest, DrawingIsClippedToTheWindow) {
    struct Case {
        float scale;
        bool visible, clips;
        int insideX, insideY, outsideX, outsideY;
        bool outsideRed;
    };
    // The window spans x 10..310 and y 100..300; scaled by 2 it clips to twice its size.
    for (const Case& c : {Case{1, true, true, 150, 200, 150, 90, false},
                          {1, true, true, 150, 290, 5, 200, false},
                          {1, true, false, 150, 200, 150, 90, true},
                          {2, true, true, 150, 420, 150, 90, false}}) {
        TestScroll* layer = runScroll();
        layer->setScale(c.scale);
        layer->setAnchorPoint(CCPoint(0, 0));
        layer->setClipsToBounds(c.clips);
        drawScene();
        EXPECT_EQ(pixel(c.insideX, c.insideY)[0], 255) << "scale " << c.scale;
        EXPECT_EQ(pixel(c.outsideX, c.outsideY)[0], c.outsideRed ? 255 : 0) << "scale " << c.scale;
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    }
}

TEST_F(ScrollLayerTest, HiddenLayerSetsNoScissorBoxButLeavesTheTestOff) {
    TestScroll* layer = runScroll();
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    layer->setVisible(false);
    layer->beginClipping(CCRect(0, 0, 300, 200));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[3], 4);
    layer->visit();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// A phone with two pixels per point, set up as the game does: the view is attached first, then
// the content scale goes to 2, so the scene keeps scale 1 and only the pixels double.
class ScrollLayerRetinaTest : public ScrollLayerTest {
protected:
    ScrollLayerRetinaTest() { deviceScale = 2; }
};

TEST_F(ScrollLayerRetinaTest, ClipBoxCoversTheWindowInPixelsNotTwiceIt) {
    ASSERT_TRUE(director->enableRetinaDisplay(true));
    ASSERT_FLOAT_EQ(director->getScreenScaleFactor(), 1);
    TestScroll* layer = runScroll();
    // Content now runs from y -100 to 500 points, past the window (100..300) on both sides.
    layer->setContentOffsetY(200);
    drawScene();
    struct Case {
        int x, y;  // pixels
        bool red;
    };
    // The window spans pixels 20..620 across and 200..600 up.
    for (const Case& c : {Case{300, 205, true},
                          {300, 595, true},
                          {25, 400, true},
                          {615, 400, true},
                          {300, 195, false},
                          {300, 605, false},
                          {300, 900, false}}) {
        EXPECT_EQ(pixel(c.x, c.y)[0], c.red ? 255 : 0) << c.x << "," << c.y;
    }
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
