/*
 * Checks four kinds of layer behaviour, plus two helpers from the same engine. Touch handlers and
 * the accelerometer delegate are attached only while a layer is running and enabled. Colour and
 * gradient layers fill in their corner vertices and colours. A multiplex layer switches which of
 * its layers is shown, and can release one. The helpers are whole-word matching in the GL
 * extension list and base64 decoding. The touch dispatcher and the accelerometer are process-wide
 * singletons, so each fixture's TearDown resets the one it used before the base teardown runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "director/CCConfiguration.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/UIAccelerometer.h"
#include "EngineTest.h"
#include "base/base64.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class CCLayerTest : public EngineTest {
protected:
    void TearDown() override {
        // Purging discards the shared dispatcher, so handlers registered by one test are never
        // found by the next test's findHandler.
        CCTouchDispatcher::purgeSharedDispatcher();
        EngineTest::TearDown();
    }
};

// Registration follows both flags at once: enabled and running. Enabling while stopped adds
// nothing, onEnter adds one standard handler, disabling while running removes it, and onExit
// removes it even while still enabled.
TEST_F(CCLayerTest, TouchRegistrationFollowsRunning) {
    CCLayer* layer = CCLayer::node();
    CCTouchDispatcher* d = CCTouchDispatcher::sharedDispatcher();
    layer->setIsTouchEnabled(true);
    EXPECT_EQ(d->findHandler(layer), nullptr);
    layer->onEnter();
    ASSERT_NE(d->findHandler(layer), nullptr);
    EXPECT_EQ(d->standardHandlers().size(), 1u);
    layer->setIsTouchEnabled(false);
    EXPECT_EQ(d->findHandler(layer), nullptr);
    layer->setIsTouchEnabled(true);
    layer->onExit();
    EXPECT_EQ(d->findHandler(layer), nullptr);
}

// A layer that keeps the readings it hears.
class TiltLayer : public CCLayer {
public:
    // Built like the engine's node() factories: init, then autorelease, so the pool holds the only
    // reference until someone retains it.
    static TiltLayer* make() {
        auto* layer = new TiltLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Copies the reading, so the stored value stays valid after the caller's temporary is gone.
    void accelerometer(UIAccelerometer*, UIAcceleration* reading) override { readings.push_back(*reading); }
    std::vector<UIAcceleration> readings;
};

class CCLayerAccelerometerTest : public DirectorTest {
protected:
    void TearDown() override {
        // The shared accelerometer outlives the test, so its delegate is cleared before it could
        // point at a freed layer.
        UIAccelerometer::sharedAccelerometer()->setDelegate(nullptr);
        DirectorTest::TearDown();
    }
    UIAccelerometer* accelerometer = UIAccelerometer::sharedAccelerometer();
};

// The accelerometer's delegate from the end of its scene's entrance until its exit, and while enabled.
TEST_F(CCLayerAccelerometerTest, AnEnabledLayerHearsReadingsWhileItsSceneRuns) {
    TiltLayer* tilt = TiltLayer::make();
    tilt->retain();  // heard from after its scene has gone
    tilt->setIsAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->delegate(), nullptr) << "not running";
    tilt->onEnter();
    EXPECT_EQ(accelerometer->delegate(), nullptr) << "only once a transition has ended";
    // Balances the bare onEnter, so the layer is not running when the scene adds it.
    tilt->onExit();

    CCScene* scene = CCScene::node();
    scene->addChild(tilt);
    director->runWithScene(scene);
    // One frame lets the director finish presenting the scene, which is when the layer takes over
    // as delegate.
    frame();
    EXPECT_EQ(accelerometer->delegate(), tilt);
    // The aggregate order is x, y, z, timestamp, as the four checks below read back.
    accelerometer->didAccelerate(UIAcceleration{0.5, 0.25, -1, 2.0});
    ASSERT_EQ(tilt->readings.size(), 1u);
    EXPECT_DOUBLE_EQ(tilt->readings[0].x, 0.5);
    EXPECT_DOUBLE_EQ(tilt->readings[0].y, 0.25);
    EXPECT_DOUBLE_EQ(tilt->readings[0].z, -1);
    EXPECT_DOUBLE_EQ(tilt->readings[0].timestamp, 2.0);

    // While running, toggling the flag attaches and detaches the delegate at once, without waiting
    // for a frame.
    tilt->setIsAccelerometerEnabled(false);
    EXPECT_EQ(accelerometer->delegate(), nullptr);
    tilt->setIsAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->delegate(), tilt);

    // After the replacement has run, the layer has left the running scene, so the reading at
    // timestamp 3 reaches nobody and the count stays at 1.
    director->replaceScene(CCScene::node());
    frame();
    EXPECT_EQ(accelerometer->delegate(), nullptr);
    accelerometer->didAccelerate(UIAcceleration{1, 1, 1, 3.0});
    EXPECT_EQ(tilt->readings.size(), 1u);
    tilt->release();
}

// At factor 2, a 100 x 50 point layer has vertices in pixels: corner 3 is (200, 100), corner 1
// shares its x and corner 2 its y. The alpha of 128 goes to every corner and follows later opacity
// changes.
TEST_F(CCLayerTest, ColourLayerVerticesFollowTheContentScale) {
    __ccContentScaleFactor = 2;
    CCLayerColor* layer = CCLayerColor::layerWithColor(ccc4(255, 0, 0, 128), 100, 50);
    EXPECT_FLOAT_EQ(layer->squareVertices()[3].x, 200);
    EXPECT_FLOAT_EQ(layer->squareVertices()[3].y, 100);
    EXPECT_FLOAT_EQ(layer->squareVertices()[1].x, 200);
    EXPECT_FLOAT_EQ(layer->squareVertices()[2].y, 100);
    EXPECT_EQ(layer->squareColors()[2].a, 128);
    layer->setOpacity(40);
    EXPECT_EQ(layer->squareColors()[0].a, 40);
}

TEST_F(CCLayerTest, GradientCorners) {
    struct Case {
        ccColor4B start, end;
        CGPoint vector;
        bool compressed;
        int opacity;
        ccColor4B top, bottom;
    };
    // With vector (0, -1), corners 2 and 3 take the start colour and corners 0 and 1 the end
    // colour. Compressed and uncompressed interpolation give different corner values for the same
    // pair. A zero vector gives all four corners the start colour, with alpha from the layer's
    // opacity.
    const Case cases[] = {
        {ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 255), {0, -1}, true, 255, ccc4(254, 254, 254, 255), ccc4(0, 0, 0, 255)},
        {ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 255), {0, -1}, false, 255, ccc4(217, 217, 217, 255), ccc4(37, 37, 37, 255)},
        {ccc4(0, 0, 0, 255), ccc4(255, 255, 255, 255), {0, -1}, true, 255, ccc4(0, 0, 0, 255), ccc4(254, 254, 254, 255)},
        {ccc4(255, 255, 255, 255), ccc4(0, 0, 0, 0), {0, -1}, true, 128, ccc4(254, 254, 254, 127), ccc4(0, 0, 0, 0)},
        {ccc4(10, 20, 30, 90), ccc4(0, 0, 0, 0), {0, 0}, true, 255, ccc4(10, 20, 30, 255), ccc4(10, 20, 30, 255)},
    };
    for (const Case& c : cases) {
        CCLayerGradient* g = CCLayerGradient::layerWithColor(c.start, c.end, c.vector);
        g->setCompressedInterpolation(c.compressed);
        g->setOpacity(static_cast<uint8_t>(c.opacity));
        const ccColor4B* colours = g->squareColors();
        // Only red and alpha are compared, so the green and blue of each expected colour go
        // unchecked.
        for (int corner : {2, 3}) {
            EXPECT_EQ(colours[corner].r, c.top.r);
            EXPECT_EQ(colours[corner].a, c.top.a);
        }
        for (int corner : {0, 1}) {
            EXPECT_EQ(colours[corner].r, c.bottom.r);
            EXPECT_EQ(colours[corner].a, c.bottom.a);
        }
    }
}

TEST_F(CCLayerTest, MultiplexShowsOneLayer) {
    CCLayer* layers[3] = {CCLayer::node(), CCLayer::node(), CCLayer::node()};
    // The extra reference keeps layer 2 alive after the multiplex lets go of it, so its retain
    // count can still be read.
    layers[2]->retain();
    CCLayerMultiplex* m = CCLayerMultiplex::layerWithLayers({layers[0], layers[1], layers[2]});
    m->switchTo(2);
    EXPECT_EQ(layers[2]->parent(), m);
    EXPECT_EQ(layers[0]->parent(), nullptr);
    const unsigned before = layers[2]->retainCount();
    m->switchToAndReleaseMe(0);
    EXPECT_EQ(layers[2]->retainCount(), before - 2);  // off the tree and out of the multiplex
    m->switchTo(2);  // released: refused, layer 0 stays
    EXPECT_EQ(layers[0]->parent(), m);
    // Drops the test's own reference; the multiplex no longer holds layer 2.
    layers[2]->release();
    // Three layers make 2 the last valid index, so 3 aborts.
    EXPECT_DEATH(m->switchTo(3), "Invalid index in MultiplexLayer switchTo message");
}

// Names count only as whole space-separated words: a name that begins a longer one is not found,
// and neither is a bare prefix such as "GL_". The last word in the list is found.
TEST(ccConfigurationTest, ExtensionsMatchWholeWords) {
    const std::string list = "GL_OES_a GL_EXT_discard_framebuffer_more GL_X";
    EXPECT_FALSE(CCConfiguration::extensionListHas(list, "GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(CCConfiguration::extensionListHas(list + " GL_EXT_discard_framebuffer", "GL_EXT_discard_framebuffer"));
    EXPECT_TRUE(CCConfiguration::extensionListHas(list, "GL_X"));
    EXPECT_FALSE(CCConfiguration::extensionListHas(list, "GL_"));
}

TEST(base64Test, DecodeTable) {
    struct Case {
        const char* in;
        const char* out;
        int errors;
    };
    // The length starts at 99 so that each success shows it was written. An input with no errors
    // but an incomplete group yields empty output. The last case is the first input with a space
    // and a newline added, and it is expected to decode the same way.
    const Case cases[] = {{"QUJD", "ABC", 0}, {"QUI=", "AB", 0}, {"QQ==", "A", 0},
                          {"QUI", "", 0},     {"Q=", "", 1},     {"QU JD\n", "ABC", 0}};
    for (const Case& c : cases) {
        unsigned char out[16];
        size_t length = 99;
        EXPECT_EQ(_base64Decode(reinterpret_cast<const unsigned char*>(c.in), std::strlen(c.in), out, &length), c.errors)
            << c.in;
        if (c.errors == 0) EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), c.out) << c.in;
    }
    // The failure goes through the shared log, so a quiet run stays quiet.
    platform::LogCapture log;
    unsigned char* buffer = nullptr;
    // On failure, the allocating form returns 0, leaves the buffer null and writes both messages
    // to the log.
    EXPECT_EQ(base64Decode(reinterpret_cast<const unsigned char*>("Q="), 2, &buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_TRUE(log.contains("encoding incomplete")) << log.all();
    EXPECT_TRUE(log.contains("error decoding")) << log.all();
}

}  // namespace
}  // namespace glimward::test
