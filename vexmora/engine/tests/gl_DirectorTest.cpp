// The director over a real (offscreen) GL view: scene switches at frame boundaries, pause,
// frame timing, screen metrics, coordinate conversion and what a frame puts on screen.
#include "DirectorTestSupport.h"

#include "CCActionManager.h"
#include "CCApplication.h"
#include "CCTouchDispatcher.h"
#include "CCAutoreleasePool.h"
#include "CCEngineServices.h"
#include "CCBMFontConfiguration.h"
#include "CCFileUtils.h"
#include "CCSceneDelegate.h"
#include "CCScheduler.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "CCUserDefault.h"
#include "TestObjects.h"
#include "platform/FileIO.h"
#include "platform/Image.h"

#include <cmath>
#include <cstdio>

namespace enginetest {
namespace {

// Each test gets the shared director on a manual clock and a 320 by 480 offscreen view; TearDown
// ends the director and runs one frame so the view is gone again.
class DirectorTest : public ::testing::Test {
protected:
    // Setting the clock before the view attaches means every frame's time comes from the manual
    // clock, never from the wall clock.
    void attach(const platform::WindowOptions& options) {
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        ASSERT_NE(EAGLView::viewWithOptions(options), nullptr);
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }
    void SetUp() override { attach(testWindow(320, 480)); }
    // end only takes effect at the next main loop; tests that end the director themselves attach a
    // new view before returning, so that this shutdown has one to remove.
    void TearDown() override {
        director->end();
        director->mainLoop();
        director->setClock(nullptr);
        director->setDisplayStats(false);
        director->setSceneDelegate(nullptr);
        EXPECT_EQ(EAGLView::sharedEGLView(), nullptr);
    }
    // One display-link frame, 1/60 s after the last.
    void frame() {
        clock.advance(1.0 / 60.0);
        director->mainLoop();
    }

    CCDirector* director = nullptr;
    ManualClock clock;
    // The enter, exit and cleanup events that RecordingScene writes.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, OwnsTheServicesNodesUse) {
    EXPECT_EQ(CCEngineServices::sharedScheduler(), director->getScheduler());
    EXPECT_EQ(CCEngineServices::sharedActionManager(), director->getActionManager());
    EXPECT_NE(director->getTouchDispatcher(), nullptr);
    EXPECT_NE(director->getKeypadDispatcher(), nullptr);
    EXPECT_NE(director->getAccelerometer(), nullptr);
    // The view passes touches to the director's dispatcher, which it holds as its touch delegate.
    EXPECT_EQ(CCEGLView::sharedOpenGLView()->getTouchDelegate(),
              static_cast<EGLTouchDelegate*>(director->getTouchDispatcher()));
}

TEST_F(DirectorTest, ScenesSwitchAtFrameBoundariesOverAHundredAndTwentyFrames) {
    RecordingScene* a = RecordingScene::create("A", &log);
    RecordingScene* b = RecordingScene::create("B", &log);
    RecordingScene* c = RecordingScene::create("C", &log);
    // Kept alive past their time on screen so their counts can be read.
    for (CCScene* scene : {static_cast<CCScene*>(a), static_cast<CCScene*>(b), static_cast<CCScene*>(c)})
        scene->retain();
    director->runWithScene(a);
    EXPECT_TRUE(log.empty()) << "nothing enters before the first frame";

    // Each step asks for a change at a given frame count and checks the events and the running
    // scene that the next frame brings.
    struct Step {
        int frame;
        void (*change)(CCDirector*, CCScene*);
        RecordingScene* scene;
        std::vector<std::string> atNextFrame;
        RecordingScene* runningAfter;
    };
    const Step steps[] = {
        {30, [](CCDirector* d, CCScene* s) { d->replaceScene(s); }, b, {"A exit", "A cleanup", "B enter"}, b},
        {60, [](CCDirector* d, CCScene* s) { d->pushScene(s); }, c, {"B exit", "C enter"}, c},
        {90, [](CCDirector* d, CCScene*) { d->popScene(); }, nullptr, {"C exit", "C cleanup", "B enter"}, b},
    };
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"A enter"});
    EXPECT_EQ(director->getRunningScene(), a);
    // f is the number of frames done, so a change asked for at f = 30 is carried out in the 31st
    // frame.
    int f = 1;
    for (const Step& step : steps) {
        for (; f < step.frame; ++f)
            frame();
        log.clear();
        step.change(director, step.scene);
        EXPECT_TRUE(log.empty()) << "frame " << f << ": the switch waits for the frame";
        frame();
        ++f;
        EXPECT_EQ(log, step.atNextFrame) << "frame " << f;
        EXPECT_EQ(director->getRunningScene(), step.runningAfter) << "frame " << f;
    }
    // After the pop f is 91; the remaining 29 frames bring the total to 120.
    for (; f < 120; ++f)
        frame();
    EXPECT_EQ(director->getTotalFrames(), 120u);
    // The push and pop leave only B on the stack.
    EXPECT_EQ(director->getSceneCount(), 1u);
    // A leaving scene still ticks in the frame that switches: A ticks in frames 2-31, B in
    // 32-61 and 92-120, C in 62-91.
    EXPECT_EQ(a->updates, 30);
    EXPECT_EQ(c->updates, 30);
    EXPECT_EQ(b->updates, 59);
    a->release();
    b->release();
    c->release();
}

TEST_F(DirectorTest, PausedFramesDrawButDoNotTick) {
    RecordingScene* scene = RecordingScene::create("S", &log);
    director->runWithScene(scene);
    for (int i = 0; i < 3; ++i)
        frame();
    const int updates = scene->updates;
    director->pause();
    // Pausing slows the loop to 4 frames a second (0.25 s).
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(scene->updates, updates);
    // Paused frames still count: 3 before the pause and 4 during it make 7.
    EXPECT_EQ(director->getTotalFrames(), 7u);

    // The 5 s spent paused must not count toward the first delta after the resume.
    clock.advance(5.0);
    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    clock.advance(0.02);
    director->mainLoop();
    EXPECT_EQ(scene->updates, updates + 1);
    EXPECT_NEAR(scene->deltas.back(), 0.02f, 1e-5f) << "the first delta counts from the resume";
}

TEST_F(DirectorTest, DeltaTimeIsNeverNegative) {
    RecordingScene* scene = RecordingScene::create("S", &log);
    director->runWithScene(scene);
    frame();
    frame();
    // The clock runs backward by 3 s; that frame's delta is 0, not -3.
    clock.advance(-3.0);
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    clock.advance(0.5);
    director->mainLoop();
    // The next delta is measured from the earlier time, so it is 0.5, not 3.5.
    EXPECT_NEAR(director->getDeltaTime(), 0.5f, 1e-5f);
    for (float dt : scene->deltas)
        EXPECT_GE(dt, 0.0f);
}

// The delegate is told of a replacement when replaceScene is called, not at the frame, and
// runWithScene tells it nothing.
TEST_F(DirectorTest, SceneDelegateHearsOfReplacementsAtTheCall) {
    struct Delegate : CCSceneDelegate {
        std::vector<CCScene*> told;
        void willSwitchToScene(CCScene* scene) override { told.push_back(scene); }
    } delegate;
    director->setSceneDelegate(&delegate);
    director->runWithScene(RecordingScene::create("A", &log));
    EXPECT_TRUE(delegate.told.empty());
    frame();
    RecordingScene* b = RecordingScene::create("B", &log);
    director->replaceScene(b);
    EXPECT_EQ(delegate.told, std::vector<CCScene*>{b});
}

TEST_F(DirectorTest, ScreenMetricsFollowTheWindow) {
    struct Case {
        int width, height;
        bool pad;
        float factor, factorMax, left, right, bottom, top, iPad;
    };
    const Case cases[] = {
        {320, 480, false, 1.0f, 1.0f, 0, 320, 0, 480, 1},
        {320, 568, false, 1.0f, 1.1833f, 0, 320, 0, 568, 1},
        {768, 1024, true, 1.0667f, 1.2f, 25.6f, 742.4f, 34.13f, 989.87f, 2},
    };
    struct PadApp : CCApplication {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // Each case detaches the view and attaches one of its own size, under a device that says pad
    // or not; e.g. the tall phone's factorMax of 1.1833 matches 568/480.
    for (const Case& c : cases) {
        PadApp app;
        platform::LaunchOptions options;
        options.device.isPad = c.pad;
        app.setLaunchOptions(options);
        director->setOpenGLView(nullptr);
        attach(testWindow(c.width, c.height, 1, c.pad));
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(director->getWinSize().width, c.width) << name;
        EXPECT_NEAR(director->getScreenScaleFactor(), c.factor, 1e-4f) << name;
        EXPECT_NEAR(director->getScreenScaleFactorMax(), c.factorMax, 1e-4f) << name;
        EXPECT_NEAR(director->getScreenLeft(), c.left, 0.01f) << name;
        EXPECT_NEAR(director->getScreenRight(), c.right, 0.01f) << name;
        EXPECT_NEAR(director->getScreenBottom(), c.bottom, 0.01f) << name;
        EXPECT_NEAR(director->getScreenTop(), c.top, 0.01f) << name;
        EXPECT_EQ(director->getIPadScaleFactor(), c.iPad) << name;
    }
}

TEST_F(DirectorTest, ConvertsViewPointsToGL) {
    struct Case {
        float x, y, glX, glY;
    };
    // y is flipped about the 480-point height: the view point (160, 100) becomes (160, 380) in GL.
    for (const Case& c : {Case{10, 0, 10, 480}, {0, 480, 0, 0}, {160, 100, 160, 380}}) {
        const CCPoint p = director->convertToGL(CCPoint(c.x, c.y));
        EXPECT_EQ(p.x, c.glX);
        EXPECT_EQ(p.y, c.glY);
    }
}

TEST_F(DirectorTest, RetinaNeedsAHighResolutionScreen) {
    // A 1x window refuses retina and the scale stays 1.
    EXPECT_FALSE(director->enableRetinaDisplay(true));
    EXPECT_EQ(director->getContentScaleFactor(), 1.0f);

    director->setOpenGLView(nullptr);
    attach(testWindow(320, 480, 2));
    EXPECT_TRUE(director->enableRetinaDisplay(true));
    EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
    // Sizes in points stay 320 by 480; the surface and the size in pixels double to 960 high.
    EXPECT_EQ(director->getWinSize().width, 320.0f);
    EXPECT_EQ(director->getWinSizeInPixels().height, 960.0f);
    EXPECT_EQ(EAGLView::sharedEGLView()->surfaceSize().height, 960.0f);
    // Put back to 1 so that later tests start at scale 1.
    director->setContentScaleFactor(1.0f);
}

TEST_F(DirectorTest, AFrameShowsTheClearColourAndTheScene) {
    CCScene* scene = CCScene::create();
    scene->addChild(QuarterFill::create(1.0f, 0.0f, 0.0f));
    director->runWithScene(scene);
    // Blue is set as the clear colour; the red quad covers the lower-left 160 by 240 points.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    const std::string path = std::string(TEST_BINARY_DIR) + "/director_frame.png";
    std::remove(path.c_str());
    EAGLView::sharedEGLView()->requestScreenshot(path);
    frame();

    platform::Image image;
    ASSERT_TRUE(image.loadPng(path));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    struct Probe {
        int x, y;
        std::uint8_t r, g, b;
    };
    // Rows run from the top: the filled quarter is the bottom left.
    for (const Probe& p : {Probe{10, 470, 255, 0, 0}, {150, 250, 255, 0, 0}, {10, 10, 0, 0, 255}, {300, 470, 0, 0, 255},
                           {300, 10, 0, 0, 255}}) {
        const std::uint8_t* px = image.pixel(p.x, p.y);
        EXPECT_EQ(px[0], p.r) << p.x << "," << p.y;
        EXPECT_EQ(px[1], p.g) << p.x << "," << p.y;
        EXPECT_EQ(px[2], p.b) << p.x << "," << p.y;
    }
}

// Turns the depth test on in the middle of a frame, as a scene entering may.
class DepthTestSwitch : public CCNode {
public:
    // Autoreleased, as the other create functions here are, so the scene that adds it owns it.
    static DepthTestSwitch* create() {
        auto* node = new DepthTestSwitch();
        node->autorelease();
        return node;
    }
    // Added to the scene before the quads, so the test is switched on before they draw.
    void draw() override { CCDirector::sharedDirector()->setDepthTest(true); }
};

TEST_F(DirectorTest, DepthTestedDrawsNeverMeetAnEarlierFramesDepth) {
    // The default perspective leaves 16-bit depth little precision, so the depths lie far apart.
    QuarterFill* nearRed = QuarterFill::create(1, 0, 0);
    nearRed->setDepth(200);
    QuarterFill* farGreen = QuarterFill::create(0, 1, 0);
    farGreen->setDepth(-200);
    // The near red quad is added before the far green one, so with the test off green is drawn
    // last.
    DepthTestSwitch* switchOn = DepthTestSwitch::create();
    CCScene* scene = CCScene::create();
    for (CCNode* node : {static_cast<CCNode*>(switchOn), static_cast<CCNode*>(nearRed), static_cast<CCNode*>(farGreen)})
        scene->addChild(node);
    director->runWithScene(scene);
    const std::string path = std::string(TEST_BINARY_DIR) + "/director_depth.png";
    // Draws one frame with the nodes shown and tells what the lower-left quarter shows.
    auto frameShows = [&](bool near, bool far, bool switchMidFrame) {
        nearRed->setVisible(near);
        farGreen->setVisible(far);
        switchOn->setVisible(switchMidFrame);
        std::remove(path.c_str());
        EAGLView::sharedEGLView()->requestScreenshot(path);
        frame();
        platform::Image image;
        if (!image.loadPng(path))
            return std::string("no picture");
        const std::uint8_t* px = image.pixel(80, 360);
        return std::string(px[0] > 200 ? "red" : px[1] > 200 ? "green" : "other");
    };

    director->setDepthTest(true);
    EXPECT_EQ(frameShows(true, false, false), "red");
    // If the depth buffer were not cleared between frames, the last frame's red depth would hide
    // the far quad.
    EXPECT_EQ(frameShows(false, true, false), "green") << "the near quad's depth outlived its frame";
    EXPECT_EQ(frameShows(true, true, false), "red") << "the test is on";
    director->setDepthTest(false);
    EXPECT_EQ(frameShows(true, true, false), "green") << "the test is off: the last drawn wins";
    EXPECT_EQ(frameShows(false, true, true), "green") << "turned on mid-frame over the last depth-tested frame";
    // The mid-frame switch left the test on, so it is turned off again before the empty frame.
    director->setDepthTest(false);
    // Neither quad is drawn, so the pixel is neither red nor green.
    EXPECT_EQ(frameShows(false, false, false), "other");
    director->setDepthTest(true);
    EXPECT_EQ(frameShows(false, true, false), "green") << "turned on between frames";
    director->setDepthTest(false);
}

TEST_F(DirectorTest, StatisticsWithoutLabelsStillResetTheDrawCounter) {
    CCScene* scene = CCScene::create();
    scene->addChild(QuarterFill::create(0.0f, 1.0f, 0.0f));
    director->runWithScene(scene);
    director->setDisplayStats(true);
    frame();
    // With statistics on, the counter is 0 after the frame even though the quad drew.
    EXPECT_EQ(g_uNumberOfDraws, 0u);
    director->setDisplayStats(false);
    frame();
    // With statistics off, the quad's single draw stays counted.
    EXPECT_EQ(g_uNumberOfDraws, 1u);
}

TEST_F(DirectorTest, EndPurgesAtTheNextFrameAndStopsDrawing) {
    RecordingScene* scene = RecordingScene::create("S", &log);
    director->runWithScene(scene);
    frame();
    director->end();
    frame();
    // end does nothing at the call; the next frame exits and cleans up the scene and detaches the
    // view.
    EXPECT_EQ(log, (std::vector<std::string>{"S enter", "S exit", "S cleanup"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    const unsigned int frames = director->getTotalFrames();
    frame();
    // Once ended, further frames are not counted.
    EXPECT_EQ(director->getTotalFrames(), frames);
    // A view is attached again so that TearDown's end has one to remove.
    ASSERT_NE(EAGLView::viewWithOptions(testWindow(320, 480)), nullptr);
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
}

TEST_F(DirectorTest, PurgingForgetsParsedFontsAndSavesTheUserDefaults) {
    const std::string bundle = CCFileUtils::getBundlePath();
    CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
    // The store file is placed in the test's build directory.
    CCFileUtils::setWritablePath(TEST_BINARY_DIR);
    CCBMFontConfiguration* font = FNTConfigLoadFile("goldFont.fnt");
    ASSERT_NE(font, nullptr);
    font->retain();
    ASSERT_NE(CCUserDefault::sharedUserDefault(), nullptr);
    const std::string store = CCUserDefault::getXMLFilePath();
    // The file is removed first, so what is read after the purging frame is only what was written
    // since the removal.
    std::remove(store.c_str());

    director->end();
    frame();
    std::string saved;
    EXPECT_TRUE(platform::readFile(store, saved, 1 << 20)) << "the store is saved as it goes";
    EXPECT_NE(saved.find("userDefaultRoot"), std::string::npos);
    // The old font is still retained, so the new parse cannot reuse its address, and a different
    // pointer proves the file was parsed again.
    EXPECT_NE(FNTConfigLoadFile("goldFont.fnt"), font) << "the font is parsed again after a purge";

    font->release();
    // Purged so that later tests make their own store.
    CCUserDefault::purgeSharedUserDefault();
    CCFileUtils::setBundlePath(bundle);
    ASSERT_NE(EAGLView::viewWithOptions(testWindow(320, 480)), nullptr);
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
}

TEST_F(DirectorTest, StatisticsMadeAgainLoadTheirPictureAfresh) {
    const std::string bundle = CCFileUtils::getBundlePath();
    CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
    // The texture cache is keyed by full path, so the key is resolved the same way.
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathFromRelativePath("fps_images.png");
    director->runWithScene(CCScene::create());
    director->setDisplayStats(true);
    frame();
    CCTexture2D* first = CCTextureCache::sharedTextureCache()->textureForKey(key.c_str());
    ASSERT_NE(first, nullptr) << "the labels' picture is cached once they are shown";
    // Retained so that it outlives leaving the cache and can be compared and counted afterward.
    first->retain();

    // A view attached again (as after a change of scale) has the labels made again when next shown.
    director->setOpenGLView(nullptr);
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    frame();
    CCTexture2D* second = CCTextureCache::sharedTextureCache()->textureForKey(key.c_str());
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the old picture left the cache before the labels were made again";
    // A count of 1 is this test's own retain: the cache and the old labels hold it no more.
    EXPECT_EQ(first->retainCount(), 1u) << "nothing but this test holds the old picture";

    first->release();
    CCFileUtils::setBundlePath(bundle);
}

// Counts its own destruction.
class CountedNode : public CCNode {
public:
    explicit CountedNode(int* destroyed) : m_destroyed(destroyed) {}
    ~CountedNode() override { ++*m_destroyed; }

private:
    // Not owned: the test's counter, which the destructor increments.
    int* m_destroyed;
};

TEST_F(DirectorTest, GoingAwayReleasesWhatTheLastFramesAutoreleasedAndThePools) {
    // Ending and running one frame detach the view before the director itself is released.
    director->end();
    frame();
    int autoreleased = 0, scheduled = 0;
    (new Tracked(&autoreleased))->autorelease();
    CountedNode* node = new CountedNode(&scheduled);
    node->scheduleUpdate();  // the scheduler and the node now hold each other
    // After this release the scheduler's reference is the only one left, so the node lives until
    // the scheduler goes.
    node->release();
    director->setClock(nullptr);
    director->release();
    // Releasing the director both drained the autorelease pool and broke the node's cycle with the
    // scheduler: each counter is 1.
    EXPECT_EQ(autoreleased, 1);
    EXPECT_EQ(scheduled, 1);
    // The pool manager went with the director, so none exists.
    EXPECT_EQ(CCPoolManager::existingPoolManager(), nullptr);

    // The next call makes a new director, with its own pool.
    director = CCDirector::sharedDirector();
    ASSERT_NE(CCPoolManager::existingPoolManager(), nullptr);
    // The new director starts with a single pool, and its scheduler is the one the services hand
    // out.
    EXPECT_EQ(CCPoolManager::existingPoolManager()->poolCount(), 1u);
    EXPECT_EQ(CCEngineServices::sharedScheduler(), director->getScheduler());
    director->setClock(&clock);
    ASSERT_NE(EAGLView::viewWithOptions(testWindow(320, 480)), nullptr);
    // Clock and view are set again, as SetUp does, so that TearDown works on the new director.
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
}

}  // namespace
}  // namespace enginetest
