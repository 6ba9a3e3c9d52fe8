#pragma once
// A fixture that gives every test a fresh scheduler and action manager, default time warps and
// content scale, and an autorelease pool drained at the end; one that adds the director on a
// manual clock; plus recording nodes and a software model-view matrix so that drawing can be
// checked without GL.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "platform/CCDirectorIOS.h"
#include "nodes/CCNode.h"
#include "director/CCScheduler.h"
#include "sprites/CCSprite.h"
#include "platform/CCTouchDispatcher.h"
#include "base/NSAutoreleasePool.h"
#include "support/ccGLMatrix.h"
#include "base/ccTypes.h"
#include "platform/Clock.h"

namespace glimward::test {

class EngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCActionManager::purgeSharedManager();
        CCScheduler::purgeSharedScheduler();
        CCAction::setGlobalTimeWarp(1);
        CCNode::setGlobalTimeWarp(1);
        __ccContentScaleFactor = 1;
        ccGLSetMatrixBackend(nullptr);
    }

    // One frame of the scheduler (and so of the action manager).
    static void tick(float dt) {
        CCActionManager::sharedManager();
        CCScheduler::sharedScheduler()->tick(dt);
    }

    NSAutoreleasePool pool_;
};

// The shared director with no GL view on a manual clock, frames stepped by hand; its window is
// 320 x 480 points unless a test sets another size.
class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        CCDirector::setDirectorType(kCCDirectorTypeDisplayLink);
        director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
        director->setClock(&clock);
        director->setFramePacing(false);
        director->reshapeProjection(CGSize{320, 480});
    }
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCTouchDispatcher::purgeSharedDispatcher();
        EngineTest::TearDown();
    }
    void frame(double seconds = 1.0 / 60) {
        clock.advance(seconds);
        director->mainLoop();
    }

    platform::ManualClock clock;
    CCDirectorIOS* director = nullptr;
};

// Column-major 4 x 4 matrices on a stack, standing in for GL's model-view matrix.
class SoftwareMatrix {
public:
    using Matrix = std::array<float, 16>;

    static void install() {
        stack().assign(1, identity());
        static const ccGLMatrixBackend backend{push, pop, multiply, translate};
        ccGLSetMatrixBackend(&backend);
    }
    static const Matrix& current() { return stack().back(); }
    static size_t depth() { return stack().size(); }
    // Where the current matrix takes (x, y, 0).
    static std::array<float, 3> apply(float x, float y) {
        const Matrix& m = current();
        return {m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13], m[2] * x + m[6] * y + m[14]};
    }

private:
    static Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
    static std::vector<Matrix>& stack() {
        static std::vector<Matrix> s;
        return s;
    }
    static void push() { stack().push_back(stack().back()); }
    static void pop() { stack().pop_back(); }
    static void multiply(const float* m) {
        Matrix a = stack().back(), r{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k) r[col * 4 + row] += a[k * 4 + row] * m[col * 4 + k];
        stack().back() = r;
    }
    static void translate(float x, float y, float z) {
        const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
        multiply(t);
    }
};

// A node that records its draws, its life-cycle calls and its updates in a shared log.
class RecordingNode : public CCNode {
public:
    static RecordingNode* make(const std::string& name, std::vector<std::string>* log) {
        RecordingNode* node = new RecordingNode();
        node->init();
        node->name = name;
        node->log = log;
        node->autorelease();
        return node;
    }
    void draw() override {
        if (log) log->push_back(name);
        drawnAt = SoftwareMatrix::depth() ? SoftwareMatrix::apply(0, 0) : std::array<float, 3>{};
    }
    void onEnter() override {
        record("enter");
        CCNode::onEnter();
    }
    void onExit() override {
        record("exit");
        CCNode::onExit();
    }
    void cleanup() override {
        record("cleanup");
        CCNode::cleanup();
    }
    void update(float dt) override { updates.push_back(dt); }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::vector<float> updates;
    std::array<float, 3> drawnAt{};

private:
    void record(const char* event) {
        if (log) log->push_back(name + "." + event);
    }
};

// A sprite whose display changes are counted.
class CountingSprite : public CCSprite {
public:
    static CountingSprite* make() {
        CountingSprite* sprite = new CountingSprite();
        sprite->init();
        sprite->autorelease();
        return sprite;
    }
    void setDisplayFrame(CCSpriteFrame* frame) override {
        ++frameChanges;
        CCSprite::setDisplayFrame(frame);
    }
    int frameChanges = 0;
};

}  // namespace glimward::test
