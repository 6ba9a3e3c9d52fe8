#pragma once
// Shared pieces of the node and action tests: a fixture owning the pool, shared scheduler and
// matrix stacks, a node that records its draws, and an action that records its progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCActionInterval.h"
#include "CCAutoreleasePool.h"
#include "CCEngineServices.h"
#include "CCMatrixStack.h"
#include "CCNode.h"
#include "CCScheduler.h"

namespace enginetest {

using namespace engine;

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { CCPoolManager::sharedPoolManager()->push(); }
    void TearDown() override {
        CCPoolManager::sharedPoolManager()->pop();
        CCEngineServices::purge();
        CCPoolManager::purgePoolManager();
        matrixStackFreeAll();
    }
    // One frame of the shared scheduler, which steps the action manager first.
    static void tick(float dt) { CCEngineServices::sharedScheduler()->update(dt); }
};

// Appends its name to a shared log on draw and on each lifecycle call.
class RecordingNode : public CCNode {
public:
    RecordingNode(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    static RecordingNode* create(const std::string& name, std::vector<std::string>* log) {
        RecordingNode* node = new RecordingNode(name, log);
        node->autorelease();
        return node;
    }
    void draw() override { m_log->push_back(m_name); }
    void onEnter() override {
        m_log->push_back(m_name + ".enter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(m_name + ".enterDone");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(m_name + ".exitStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(m_name + ".exit");
        CCNode::onExit();
    }
    void cleanup() override {
        m_log->push_back(m_name + ".cleanup");
        CCNode::cleanup();
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// Records every progress value and lifecycle call it receives.
class RecordingAction : public CCActionInterval {
public:
    static RecordingAction* create(float duration, std::vector<std::string>* log = nullptr,
                                   const std::string& name = "a") {
        RecordingAction* action = new RecordingAction();
        action->initWithDuration(duration);
        action->m_log = log;
        action->m_name = name;
        action->autorelease();
        return action;
    }
    void startWithTarget(CCNode* target) override {
        note("start");
        CCActionInterval::startWithTarget(target);
    }
    void stop() override {
        note("stop");
        CCActionInterval::stop();
    }
    void update(float t) override {
        values.push_back(t);
        note("update " + fmt(t));
    }
    CCActionInterval* reverse() override { return create(m_fDuration, m_log, m_name + "'"); }

    static std::string fmt(float t) {
        char text[32];
        snprintf(text, sizeof(text), "%g", t);
        return text;
    }

    std::vector<float> values;

private:
    void note(const std::string& what) {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

}  // namespace enginetest
