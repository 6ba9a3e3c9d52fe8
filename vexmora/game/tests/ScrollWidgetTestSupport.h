#pragma once
// Shared pieces of the scrolling widget tests: a director on a hidden 320 x 480 window whose
// clock the test steps, one finger driven through the touch dispatcher, and pixel read-back.
#include "GameViewTestSupport.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCScene.h"
#include "CCSet.h"
#include "CCTextureCache.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "EAGLView.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"
#include "platform/LaunchOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace scrolltest {

using namespace engine;

struct TestApp : CCApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

using Pixel = std::array<int, 4>;

class ScrollWidgetTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        director = gameviewtest::attachView(app, clock, "scroll widget test", 320, 480, false, deviceScale);
        ASSERT_NE(director, nullptr);
    }

    void TearDown() override {
        director->setContentScaleFactor(1);
        gameviewtest::detachView(director);
    }

    // Runs a fresh scene holding the node, so layers register their touches as they enter.
    CCScene* show(CCNode* node) {
        CCScene* scene = gameviewtest::runSceneWith(director, node);
        frame();
        return scene;
    }

    void frame(double seconds = kStep) {
        clock.advance(seconds);
        director->mainLoop();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Moves the clock without running a frame: the time a finger takes between two events.
    void wait(double seconds) { clock.advance(seconds); }

    // One finger phase at a point in GL coordinates (origin bottom left).
    void touch(unsigned int phase, CCPoint gl) {
        finger.setTouchInfo(0, gl.x, director->getWinSize().height - gl.y);
        CCSet set;
        set.addObject(&finger);
        CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        switch (phase) {
            case CCTOUCHBEGAN: dispatcher->touchesBegan(&set, nullptr); break;
            case CCTOUCHMOVED: dispatcher->touchesMoved(&set, nullptr); break;
            case CCTOUCHENDED: dispatcher->touchesEnded(&set, nullptr); break;
            default: dispatcher->touchesCancelled(&set, nullptr); break;
        }
        set.removeObject(&finger);
    }
    // A drag from `from` to `to` in `steps` moves, one frame apart.
    void drag(CCPoint from, CCPoint to, int steps = 4) {
        touch(CCTOUCHBEGAN, from);
        for (int i = 1; i <= steps; ++i) {
            frame();
            const float t = static_cast<float>(i) / steps;
            touch(CCTOUCHMOVED, CCPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        }
    }

    // Draws the running scene on black without presenting it and reads one pixel (GL coordinates).
    void drawScene() {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        director->getRunningScene()->visit();
    }
    static Pixel pixel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

    // Pixels per point of the window; a fixture sets it before SetUp runs.
    int deviceScale = 1;
    TestApp app;
    CCDirector* director = nullptr;
    platform::ManualClock clock;
    CCTouch finger;
};

}  // namespace scrolltest
