// Keypad, accelerometer and text-input dispatch, and what a coloured layer paints.
#include <gtest/gtest.h>

#include "AccelerometerDispatcher.h"
#include "CCAutoreleasePool.h"
#include "CCKeypadDispatcher.h"
#include "CCLayerColor.h"
#include "CCTextInputDispatcher.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// Stores a copy of each delivered sample, so the test can read the latest one after every
// dispatch.
struct Samples : CCAccelerometerDelegate {
    std::vector<CCAcceleration> seen;
    void didAccelerate(CCAcceleration* a) override { seen.push_back(*a); }
};

TEST(Accelerometer, TurnsSamplesToTheInterfaceOrientation) {
    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
    Samples samples;
    dispatcher->addDelegate(&samples);
    struct Case {
        AccelerometerOrientation orientation;
        double x, y;
    };
    // The raw sample is (0.5, 0.25). Portrait passes it through, upside-down negates both,
    // landscape right gives (-y, x) and landscape left gives (y, -x); z stays -1 in every case.
    for (const Case& c : {Case{kOrientationPortrait, 0.5, 0.25}, {kOrientationPortraitUpsideDown, -0.5, -0.25},
                          {kOrientationLandscapeRight, -0.25, 0.5}, {kOrientationLandscapeLeft, 0.25, -0.5}}) {
        dispatcher->setOrientation(c.orientation);
        dispatcher->didAccelerate(0.5, 0.25, -1, 3);
        ASSERT_FALSE(samples.seen.empty());
        EXPECT_DOUBLE_EQ(samples.seen.back().x, c.x) << "orientation " << c.orientation;
        EXPECT_DOUBLE_EQ(samples.seen.back().y, c.y) << "orientation " << c.orientation;
        EXPECT_DOUBLE_EQ(samples.seen.back().z, -1);
    }
    // After a null delegate is added, the next sample is neither reported nor stored: the count
    // stays 4 and the stored timestamp stays 3.
    dispatcher->addDelegate(nullptr);
    dispatcher->didAccelerate(1, 1, 1, 4);
    EXPECT_EQ(samples.seen.size(), 4u) << "no delegate, no report";
    EXPECT_DOUBLE_EQ(dispatcher->acceleration_().timestamp, 3);
    // The dispatcher is shared, so portrait is restored for later tests.
    dispatcher->setOrientation(kOrientationPortrait);
}

// Deriving from CCObject lets the test check the delegate's retain count once the dispatcher is
// gone.
struct Keys : CCObject, CCKeypadDelegate {
    std::vector<std::string>* log = nullptr;
    void keyBackClicked() override { log->push_back("back"); }
    void keyMenuClicked() override { log->push_back("menu"); }
};

TEST(Keypad, DeliversKeysAndRemovesOneRegistrationAtATime) {
    std::vector<std::string> log;
    Keys* keys = new Keys();
    keys->log = &log;
    CCKeypadDispatcher* dispatcher = new CCKeypadDispatcher();
    // With no delegate registered, a dispatch reports false.
    EXPECT_FALSE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    // After two registrations of the same delegate and a null one, a press still reaches it only
    // once. One removal leaves it hearing the menu press, and the second removal silences it.
    dispatcher->addDelegate(keys);
    dispatcher->addDelegate(keys);
    dispatcher->addDelegate(nullptr);
    EXPECT_TRUE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    dispatcher->removeDelegate(keys);
    dispatcher->dispatchKeypadMSG(kTypeMenuClicked);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "menu"})) << "one delivery per press";
    dispatcher->removeDelegate(keys);
    EXPECT_FALSE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ(log.size(), 2u);
    // Once the dispatcher and the pool's contents are released, the retain count must be back to
    // 1, the test's own reference.
    dispatcher->release();
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    EXPECT_EQ(keys->retainCount(), 1u);
    keys->release();
}

TEST(Keypad, OnlyTheNewestRegistrationHearsAKey) {
    std::vector<std::string> below, above;
    Keys* screen = new Keys();
    Keys* popup = new Keys();
    screen->log = &below;
    popup->log = &above;
    CCKeypadDispatcher* dispatcher = new CCKeypadDispatcher();
    dispatcher->addDelegate(screen);
    dispatcher->addDelegate(popup);
    // Only the most recently added delegate hears the key, and removing it hands keys back to the
    // one below.
    dispatcher->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(above.size(), 1u);
    EXPECT_TRUE(below.empty()) << "the popup took the press";
    dispatcher->removeDelegate(popup);
    dispatcher->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(below.size(), 1u) << "the screen hears keys again once the popup is gone";
    dispatcher->release();
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    screen->release();
    popup->release();
}

struct Typing : CCTextInputDelegate {
    std::string text;
    int shows = 0;
    void insertText(const char* t, int length) override { text.append(t, length); }
    void keyboardWillShow(CCKeyboardNotificationInfo&) override { ++shows; }
};

TEST(TextInput, OnlyTheAttachedDelegateGetsTextAndEmptyTextIsIgnored) {
    CCTextInputDispatcher* dispatcher = CCTextInputDispatcher::sharedDispatcher();
    Typing typing;
    // Text sent before any delegate is attached is lost, and empty and null text are dropped, so
    // only "ok" arrives. After removal, "gone" is not delivered, and the keyboard notice reached
    // the delegate exactly once.
    dispatcher->dispatchInsertText("lost", 4);
    dispatcher->addDelegate(&typing);
    dispatcher->attachDelegate(&typing);
    dispatcher->dispatchInsertText("", 0);
    dispatcher->dispatchInsertText(nullptr, 3);
    dispatcher->dispatchInsertText("ok", 2);
    CCKeyboardNotificationInfo info;
    dispatcher->dispatchKeyboardWillShow(info);
    dispatcher->removeDelegate(&typing);
    dispatcher->dispatchInsertText("gone", 4);
    EXPECT_EQ(typing.text, "ok");
    EXPECT_EQ(typing.shows, 1);
}

TEST(LayerColor, PaintsUnpremultipliedColourOverItsOwnRectangle) {
    // A byte alpha of 128 becomes 128/255 on each of the four corner colours. The vertices are
    // (x,y) pairs in the order (0,0), (100,0), (0,50), (100,50).
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{0, 0, 0, 128}, 100, 50);
    ASSERT_NE(layer, nullptr);
    const float expected[] = {0, 0, 100, 0, 0, 50, 100, 50};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(layer->getSquareVertices()[i], expected[i]) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(layer->getSquareColors()[i].a, 128 / 255.0f);
        EXPECT_FLOAT_EQ(layer->getSquareColors()[i].r, 0);
    }
    EXPECT_EQ(layer->getBlendFunc().src, 0x0302u);  // GL_SRC_ALPHA
    EXPECT_EQ(layer->getBlendFunc().dst, 0x0303u);  // GL_ONE_MINUS_SRC_ALPHA

    // Going through the CCNode setter changes the content size but not the painted rectangle; only
    // the layer's own setContentSize moves vertex 3 to (20,30).
    static_cast<CCNode*>(layer)->setContentSize(CCSize(10, 10));
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 10);
    EXPECT_FLOAT_EQ(layer->getSquareVertices()[6], 100) << "the node's setter leaves the painted rectangle";
    layer->setContentSize(CCSize(20, 30));
    EXPECT_FLOAT_EQ(layer->getSquareVertices()[6], 20);
    EXPECT_FLOAT_EQ(layer->getSquareVertices()[7], 30);
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

}  // namespace
