/*
 * Tests for the scene director and its drivers. They check when runWithScene, pushScene, popScene
 * and replaceScene take effect, and in what order scenes get enter, finish, exit and cleanup. They
 * also check how delta time, pausing and the display-link interval follow the test clock, and how
 * points and touches convert under each device orientation. The display-link, timer and threaded
 * drivers are tested for how they start, stop and refuse bad calls. Scene changes made between
 * frames apply at the next frame, so most tests call frame() before checking. RecordingScene
 * appends "name.event" strings to a shared log, so a test can compare the whole sequence at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "platform/CCDirectorIOS.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/UIApplication.h"
#include "EngineTest.h"
#include "platform/Clock.h"
#include "platform/LogCapture.h"
#include "platform/SystemVersion.h"

namespace glimward::test {
namespace {

// A scene that writes each lifecycle call into a caller-owned log before passing it on, and keeps
// every update interval it is given.
class RecordingScene : public CCScene {
public:
    // init runs before the fields are set, and the scene is autoreleased, so the caller holds no
    // reference; it lives only while something retains it.
    static RecordingScene* make(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new RecordingScene();
        scene->init();
        scene->name = name;
        scene->log = log;
        scene->autorelease();
        return scene;
    }
    // The comma operator records the event before the base class handles it, so the log order
    // matches the call order.
    void onEnter() override { record("enter"), CCScene::onEnter(); }
    void onEnterTransitionDidFinish() override { record("finish"), CCScene::onEnterTransitionDidFinish(); }
    void onExit() override { record("exit"), CCScene::onExit(); }
    void cleanup() override { record("cleanup"), CCScene::cleanup(); }
    // This replaces the base update entirely; it only records dt.
    void update(float dt) override { updates.push_back(dt); }
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::vector<float> updates;

private:
    void record(const char* what) { log->push_back(name + "." + what); }
};

class CCDirectorTest : public DirectorTest {
protected:
    std::vector<std::string> log;
};

TEST_F(CCDirectorTest, FirstSceneStartsAtTheNextFrame) {
    RecordingScene* a = RecordingScene::make("a", &log);
    director->runWithScene(a);
    // runWithScene only queues the scene; nothing runs until frame() processes it.
    EXPECT_EQ(director->runningScene(), nullptr);
    frame();
    EXPECT_EQ(director->runningScene(), a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.finish"}));
}

TEST_F(CCDirectorTest, PushKeepsThePredecessorAndPopReentersIt) {
    RecordingScene* a = RecordingScene::make("a", &log);
    director->runWithScene(a);
    frame();
    log.clear();
    director->pushScene(RecordingScene::make("b", &log));
    frame();
    // Pushing keeps a on the stack and sends it exit without cleanup, so it can enter again later.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.enter", "b.finish"}));
    log.clear();
    director->popScene();
    frame();
    // Popping cleans up the scene that leaves, then sends enter to the same a object again.
    EXPECT_EQ(log, (std::vector<std::string>{"b.exit", "b.cleanup", "a.enter", "a.finish"}));
    EXPECT_EQ(director->runningScene(), a);
}

TEST_F(CCDirectorTest, ReplaceCleansTheOutgoingScene) {
    RecordingScene* a = RecordingScene::make("a", &log);
    director->runWithScene(a);
    frame();
    log.clear();
    director->replaceScene(RecordingScene::make("b", &log));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enter", "b.finish"}));
    // Replace swaps the top rather than adding, so the stack still holds one scene.
    EXPECT_EQ(director->scenesStack().size(), 1u);
}

TEST_F(CCDirectorTest, PushAndPopInOneFrameChangeNothing) {
    RecordingScene* a = RecordingScene::make("a", &log);
    director->runWithScene(a);
    frame();
    log.clear();
    director->pushScene(RecordingScene::make("b", &log));
    director->popScene();
    frame();
    // Both requests land before a frame and the pop undoes the push, so no scene gets any call.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->runningScene(), a);
    EXPECT_TRUE(a->isRunning());
}

TEST_F(CCDirectorTest, PoppingTheLastSceneEndsAtTheNextFrame) {
    RecordingScene* a = RecordingScene::make("a", &log);
    // The extra retain keeps a alive after the director lets it go, so its log and runningScene
    // can still be checked; it is released at the end.
    a->retain();
    director->runWithScene(a);
    frame();
    log.clear();
    director->popScene();
    // The pop of the only scene is deferred like the others, so a is still running until the next
    // frame.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->runningScene(), a);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "a.cleanup"}));
    EXPECT_EQ(director->runningScene(), nullptr);
    // Emptying the stack also stops the animation.
    EXPECT_FALSE(director->isAnimating());
    a->release();
}

TEST_F(CCDirectorTest, EndEmptiesTheFrameAndAnimationCaches) {
    // Both shared caches are filled so end() can be seen emptying them. The purges afterwards drop
    // the singletons themselves.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 1, 1)), "dot.png");
    CCAnimationCache::sharedAnimationCache()->addAnimation(CCAnimation::animation(), "blink");
    director->runWithScene(RecordingScene::make("a", &log));
    frame();
    director->end();
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("dot.png"), nullptr);
    EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName("blink"), nullptr);
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCAnimationCache::purgeSharedAnimationCache();
}

TEST_F(CCDirectorTest, ReplaceOnAnEmptyStackAsserts) {
    // The death tests match the assertion text: replaceScene needs a running scene, and
    // runWithScene refuses null.
    EXPECT_DEATH(director->replaceScene(CCScene::node()), "use runWithScene first");
    EXPECT_DEATH(director->runWithScene(nullptr), "Argument must be non-nil");
}

TEST_F(CCDirectorTest, DeltaTimeFollowsTheClockNeverNegative) {
    RecordingScene* a = RecordingScene::make("a", &log);
    a->scheduleUpdate();
    director->runWithScene(a);
    frame(0.5);
    frame(0.25);
    // Stepping the clock back makes the raw interval negative, and the director reports 0 instead.
    clock.advance(-1);
    director->mainLoop();
    // The next tick after this flag reports 0 whatever time passed (0.1 here); after that, ticks
    // follow the clock again.
    director->setNextDeltaTimeZero(true);
    frame(0.1);
    frame(0.125);
    // Trace: frame(0.5) ticks before a starts, frame(0.25) gives 0.25, the backward step gives 0,
    // the flagged frame(0.1) gives 0, and frame(0.125) gives 0.125.
    ASSERT_EQ(a->updates.size(), 4u);  // the first frame's tick runs before the scene starts
    EXPECT_FLOAT_EQ(a->updates[0], 0.25f);
    EXPECT_FLOAT_EQ(a->updates[1], 0);
    EXPECT_FLOAT_EQ(a->updates[2], 0);
    EXPECT_FLOAT_EQ(a->updates[3], 0.125f);
}

TEST_F(CCDirectorTest, PauseStopsTicksAndSlowsTheDisplayLink) {
    RecordingScene* a = RecordingScene::make("a", &log);
    a->scheduleUpdate();
    director->runWithScene(a);
    frame();
    frame();
    EXPECT_EQ(static_cast<CCDirectorDisplayLink*>(director)->frameInterval(), 1);
    director->pause();
    director->pause();
    // A second pause changes nothing further. While paused, the link fires every 15 refreshes and
    // scheduled updates stop.
    EXPECT_EQ(static_cast<CCDirectorDisplayLink*>(director)->frameInterval(), 15);
    frame(1);
    EXPECT_EQ(a->updates.size(), 1u);
    clock.advance(5);
    // The five seconds spent paused are not counted; the next update sees only the 0.5 that passes
    // after resume.
    director->resume();
    EXPECT_EQ(static_cast<CCDirectorDisplayLink*>(director)->frameInterval(), 1);
    EXPECT_DOUBLE_EQ(director->animationInterval(), 1.0 / 60);
    frame(0.5);
    ASSERT_EQ(a->updates.size(), 2u);
    EXPECT_FLOAT_EQ(a->updates[1], 0.5f);
    // The paused frame counts too: two frames before the pause, one while paused, and one after.
    EXPECT_EQ(director->totalFrames(), 4u);
}

TEST_F(CCDirectorTest, ConversionsPerOrientation) {
    struct Case {
        int orientation;
        CGPoint in, gl, ui;
    };
    // The window is 320 by 480 in portrait. Case 1 flips y: 480 - 100.25 is 379.75 in GL and 379
    // in UI. Case 2 flips x from 320. Case 3 swaps x and y. Case 4 gives (480 - 20, 320 - 10) in
    // GL and (320 - 20, 480 - 10) in UI. The unknown orientation 7 maps to (0, 0).
    const Case cases[] = {
        {1, {10.5f, 100.25f}, {10.5f, 379.75f}, {10.5f, 379}},
        {2, {10.5f, 100.25f}, {309.5f, 100.25f}, {309, 100.25f}},
        {3, {10, 20}, {20, 10}, {20, 10}},
        {4, {10, 20}, {460, 310}, {300, 470}},
        {7, {10, 20}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        director->setDeviceOrientation(c.orientation);
        CGPoint gl = director->convertToGL(c.in), ui = director->convertToUI(c.in);
        EXPECT_FLOAT_EQ(gl.x, c.gl.x) << c.orientation;
        EXPECT_FLOAT_EQ(gl.y, c.gl.y) << c.orientation;
        EXPECT_FLOAT_EQ(ui.x, c.ui.x) << c.orientation;
        EXPECT_FLOAT_EQ(ui.y, c.ui.y) << c.orientation;
    }
    director->setDeviceOrientation(3);
    // Landscape swaps the window size to 480 by 320, while the pixel size keeps the portrait width
    // of 320.
    EXPECT_FLOAT_EQ(director->winSize().width, 480);
    EXPECT_FLOAT_EQ(director->winSize().height, 320);
    EXPECT_FLOAT_EQ(director->displaySizeInPixels().width, 320);
}

// A touch reaches a node's space through the view-to-GL turn of the orientation.
TEST_F(CCDirectorTest, ATouchConvertsToANodesSpaceAndToItsAnchor) {
    director->setDeviceOrientation(3);
    CCNode* node = CCNode::node();
    node->setContentSize(CGSize{40, 20});
    node->setAnchorPoint(CGPoint{0.5f, 0.5f});
    node->setPosition(CGPoint{100, 5});
    UITouch touch;
    touch.setLocation(CGPoint{10, 120});  // GL (120, 10)
    // The node's lower-left corner is its position minus half of its 40 by 20 size, which is (80,
    // -5), so GL (120, 10) becomes (40, 15).
    const CGPoint local = node->convertTouchToNodeSpace(&touch);
    EXPECT_FLOAT_EQ(local.x, 40);
    EXPECT_FLOAT_EQ(local.y, 15);
    // The anchor-relative form also subtracts the anchor's 20 by 10 offset, giving (20, 5).
    const CGPoint fromAnchor = node->convertTouchToNodeSpaceAR(&touch);
    EXPECT_FLOAT_EQ(fromAnchor.x, 20);
    EXPECT_FLOAT_EQ(fromAnchor.y, 5);
}

TEST_F(CCDirectorTest, ZEyeAndLayerSize) {
    director->reshapeProjection(CGSize{640, 960});
    EXPECT_NEAR(director->getZEye(), 830.02f, 0.01f);
    director->setDeviceOrientation(3);
    CCLayer* layer = CCLayer::node();
    // The layer is made after switching to landscape, so it takes the swapped width of 960 from
    // the 640 by 960 surface.
    EXPECT_FLOAT_EQ(layer->contentSize().width, 960);
}

TEST_F(CCDirectorTest, OrientationTurnsTheDrawing) {
    // Installs a matrix stack that the test can read back, so points can be pushed through the
    // transform that applyOrientation sets.
    SoftwareMatrix::install();
    director->setDeviceOrientation(3);
    director->applyOrientation();
    // The landscape origin lands in the portrait surface's top-left corner (w = 320, h = 480)
    // and its x axis runs down the surface.
    auto origin = SoftwareMatrix::apply(0, 0);
    EXPECT_NEAR(origin[0], 0, 1e-3);
    EXPECT_NEAR(origin[1], 480, 1e-3);
    auto right = SoftwareMatrix::apply(480, 320);
    EXPECT_NEAR(right[0], 320, 1e-3);
    EXPECT_NEAR(right[1], 0, 1e-3);
}

// The application's delegate, counting the director's reports.
class RecordingApplicationDelegate : public UIApplicationDelegate {
public:
    // Counts each call, so the test can compare it with how many orientation changes reached the
    // application.
    void updateHUDOrientation() override { ++updates; }
    int updates = 0;
};

// A new orientation turns the status bar (when it is one the bar has) and tells the application's
// delegate; the current orientation again touches neither.
TEST_F(CCDirectorTest, ANewOrientationTurnsTheStatusBarAndTellsTheApplication) {
    RecordingApplicationDelegate delegate;
    UIApplication* application = UIApplication::sharedApplication();
    application->setDelegate(&delegate);
    application->setStatusBarOrientation(kCCDeviceOrientationPortrait, false);
    struct Case {
        int orientation, statusBar, updates;
        bool logged;
    };
    // Setting portrait first does nothing, because it is the current orientation. 3 and 4 turn the
    // bar and notify. The unknown 9 is logged, leaves the bar at 4 and still notifies. Going back
    // to 1 notifies again.
    for (const Case& c : {Case{1, 1, 0, false}, {3, 3, 1, false}, {4, 4, 2, false}, {9, 4, 3, true}, {1, 1, 4, false}}) {
        platform::LogCapture log;
        director->setDeviceOrientation(c.orientation);
        EXPECT_EQ(application->statusBarOrientation(), c.statusBar) << c.orientation;
        EXPECT_EQ(delegate.updates, c.updates) << c.orientation;
        EXPECT_EQ(log.contains("Director: Unknown device orientation"), c.logged) << c.orientation;
    }
    application->setStatusBarOrientation(kCCDeviceOrientationPortraitUpsideDown, false);
    director->setDeviceOrientation(kCCDeviceOrientationPortrait);
    // The director already holds portrait, so setting it again leaves alone the bar that was
    // turned by hand.
    EXPECT_EQ(application->statusBarOrientation(), kCCDeviceOrientationPortraitUpsideDown) << "left alone";
    EXPECT_EQ(delegate.updates, 4);
    // Cleared so the shared application keeps no pointer to this stack object after the test.
    application->setDelegate(nullptr);
}

TEST_F(CCDirectorTest, FrameDrainsTheAutoreleasePool) {
    director->runWithScene(CCScene::node());
    CCNode* orphan = CCNode::node();
    // node() hands back an autoreleased node, so the extra retain makes 2. The frame drains the
    // pool and leaves only this test's reference.
    orphan->retain();
    EXPECT_EQ(orphan->retainCount(), 2u);
    frame();
    EXPECT_EQ(orphan->retainCount(), 1u);
    orphan->release();
}

}  // namespace
}  // namespace glimward::test

namespace glimward::test {
namespace {

// Fixture for tests that choose the director type themselves. It purges the shared director and
// the touch dispatcher so the next test starts without either.
class CCDriverTest : public EngineTest {
protected:
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        EngineTest::TearDown();
    }
};

TEST_F(CCDriverTest, TheDisplayLinkIsRefusedOnSystemsOlderThanThreeOne) {
    struct Case {
        const char* version;
        bool made;
    };
    for (const Case& c : {Case{"3.0.1", false}, {"3.1", true}, {"10.0", true}}) {
        // Overrides the reported system version for the display-link check; the override is
        // cleared at the end.
        platform::setSystemVersionOverride(c.version);
        EXPECT_EQ(CCDirector::setDirectorType(kCCDirectorTypeDisplayLink), c.made) << c.version;
        EXPECT_EQ(dynamic_cast<CCDirectorDisplayLink*>(CCDirector::existingDirector()) != nullptr, c.made)
            << c.version;
        // Purged on each pass because, while a director exists, a later setDirectorType keeps the
        // existing one.
        CCDirector::purgeSharedDirector();
    }
    // An older system still has the other drivers.
    platform::setSystemVersionOverride("3.0.1");
    EXPECT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeNSTimer));
    EXPECT_NE(dynamic_cast<CCDirectorTimer*>(CCDirector::existingDirector()), nullptr);
    platform::setSystemVersionOverride("");
}

TEST_F(CCDriverTest, ThreadedWorkerHasTheMainThreadDrawAndStopsWithTheDirector) {
    ASSERT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeThreadMainLoop));
    // The call still reports success, but the threaded director chosen first is the one that
    // stays.
    EXPECT_TRUE(CCDirector::setDirectorType(kCCDirectorTypeNSTimer));  // the first one stays
    auto* director = dynamic_cast<CCDirectorFastThreaded*>(CCDirector::sharedDirector());
    ASSERT_NE(director, nullptr);
    director->runWithScene(CCScene::node());
    for (int i = 0; i < 5; ++i) director->mainLoop();
    EXPECT_EQ(director->totalFrames(), 5u);
    director->stopAnimation();
    // Once stopped, mainLoop draws nothing; startAnimation resumes counting.
    director->mainLoop();
    EXPECT_EQ(director->totalFrames(), 5u);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(director->totalFrames(), 6u);
    EXPECT_DEATH(director->startAnimation(), "isRunning must be NO. Calling startAnimation twice\\?");
}

TEST_F(CCDriverTest, TimerDriverDrawsWhileStarted) {
    // With no type chosen, sharedDirector is expected to make the timer driver.
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    ASSERT_NE(dynamic_cast<CCDirectorTimer*>(director), nullptr);
    director->setFramePacing(false);
    director->runWithScene(CCScene::node());
    director->mainLoop();
    director->mainLoop();
    EXPECT_EQ(director->totalFrames(), 2u);
    // A running timer driver refuses a second start.
    EXPECT_DEATH(director->startAnimation(), "animationTimer must be nil");
    director->stopAnimation();
    director->mainLoop();
    // After stopAnimation, mainLoop leaves the frame count at 2.
    EXPECT_EQ(director->totalFrames(), 2u);
}

// The thread that made the director, not the one asking.
TEST_F(CCDriverTest, TheDirectorKnowsTheThreadItRunsOn) {
    std::thread::id made;
    // The director is first made inside this thread, so the id it records belongs to this thread.
    std::thread maker([&made] { made = CCDirector::sharedDirector()->runningThread(); });
    const std::thread::id makerId = maker.get_id();
    maker.join();
    EXPECT_EQ(made, makerId);
    // Asked later from the main thread, it still returns the maker's id.
    EXPECT_EQ(CCDirector::sharedDirector()->runningThread(), makerId);
}

TEST_F(CCDriverTest, UnknownOrientationIsLoggedAndKept) {
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    platform::LogCapture log;
    director->setDeviceOrientation(9);
    // The unknown value 9 is kept as the orientation rather than rejected, and it is logged once.
    EXPECT_EQ(director->deviceOrientation(), 9);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Director: Unknown device orientation"), std::string::npos);
}

}  // namespace
}  // namespace glimward::test

namespace glimward::test {
namespace {

// A scene that only reports itself as a transition, so the director handles it as one when it
// comes in.
class TransitionLike : public CCScene {
public:
    bool isTransition() const override { return true; }
};

TEST_F(CCDirectorTest, IncomingTransitionLeavesTheOutgoingSceneAlone) {
    RecordingScene* a = RecordingScene::make("a", &log);
    director->runWithScene(a);
    frame();
    log.clear();
    auto* transition = new TransitionLike();
    transition->init();
    transition->autorelease();
    director->replaceScene(transition);
    frame();
    // At this frame a gets neither exit nor cleanup, even though the transition is running.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director->runningScene(), transition);
    EXPECT_TRUE(transition->isRunning());
}

}  // namespace
}  // namespace glimward::test
