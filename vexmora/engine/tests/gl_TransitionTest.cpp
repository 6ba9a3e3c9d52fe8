// Layers and the fade transition over a real (offscreen) GL view: the fade's opacity on a fixed
// step, the scene delegate's two reports, touch dispatch off for the whole transition, and a
// scripted headless run whose touches, back key and text reach a layer through the run loop.
#include "DirectorTestSupport.h"

#include "CCApplication.h"
#include "CCAutoreleasePool.h"
#include "CCDirectorCaller.h"
#include "CCLayerColor.h"
#include "CCSceneDelegate.h"
#include "CCSet.h"
#include "CCTextInputDispatcher.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTransitionFade.h"

#include <algorithm>
#include <fstream>

namespace enginetest {
namespace {

// Each test gets the shared director driven by a manual clock and an offscreen 320x480 view.
// TearDown ends the director and runs one more mainLoop so the end takes effect. It then clears
// the clock and the scene delegate, because both point at objects owned by this test; the delegate
// is a local of the test body, so leaving it set would leave the director holding a dead pointer.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        ASSERT_NE(EAGLView::viewWithOptions(testWindow(320, 480)), nullptr);
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
    }
    void TearDown() override {
        director->end();
        director->mainLoop();
        director->setClock(nullptr);
        director->setSceneDelegate(nullptr);
    }
    // Advancing the manual clock by exactly 1/60 s before each mainLoop makes transition timing
    // deterministic: 15 frames are 15/60 = 0.25 s of elapsed action time.
    void frame() {
        clock.advance(1.0 / 60.0);
        director->mainLoop();
    }
    // Looks up the fade layer by its tag in the running scene, so this is only meaningful while
    // the transition is the running scene; when no such child exists it reads as opacity 0.
    unsigned char fadeOpacity() {
        CCNode* node = director->getRunningScene()->getChildByTag(kSceneFade);
        return node ? static_cast<CCLayerColor*>(node)->getOpacity() : 0;
    }

    CCDirector* director = nullptr;
    ManualClock clock;
    std::vector<std::string> log;
};

// Keeps every scene handed to willSwitchToScene, in call order, so the test can check both how
// many reports there were and which scene each named.
struct DelegateLog : CCSceneDelegate {
    std::vector<CCScene*> told;
    void willSwitchToScene(CCScene* scene) override { told.push_back(scene); }
};

TEST_F(TransitionTest, WhiteFadeRisesToTheMidpointSwapsScenesAndHandsOverToB) {
    DelegateLog delegate;
    director->setSceneDelegate(&delegate);
    RecordingScene* a = RecordingScene::create("A", &log);
    // The extra retains keep A and B alive after the director releases them, so their visibility
    // and children can still be queried at the end; the releases at the end of the test balance
    // them.
    a->retain();
    director->runWithScene(a);
    frame();

    RecordingScene* b = RecordingScene::create("B", &log);
    b->retain();
    CCTransitionFade* fade = CCTransitionFade::create(1.0f, b, ccColor3B{255, 255, 255});
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    director->replaceScene(fade);
    EXPECT_TRUE(delegate.told.empty()) << "a transition itself is never announced";
    // Touch dispatch is already off right after replaceScene, before any frame has run the
    // transition.
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());

    frame();  // the transition enters; its fade starts on the next tick
    ASSERT_EQ(director->getRunningScene(), fade);
    EXPECT_FLOAT_EQ(fade->getScale(), 1.0f);
    // The trace runs like this: this frame starts the fade at elapsed 0, and 15 more frames reach
    // 0.25 s. That is half of the 0.5 s rise of a 1 s fade, so the expected 127 is 255 × 0.5 =
    // 127.5 rounded down.
    frame();  // first tick: elapsed 0
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_EQ(fadeOpacity(), 127) << "half way up at 0.25 s";
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(delegate.told.empty());

    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_TRUE(b->isVisible()) << "B shows at 0.5 s";
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(delegate.told, std::vector<CCScene*>{b});

    // After 30 frames the fade is at 0.5 s, so about 30 more finish it. The cap of 40 bounds the
    // loop if B never takes over. Every frame until then must still have touch dispatch off.
    for (int i = 0; i < 40 && director->getRunningScene() != b; ++i) {
        EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());
        frame();
    }
    ASSERT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(delegate.told, (std::vector<CCScene*>{b, b})) << "midpoint, then the final replace";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // A is visible again once the transition is over, although it was hidden at the midpoint.
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(b->getChildByTag(kSceneFade), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B enter"), 1);
    a->release();
    b->release();
}

// Records what reaches it from the touch dispatcher, the keypad and the text-input dispatcher.
class InputLayer : public CCLayer, public CCTextInputDelegate {
public:
    // The log pointer is set before init, and touch and keypad input are enabled after it. The
    // layer is autoreleased, so whoever adds it as a child becomes its owner.
    static InputLayer* create(std::vector<std::string>* log) {
        InputLayer* layer = new InputLayer();
        layer->m_log = log;
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(CCSet* set, CCEvent*) override { record("began", set); }
    void ccTouchesMoved(CCSet* set, CCEvent*) override { record("moved", set); }
    void ccTouchesEnded(CCSet* set, CCEvent*) override { record("ended", set); }
    void keyBackClicked() override { m_log->push_back("back"); }
    void keyMenuClicked() override { m_log->push_back("menu"); }
    void insertText(const char* text, int length) override { m_log->push_back("text " + std::string(text, length)); }

private:
    // Adds one entry per touch in the set, using the location in view coordinates truncated to
    // whole numbers, e.g. "moved 30,40".
    void record(const char* phase, CCSet* set) {
        for (CCObject* object : *set) {
            const CCPoint p = static_cast<CCTouch*>(object)->getLocationInView();
            m_log->push_back(std::string(phase) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                             std::to_string(static_cast<int>(p.y)));
        }
    }
    // Not owned: it points at the log of the InputApp that created the layer.
    std::vector<std::string>* m_log = nullptr;
};

class InputApp : public CCApplication {
public:
    std::vector<std::string> log;
    InputLayer* layer = nullptr;

    // Returns false when the headless view cannot be created. Otherwise it builds a one-layer
    // scene, attaches that layer to the text-input dispatcher and runs the scene. The extra retain
    // lets the test check the layer's retain count after the scene is gone.
    bool applicationDidFinishLaunching() override {
        if (!EAGLView::viewWithOptions(windowOptions("input test")))
            return false;
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        CCScene* scene = CCScene::create();
        layer = InputLayer::create(&log);
        layer->retain();
        scene->addChild(layer);
        CCTextInputDispatcher::sharedDispatcher()->attachDelegate(layer);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

};

TEST(InputHarness, ScriptedTouchesKeysAndTextReachALayerThroughTheRunLoop) {
    const std::string script = std::string(TEST_BINARY_DIR) + "/layer_input.txt";
    // Each script line names a frame and an event. The events fall on frames 1 to 5, with both
    // keys on frame 4, so all of them fit within the 7 frames that are run.
    std::ofstream(script) << "1 down 10 20\n2 move 30 40\n3 up 30 40\n4 key back\n4 key menu\n5 text \"hi\"\n";
    InputApp app;
    const char* argv[] = {"game", "--headless", "--frames", "7", "--fixed-step", "--input", script.c_str(),
                          "--device", "phone"};
    ASSERT_EQ(app.run(static_cast<int>(sizeof(argv) / sizeof(argv[0])), argv), 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"began 10,20", "moved 30,40", "ended 30,40", "back", "menu",
                                                 "text hi"}));
    // Detaching the delegate and running one more mainLoop after end tears down the scene. After
    // that the only reference left should be the retain taken at launch, which the release below
    // balances.
    CCTextInputDispatcher::sharedDispatcher()->attachDelegate(nullptr);
    CCDirector::sharedDirector()->end();
    CCDirector::sharedDirector()->mainLoop();
    ASSERT_NE(app.layer, nullptr);
    EXPECT_EQ(app.layer->retainCount(), 1u) << "leaving the stage ends every registration";
    app.layer->release();
}

}  // namespace
}  // namespace enginetest
