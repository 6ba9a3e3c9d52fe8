#pragma once
// The play-world fixture with picture-less sprite frames for the level objects' tests, and fixed
// one-frame steps (dt 1/60 s is one frame unit).
#include <initializer_list>
#include <string>

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "PlayWorldTest.h"

namespace glimward::test {

constexpr float kOneFrame = 1.0f / 60;

class LevelObjectTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        GameManager::sharedState()->setPlayLayer(layer_);
        loadLevelOfSize(4000, 1000);
    }
    void TearDown() override {
        GameManager::sharedState()->setPlayLayer(nullptr);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        PlayWorldTest::TearDown();
    }
    // Frames of that size with no texture, enough for sizes and frame swaps.
    static void addFrames(std::initializer_list<const char*> names, float width = 20, float height = 20) {
        for (const char* name : names)
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, width, height)), name);
    }
};

// Level objects under a running parent, so that their actions and updates run as in a level.
class RunningLevelObjectTest : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        container_ = CCNode::node();
        container_->onEnter();
    }
    void TearDown() override {
        container_->onExit();
        container_->removeAllChildrenWithCleanup(true);
        LevelObjectTest::TearDown();
    }
    // Placed at `at`, sized, filed in its section and activated as the section system does.
    template <class T>
    T* file(T* made, CGPoint at) {
        made->setParentContainer(container_);
        made->setStartPosition(at);
        made->setWidthAndHeight();
        layer_->addToSection(made, false);
        made->activateObject(kCallSection);
        return made;
    }

    CCNode* container_ = nullptr;
};

}  // namespace glimward::test
