/*
 * Drives the director through an offscreen GL window. A landscape scene of colour layers is drawn
 * at content scales 1 and 2, and its pixels, a saved screenshot and a click delivered to a
 * touch-enabled layer are checked. A second test checks that touch events from EAGLView carry the
 * fixed-step clock's time, and that replacing the key bindings cancels only the touches held by
 * keys. Both tests set the shared director and touch dispatcher up by hand and purge them at the
 * end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CCDirectorIOS.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/EAGLView.h"
#include "EngineTest.h"
#include "platform/Clock.h"
#include "platform/OffscreenGL.h"
#include "platform/InputEvent.h"

namespace glimward::test {
namespace {

class CCDirectorGLTest : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    // The director and dispatcher are singletons, so they are purged before EngineTest's own
    // teardown to let the next parameter start from new instances.
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        EngineTest::TearDown();
    }
};

// A landscape scene: red on the left half, blue on the right; run for 10 frames in orientation 3.
TEST_P(CCDirectorGLTest, LandscapeColourLayersComeOutTheRightWayUp) {
    platform::WindowOptions options;
    options.glVersion = platform::GLVersion::ES11;
    options.landscape = true;
    options.hidden = true;
    options.device.widthPoints = 40;
    options.device.heightPoints = 60;
    options.device.scale = GetParam();
    auto gl = platform::OffscreenGL::create(options);
    ASSERT_TRUE(gl);
    // Frame times come from this clock rather than from wall time.
    platform::FixedStepClock clock;
    CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    director->setClock(&clock);
    director->setFramePacing(false);
    EAGLView* view = EAGLView::viewWithWindow(&gl->window());
    ASSERT_TRUE(view);
    director->setOpenGLView(view);
    // Retina mode is taken only on a device of scale 2; at scale 1 the call returns false.
    EXPECT_EQ(director->enableRetinaDisplay(true), GetParam() == 2);
    director->setDepthTest(false);
    director->setDeviceOrientation(3);
    director->setProjection(kCCDirectorProjection2D);
    // The 40 x 60 portrait device turned to landscape gives a window 60 points wide and 40 high.
    ASSERT_FLOAT_EQ(director->winSize().width, 60);

    CCScene* scene = CCScene::node();
    // Red fills the left 30 x 40 half, blue the right half from x 30, and green the top-left 30 x
    // 20 quarter at z 1, above red.
    scene->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 30, 40), 0, -1);
    CCLayerColor* right = CCLayerColor::layerWithColor(ccc4(0, 0, 255, 255), 30, 40);
    right->setPosition(CGPoint{30, 0});
    scene->addChild(right, 0, -1);
    // Top-left quarter of the landscape scene, to tell up from down.
    CCLayerColor* top = CCLayerColor::layerWithColor(ccc4(0, 255, 0, 255), 30, 20);
    top->setPosition(CGPoint{0, 20});
    scene->addChild(top, 1, -1);
    director->runWithScene(scene);
    for (int i = 0; i < 10; ++i) director->drawScene();
    // Each drawScene call counts as one frame.
    EXPECT_EQ(director->totalFrames(), 10u);

    platform::Image image = gl->image();
    const int s = GetParam();
    // The captured image has its origin at the top left, so pixel y 5 lies in the green top strip
    // and y 30 in the red below it, and both scale by s.
    EXPECT_EQ(image.width, 60 * s);
    EXPECT_EQ(gl->pixel(10 * s, 30 * s), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl->pixel(10 * s, 5 * s), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(gl->pixel(50 * s, 20 * s), (platform::Rgba{0, 0, 255, 255}));
    // Written under the test binary directory and read back, so the saved file must keep the same
    // orientation as the live pixels.
    const std::string shot = std::string(TEST_BINARY_DIR) + "/landscape_layers_" + std::to_string(s) + ".png";
    ASSERT_TRUE(gl->window().saveScreenshot(shot));
    platform::Image saved;
    ASSERT_TRUE(saved.loadPng(shot));
    ASSERT_EQ(saved.width, 60 * s);
    EXPECT_EQ(saved.pixel(10 * s, 5 * s)[1], 255);  // green stays at the top left
    EXPECT_EQ(saved.pixel(10 * s, 30 * s)[0], 255);

    // A click in the landscape window reaches a touch-enabled layer at the GL point under it.
    struct Catcher : CCLayer {
        bool ccTouchBegan(UITouch* touch, UIEvent*) override {
            at = CCDirector::sharedDirector()->convertToGL(touch->locationInView());
            return true;
        }
        void registerWithTouchDispatcher() override {
            CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
        }
        // (-1, -1) marks that no touch has arrived.
        CGPoint at{-1, -1};
    };
    auto* catcher = new Catcher();
    catcher->init();
    catcher->setIsTouchEnabled(true);
    scene->addChild(catcher, 2, -1);
    platform::ViewMapping mapping = gl->window().viewMapping();
    // Window point (10, 5) at scale s is mapped to view points; convertToGL then flips y against
    // the 40-point height, giving (10, 40 - 5) = (10, 35). The 0.6 tolerance allows for rounding
    // in the mapping.
    platform::ViewPoint p = mapping.windowToView(10.0f * s, 5.0f * s);  // window point, top-left origin
    platform::InputEvent event;
    event.type = platform::InputEvent::Type::TouchBegan;
    event.x = p.x;
    event.y = p.y;
    view->handleInputEvent(event);
    EXPECT_NEAR(catcher->at.x, 10, 0.6);
    EXPECT_NEAR(catcher->at.y, 35, 0.6);
    // Ends the touch that was begun, so none is left open when the layer is released.
    event.type = platform::InputEvent::Type::TouchEnded;
    view->handleInputEvent(event);
    catcher->release();
}

// Every TEST_P in the suite runs at content scale 1 and at 2.
INSTANTIATE_TEST_SUITE_P(ContentScale, CCDirectorGLTest, ::testing::Values(1, 2));

// Touch events carry the frame clock's time, and new key bindings end the key touches held.
TEST(EAGLViewKeys, TouchesCarryTheFrameClockAndNewBindingsCancelHeldKeyTouches) {
    platform::WindowOptions options;
    options.glVersion = platform::GLVersion::ES11;
    options.hidden = true;
    options.device.widthPoints = 40;
    options.device.heightPoints = 60;
    auto gl = platform::OffscreenGL::create(options);
    ASSERT_TRUE(gl);
    platform::FixedStepClock clock;
    CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    director->setClock(&clock);
    EAGLView* view = EAGLView::viewWithWindow(&gl->window());
    ASSERT_TRUE(view);
    director->setOpenGLView(view);
    // Logs the timestamp of each began event and counts ended and cancelled events.
    struct Phases : EAGLTouchDelegate {
        void touchesBegan(const NSSet&, UIEvent* event) override { began.push_back(event->timestamp); }
        void touchesMoved(const NSSet&, UIEvent*) override {}
        void touchesEnded(const NSSet&, UIEvent*) override { ++ended; }
        void touchesCancelled(const NSSet&, UIEvent*) override { ++cancelled; }
        std::vector<double> began;
        int ended = 0, cancelled = 0;
    } phases;
    view->setTouchDelegate(&phases);
    view->setKeyBindings({platform::KeyTouchBinding{"Left", 5, 5, 1}});
    ASSERT_EQ(view->keyBindings().size(), 1u);
    // Twelve ticks; the expected 12 / 60 shows that each tick advances 1/60 s.
    for (int frame = 0; frame < 12; ++frame) clock.tick();
    platform::InputEvent key;
    key.type = platform::InputEvent::Type::TouchBegan;
    // An id of kKeyTouchIdBase marks the touch as coming from a key binding; the finger touch uses
    // id 1.
    key.touchId = platform::kKeyTouchIdBase;
    view->handleInputEvent(key);
    platform::InputEvent finger = key;
    finger.touchId = 1;
    view->handleInputEvent(finger);
    ASSERT_EQ(phases.began.size(), 2u);
    EXPECT_DOUBLE_EQ(phases.began[0], 12 / 60.0);
    // Clearing the bindings cancels the held key touch, while the finger touch stays open and
    // later ends normally.
    view->setKeyBindings({});
    EXPECT_EQ(phases.cancelled, 1) << "only the key touch ends";
    finger.type = platform::InputEvent::Type::TouchEnded;
    view->handleInputEvent(finger);
    EXPECT_EQ(phases.ended, 1);
    // The delegate lives on the stack, so it is detached, and the singletons purged, before the
    // test returns; this plain TEST has no fixture teardown to do that.
    view->setTouchDelegate(nullptr);
    CCDirector::purgeSharedDirector();
    CCTouchDispatcher::purgeSharedDispatcher();
}

}  // namespace
}  // namespace glimward::test
