// The paged scroll layer on a real view: page turns by distance and by flick, slides, edges,
// looping past either end, cancelled touches, the dots, and jumping straight to a page.
#include "PlimScrollLayer.h"
#include "ScrollWidgetTestSupport.h"

#include "CCArray.h"
#include "CCLayerColor.h"
#include "CCSprite.h"
#include "CCTouchHandler.h"

using namespace engine;
using namespace scrolltest;

namespace {

class PlimScrollLayerTest : public ScrollWidgetTest {
protected:
    // Pages coloured by index: page i is red i x 60 + 15.
    PlimScrollLayer* runPages(int count, bool loops) {
        CCArray* pages = CCArray::create();
        for (int i = 0; i < count; ++i)
            pages->addObject(CCLayerColor::create(ccColor4B{static_cast<GLubyte>(i * 60 + 15), 0, 0, 255}));
        PlimScrollLayer* layer = PlimScrollLayer::create(pages, 0, loops);
        EXPECT_NE(layer, nullptr);
        show(layer);
        return layer;
    }
    float scrollX(PlimScrollLayer* layer) { return layer->getPagesLayer()->getPosition().x; }
    // The page under the screen's centre, by the colour drawn there; -1 for none.
    int pageOnScreen() {
        drawScene();
        const Pixel p = pixel(160, 300);
        return p[0] == 0 ? -1 : (p[0] - 15 + 30) / 60;
    }
    int selectedDot(PlimScrollLayer* layer) {
        int found = -1;
        for (unsigned int i = 0; i < layer->getDots()->count(); ++i) {
            if (static_cast<CCSprite*>(layer->getDots()->objectAtIndex(i))->getColor().r == 255)
                found = static_cast<int>(i);
        }
        return found;
    }
    // A swipe of dx points with frames in between, then release after `hold` seconds more.
    void swipe(float dx, double hold = 0.0) {
        drag(CCPoint(160, 240), CCPoint(160 + dx, 240), 3);
        wait(hold);
        touch(CCTOUCHENDED, CCPoint(160 + dx, 240));
    }
    void settleSlide() { frames(70); }
};

TEST_F(PlimScrollLayerTest, SwipeDistancesAndSpeedsDecideThePageTurn) {
    struct Case {
        float dx;
        double hold;  // seconds the finger rests before lifting
        int page;
    };
    // 100 always turns; 25 or more turns when the release is faster than 0.3 points a second,
    // which every real release is; a slow 30-point release after 200 s does not.
    for (const Case& c : {Case{-100, 0, 1}, {-30, 0, 1}, {-24, 0, 0}, {-30, 200, 0}, {-39, 0, 1}, {30, 0, 0}}) {
        PlimScrollLayer* layer = runPages(3, false);
        swipe(c.dx, c.hold);
        settleSlide();
        EXPECT_EQ(layer->getCurrentPage(), c.page) << c.dx << " hold " << c.hold;
        EXPECT_FLOAT_EQ(scrollX(layer), -320.0f * c.page) << c.dx;
        EXPECT_EQ(selectedDot(layer), c.page);
    }
}

TEST_F(PlimScrollLayerTest, DragFollowsTheFingerAndTheSlideSettlesAfterItsTime) {
    PlimScrollLayer* layer = runPages(3, false);
    touch(CCTOUCHBEGAN, CCPoint(250, 240));
    frame();
    touch(CCTOUCHMOVED, CCPoint(211, 240));
    EXPECT_FLOAT_EQ(scrollX(layer), 0) << "39 points do not start a drag";
    touch(CCTOUCHMOVED, CCPoint(210, 240));
    EXPECT_FLOAT_EQ(scrollX(layer), 0) << "the drag starts where the finger is";
    touch(CCTOUCHMOVED, CCPoint(60, 240));
    EXPECT_FLOAT_EQ(scrollX(layer), -150);
    touch(CCTOUCHENDED, CCPoint(60, 240));
    EXPECT_TRUE(layer->getIsSliding());
    EXPECT_EQ(layer->getCurrentPage(), 1);
    // A fast release slides for 0.48 s; the page settles when the slide is over.
    frames(29);
    EXPECT_NE(layer->getPagesLayer()->getActionByTag(2), nullptr);
    frames(3);
    EXPECT_EQ(layer->getPagesLayer()->getActionByTag(2), nullptr);
    EXPECT_FLOAT_EQ(scrollX(layer), -320);
    EXPECT_EQ(selectedDot(layer), 1);
}

TEST_F(PlimScrollLayerTest, PullingPastTheFirstPageFollowsByTheEdgeLimit) {
    struct Case {
        float limit;
        float expected;
    };
    for (const Case& c : {Case{320, 100}, {160, 50}}) {
        PlimScrollLayer* layer = runPages(3, false);
        layer->setEdgeDragLimit(c.limit);
        touch(CCTOUCHBEGAN, CCPoint(100, 240));
        frame();
        touch(CCTOUCHMOVED, CCPoint(140, 240));  // the drag starts here
        touch(CCTOUCHMOVED, CCPoint(240, 240));
        EXPECT_FLOAT_EQ(scrollX(layer), c.expected) << c.limit;
        touch(CCTOUCHENDED, CCPoint(240, 240));
        settleSlide();
        EXPECT_EQ(layer->getCurrentPage(), 0) << "without looping the first page stays";
    }
}

TEST_F(PlimScrollLayerTest, LoopingWrapsAroundBothEnds) {
    PlimScrollLayer* layer = runPages(4, true);
    EXPECT_EQ(pageOnScreen(), 0);
    swipe(120);  // right on page 0
    settleSlide();
    EXPECT_EQ(layer->getCurrentPage(), -1);
    EXPECT_EQ(pageOnScreen(), 3);
    EXPECT_EQ(selectedDot(layer), 3);
    for (int page : {0, 1, 2, 3, 4}) {
        swipe(-120);
        settleSlide();
        EXPECT_EQ(layer->getCurrentPage(), page);
        EXPECT_EQ(pageOnScreen(), page % 4) << page;
        EXPECT_EQ(selectedDot(layer), page % 4) << page;
    }
}

TEST_F(PlimScrollLayerTest, OpeningALoopingLayerAtAnyPageShowsThatPage) {
    for (int page : {3, 2, 1, 0}) {
        PlimScrollLayer* layer = runPages(4, true);
        layer->moveToPage(page);
        EXPECT_EQ(layer->getCurrentPage(), page);
        EXPECT_EQ(pageOnScreen(), page) << "opened at " << page;
        EXPECT_EQ(selectedDot(layer), page);
    }
}

TEST_F(PlimScrollLayerTest, CancelledTouchPutsThePageBackAtOnce) {
    PlimScrollLayer* layer = runPages(3, false);
    layer->moveToPage(1);
    touch(CCTOUCHBEGAN, CCPoint(200, 240));
    frame();
    touch(CCTOUCHMOVED, CCPoint(150, 240));
    touch(CCTOUCHMOVED, CCPoint(60, 240));
    EXPECT_FLOAT_EQ(scrollX(layer), -320 - 90);
    touch(CCTOUCHCANCELLED, CCPoint(60, 240));
    EXPECT_FLOAT_EQ(scrollX(layer), -320);
    EXPECT_EQ(layer->getPagesLayer()->numberOfRunningActions(), 0u);
    EXPECT_EQ(selectedDot(layer), 1);
}

TEST_F(PlimScrollLayerTest, DotsSitInARowAroundTheirCentre) {
    PlimScrollLayer* layer = runPages(3, false);
    ASSERT_EQ(layer->getDots()->count(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        const CCPoint at = static_cast<CCSprite*>(layer->getDots()->objectAtIndex(i))->getPosition();
        EXPECT_FLOAT_EQ(at.x, 160 + 16.0f * (static_cast<float>(i) - 1));
        EXPECT_FLOAT_EQ(at.y, 60);
    }
    EXPECT_EQ(selectedDot(layer), 0);
    EXPECT_EQ(PlimScrollLayer::create(nullptr, 0, true), nullptr);
}

TEST_F(PlimScrollLayerTest, RegistersJustAheadOfAForcedPriority) {
    struct Case {
        bool force;
        int expected;
    };
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    for (const Case& c : {Case{false, -138}, {true, -501}}) {
        dispatcher->setForcePrio(c.force);
        dispatcher->setTargetPrio(-500);
        PlimScrollLayer* layer = runPages(2, true);
        CCTouchHandler* handler = dispatcher->findHandler(layer);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getPriority(), c.expected) << c.force;
    }
    dispatcher->setForcePrio(false);
    dispatcher->setTargetPrio(0);
}

}  // namespace
