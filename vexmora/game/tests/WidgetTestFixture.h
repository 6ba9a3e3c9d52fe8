#pragma once
// A director on a hidden offscreen view with the generated bundle, a clock the test steps, and
// touches sent through the dispatcher, for the widget kit's GL tests.
#include "CCApplication.h"
#include "GameViewTestSupport.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCLabelBMFont.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSet.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "EAGLView.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"
#include "platform/LaunchOptions.h"

#include <gtest/gtest.h>

struct WidgetTestApp : engine::CCApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class WidgetTestFixture : public ::testing::Test {
protected:
    void SetUp() override { attach(false); }
    void TearDown() override { detach(); }

    // A phone (320 x 480) or a pad (768 x 1024) with a running empty scene.
    void attach(bool pad) { attach(pad ? 768 : 320, pad ? 1024 : 480, pad); }
    // Any screen of the device, such as the taller phones.
    void attach(int width, int height, bool pad) {
        director = gameviewtest::attachView(app, clock, "widget test", width, height, pad);
        ASSERT_NE(director, nullptr);
        scene = engine::CCScene::create();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
    }
    void detach() { gameviewtest::detachView(director); }
    void reattach(bool pad) {
        detach();
        attach(pad);
    }
    void reattach(int width, int height, bool pad) {
        detach();
        attach(width, height, pad);
    }

    void frame(double seconds = 1.0 / 60.0) {
        clock.advance(seconds);
        director->mainLoop();
    }
    float f() const { return director->getIPadScaleFactor(); }
    engine::CCSize win() const { return director->getWinSize(); }

    // One touch phase at a GL point (origin bottom left).
    void touch(unsigned int phase, const engine::CCPoint& gl, int id = 0) {
        engine::CCTouch* finger = &fingers[id];
        finger->setTouchInfo(id, gl.x, director->getWinSize().height - gl.y);
        engine::CCSet set;
        set.addObject(finger);
        engine::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        switch (phase) {
            case engine::CCTOUCHBEGAN: dispatcher->touchesBegan(&set, nullptr); break;
            case engine::CCTOUCHMOVED: dispatcher->touchesMoved(&set, nullptr); break;
            case engine::CCTOUCHCANCELLED: dispatcher->touchesCancelled(&set, nullptr); break;
            default: dispatcher->touchesEnded(&set, nullptr); break;
        }
        set.removeObject(finger);
    }
    void tap(const engine::CCPoint& gl, int id = 0) {
        touch(engine::CCTOUCHBEGAN, gl, id);
        touch(engine::CCTOUCHENDED, gl, id);
    }

    WidgetTestApp app;
    engine::CCDirector* director = nullptr;
    engine::CCScene* scene = nullptr;
    platform::ManualClock clock;
    engine::CCTouch fingers[5];
};
