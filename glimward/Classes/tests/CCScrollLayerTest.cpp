/*
 * Checks the paging scroll layer on a 480-point-wide window, where page i sits at x = 480 * i and
 * the layer shows it at -480 * i. makeLayer attaches the shared PageLog as delegate and calls
 * onEnter, which registers the layer's touch handler, so each test calls onExit before it ends.
 * Strokes go in through Fingers or straight through the dispatcher, and settle lets any page move
 * finish before positions and delegate calls are checked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CCScrollLayer.h"
#include "platform/CCTouchDispatcher.h"
#include "EngineTest.h"
#include "ScrollTestSupport.h"

namespace glimward::test {
namespace {

// Counts scrolling-start notices and keeps each reported page in order; tests clear it by
// assigning a fresh PageLog.
struct PageLog : CCScrollLayerDelegate {
    void scrollLayerScrollingStarted(CCScrollLayer*) override { ++starts; }
    void scrollLayer(CCScrollLayer*, int page) override { pages.push_back(page); }
    int starts = 0;
    std::vector<int> pages;
};

// A landscape window of 480 x 320 points.
class CCScrollLayerTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director->reshapeProjection(CGSize{480, 320});
    }
    CCScrollLayer* makeLayer(int pages, bool loop, int widthOffset = 0) {
        CCArray* nodes = CCArray::array();
        for (int i = 0; i < pages; ++i) nodes->addObject(CCNode::node());
        CCScrollLayer* layer = CCScrollLayer::nodeWithLayers(nodes, widthOffset, loop);
        layer->setDelegate(&log);
        layer->onEnter();
        return layer;
    }
    // Ninety ticks of 1/60 s advance 1.5 s, longer than any move duration checked here.
    static void settle() {
        for (int i = 0; i < 90; ++i) tick(1.0f / 60);
    }
    PageLog log;
};

TEST_F(CCScrollLayerTest, PagesSitOneStepApartAndAreShownAtMinusTheirPlace) {
    CCScrollLayer* layer = makeLayer(3, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<CCNode*>(layer->pages()->objectAtIndex(i))->position().x, 480.0f * i);
    layer->selectPage(1);
    EXPECT_EQ(layer->position().x, -480);
    EXPECT_EQ(layer->currentScreen(), 1);
    // A width offset of 40 puts pages 440 apart, so page 2 sits at 2 * 440 = 880.
    CCScrollLayer* overlapped = makeLayer(3, false, 40);
    EXPECT_EQ(static_cast<CCNode*>(overlapped->pages()->objectAtIndex(2))->position().x, 880);
    layer->onExit();
    overlapped->onExit();
}

// The page comes from the drag length past where sliding began, or from the release speed. Sliding
// begins at 370, so ending at 260 is 110 and turns the page, while 60 in a whole second springs
// back. A flick of 20 in 0.05 s still turns. A right swipe on page 0 stays put unless looping,
// where it reaches page -1.
TEST_F(CCScrollLayerTest, AReleaseSettlesOnThePageItsLengthOrSpeedChooses) {
    struct Stroke { float x; double t; };
    struct Case { const char* name; bool loop; std::vector<Stroke> path; double releaseAt; int page; };
    const std::vector<Case> cases = {
        {"110 after sliding began", false, {{400, 0}, {370, 0.1}, {260, 0.2}}, 0.5, 1},
        {"60 in one second", false, {{400, 0}, {370, 0.1}, {310, 0.5}}, 1.0, 0},
        {"flick of 20 in 0.05 s", false, {{400, 0}, {380, 0.02}}, 0.05, 1},
        {"right swipe on page 0", false, {{100, 0}, {130, 0.1}, {250, 0.2}}, 0.5, 0},
        {"right swipe looping", true, {{100, 0}, {130, 0.1}, {250, 0.2}}, 0.5, -1},
        {"tap", false, {{200, 0}}, 0.1, 0},
        {"short release at no time", false, {{400, 0}, {380, 0}}, 0, 0},
        {"long release at no time", false, {{400, 0}, {370, 0}, {200, 0}}, 0, 1},
    };
    for (const Case& c : cases) {
        CCScrollLayer* layer = makeLayer(3, c.loop);
        // The log is shared, so it is cleared per case; a page-0 result expects no notice because
        // the layer never left page 0.
        log = PageLog{};
        Fingers fingers(layer, 320);
        UITouch* t = fingers.down(c.path[0].x, 100, c.path[0].t);
        for (size_t i = 1; i < c.path.size(); ++i) fingers.move(t, c.path[i].x, 100, c.path[i].t);
        fingers.up(t, c.releaseAt);
        settle();
        EXPECT_EQ(layer->currentScreen(), c.page) << c.name;
        EXPECT_FLOAT_EQ(layer->position().x, -480.0f * c.page) << c.name;
        EXPECT_EQ(log.pages, c.page == 0 ? std::vector<int>{} : std::vector<int>{c.page}) << c.name;
        layer->onExit();
    }
}

TEST_F(CCScrollLayerTest, AFastReleaseMakesTheNextMoveShorter) {
    struct Case { float releaseX; double releaseAt; float mod; float seconds; };
    for (const Case& c : {Case{200, 1.0, 1, 0.6f}, {200, 0.1, 1, 0.4f}, {200, 1.0, 1.3f, 0.78f}, {200, 0.1, 1.3f, 0.52f}}) {
        CCScrollLayer* layer = makeLayer(3, false);
        layer->setMovePageTimeMod(c.mod);
        Fingers fingers(layer, 320);
        UITouch* t = fingers.down(400, 100, 0);
        fingers.move(t, 370, 100, 0.01);
        fingers.move(t, c.releaseX, 100, 0.02);
        fingers.up(t, c.releaseAt);
        // The move runs under kCCScrollLayerMoveTag, so its duration is readable right after
        // release, before any tick.
        CCAction* move = layer->getActionByTag(kCCScrollLayerMoveTag);
        ASSERT_TRUE(move);
        EXPECT_FLOAT_EQ(static_cast<CCFiniteTimeAction*>(move)->duration(), c.seconds);
        layer->onExit();
    }
}

TEST_F(CCScrollLayerTest, MovesOutsideThePagesAreRefusedWithoutLooping) {
    CCScrollLayer* layer = makeLayer(3, false);
    // Without looping, pages outside 0..2 return false and start nothing, and selecting page 7
    // leaves the layer at 0.
    EXPECT_FALSE(layer->moveToPage(5));
    EXPECT_FALSE(layer->moveToPage(-1));
    EXPECT_EQ(layer->getActionByTag(kCCScrollLayerMoveTag), nullptr);
    EXPECT_EQ(layer->currentScreen(), 0);
    layer->selectPage(7);
    EXPECT_EQ(layer->position().x, 0);
    CCScrollLayer* looping = makeLayer(3, true);
    // Looping wraps page numbers by the page count, so both 5 and -1 map to page 2.
    EXPECT_TRUE(looping->moveToPage(5));
    EXPECT_EQ(looping->getRelativePageForNum(5), 2);
    EXPECT_EQ(looping->getRelativePageForNum(-1), 2);
    layer->onExit();
    looping->onExit();
}

// On the last page (-960) sliding begins at 270 and the finger goes 100 further. A margin of 480
// shows all of it (-1060), 0 holds at -960, and 240 shows half (-1010).
TEST_F(CCScrollLayerTest, TheMarginDecidesHowFarADragPastTheLastPageShows) {
    struct Case { float margin; float x; };
    for (const Case& c : {Case{480, -1060}, {0, -960}, {240, -1010}}) {
        CCScrollLayer* layer = makeLayer(3, false);
        layer->selectPage(2);
        layer->setMarginOffset(c.margin);
        Fingers fingers(layer, 320);
        UITouch* t = fingers.down(300, 100, 0);
        fingers.move(t, 270, 100, 0.1);
        fingers.move(t, 170, 100, 0.2);
        EXPECT_FLOAT_EQ(layer->position().x, c.x) << "margin " << c.margin;
        EXPECT_EQ(log.starts, 1);
        log = PageLog{};
        layer->onExit();
    }
}

// The repeated move to page 1 finds the layer already there and selectPage is silent, so only
// three notices arrive.
TEST_F(CCScrollLayerTest, TheDelegateHearsOncePerMoveToAnotherPageButNotOfSelection) {
    CCScrollLayer* layer = makeLayer(3, false);
    layer->moveToPage(1);
    settle();
    layer->moveToPage(1);
    settle();
    layer->selectPage(2);
    layer->moveToPage(0);
    settle();
    layer->instantMoveToPage(2);
    EXPECT_EQ(log.pages, (std::vector<int>{1, 0, 2}));
    layer->onExit();
}

// Four dots 16 apart centered on x 240 run from 216 to 264.
TEST_F(CCScrollLayerTest, DotsSitSixteenApartAroundTheIndicator) {
    CCScrollLayer* layer = makeLayer(4, false);
    layer->setPagesIndicatorPosition(CGPoint{240, 40});
    const float expected[4] = {216, 232, 248, 264};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layer->pageIndicatorDotPosition(i).x, expected[i]);
        EXPECT_FLOAT_EQ(layer->pageIndicatorDotPosition(i).y, 40);
    }
    layer->onExit();
}

// Unforced, the layer sits at -129, just ahead of the -128 the button below uses. Forced, it sits
// one below the target, except at INT_MIN, where it stays. It never swallows.
TEST_F(CCScrollLayerTest, RegistrationIsBelowMenusAndUnderAForcedPriority) {
    struct Case { bool force; int target; int priority; };
    for (const Case& c : {Case{false, 0, -129}, {true, -200, -201}, {true, INT_MIN, INT_MIN}}) {
        CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
        dispatcher->setForcePrio(c.force);
        dispatcher->setTargetPrio(c.target);
        CCScrollLayer* layer = makeLayer(2, false);
        auto* handler = static_cast<CCTargetedTouchHandler*>(dispatcher->findHandler(layer));
        ASSERT_TRUE(handler);
        EXPECT_EQ(handler->priority(), c.priority);
        EXPECT_FALSE(handler->swallowsTouches());
        layer->onExit();
        // Purging gives the next case a fresh dispatcher without the forced settings.
        CCTouchDispatcher::purgeSharedDispatcher();
    }
}

// A button's handler below the layer: it claims and swallows the touch, as a menu does.
struct Button : NSObject, CCTargetedTouchDelegate {
    bool ccTouchBegan(UITouch*, UIEvent*) override {
        log.push_back("began");
        return true;
    }
    void ccTouchMoved(UITouch*, UIEvent*) override { log.push_back("moved"); }
    void ccTouchEnded(UITouch*, UIEvent*) override { log.push_back("fired"); }
    void ccTouchCancelled(UITouch*, UIEvent*) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

// The layer sees the touch before the button, which claims it. Once the slide starts, the button
// gets a cancel instead of an end and never fires, while the release still turns the page.
TEST_F(CCScrollLayerTest, ASlideTakesTheTouchFromTheButtonBeneath) {
    CCScrollLayer* layer = makeLayer(3, false);
    auto* button = new Button();
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    dispatcher->addTargetedDelegate(button, -128, true);
    auto* touch = new UITouch();
    UIEvent event{0};
    touch->setLocation(CGPoint{400, 200});
    dispatcher->touchesBegan(NSSet{touch}, &event);
    touch->moveTo(CGPoint{390, 200});
    dispatcher->touchesMoved(NSSet{touch}, &event);
    touch->moveTo(CGPoint{300, 200});
    // The later moves carry time 0.2, so the stroke spans 0.2 s from its start at 0.
    event.timestamp = 0.2;
    dispatcher->touchesMoved(NSSet{touch}, &event);
    touch->moveTo(CGPoint{200, 200});
    dispatcher->touchesMoved(NSSet{touch}, &event);
    dispatcher->touchesEnded(NSSet{touch}, &event);
    EXPECT_EQ(button->log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    settle();
    EXPECT_EQ(layer->currentScreen(), 1);
    layer->onExit();
    dispatcher->removeDelegate(button);
    button->release();
    touch->release();
}

// Building with no pages stops the process with this message.
TEST_F(CCScrollLayerTest, AnEmptyPageListIsRefused) {
    EXPECT_DEATH(CCScrollLayer::nodeWithLayers(CCArray::array(), 0, false),
                 "CCScrollLayer#initWithLayers:widthOffset: you must provide at least one layer!");
}

}  // namespace
}  // namespace glimward::test
