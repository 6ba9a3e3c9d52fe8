#pragma once
// A play layer in a running 480 x 320 scene (or of screen_, set before SetUp) with the real bundle, for the overlays the action
// triggers open (dialogs, shop, tutorials): the layer as PlayWorldTest builds it, plus touches
// sent through the touch dispatcher.
#include <string>

#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "platform/CCTouchDispatcher.h"
#include "DirectorGL.h"
#include "PlayWorldTest.h"

namespace glimward::test {

class DialogWorldTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(static_cast<int>(screen_.width), static_cast<int>(screen_.height), 1));
        AppDelegate::get()->setPaused(false);
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
        scene_ = CCScene::node();
        layer_ = new PlayLayer();
        layer_->init();
        GameManager::sharedState()->setPlayLayer(layer_);
        layer_->initVarsWithScreenSize(screen_);
        layer_->createPlayer();
        layer_->createUI();
        layer_->createParallax();
        platform::PlistValue level = platform::PlistValue::dict();
        level.set("levelSize", platform::PlistValue::string("{2000, 1000}"));
        level.set("playerSpawn", platform::PlistValue::string("{100, 100}"));
        ASSERT_TRUE(layer_->readPlist(level));
        scene_->addChild(layer_);
        director_->runWithScene(scene_);
        director_->drawScene();
    }
    void TearDown() override {
        layer_->removeFromParentAndCleanup(true);
        layer_->release();
        AppDelegate::get()->setPaused(false);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    void run(float seconds, float dt = 1.0f / 60) {
        for (int frame = 0; frame < int(seconds / dt + 0.5f); ++frame) tick(dt);
    }
    // A recording block in the group, awake.
    RecordingBlock* member(const std::string& name, const std::string& group) {
        RecordingBlock* b = RecordingBlock::make(name, &log_);
        layer_->storeBlockInGroup(b, group);
        return b;
    }
    // One touch, down and up, at the point in view coordinates.
    void touch(CGPoint at = CGPointMake(240, 160)) {
        finger_.moveTo(CGPoint{at.x, screen_.height - at.y});
        const NSSet set{&finger_};
        CCTouchDispatcher::sharedDispatcher()->touchesBegan(set, nullptr);
        CCTouchDispatcher::sharedDispatcher()->touchesEnded(set, nullptr);
    }
    template <class T>
    T* childOfKind(CCNode* parent) const {
        if (!parent || !parent->children()) return nullptr;
        for (NSObject* child : *parent->children())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    CGSize screen_{480, 320};
    CCScene* scene_ = nullptr;
    PlayLayer* layer_ = nullptr;
    CallLog log_;
    UITouch finger_;
};

}  // namespace glimward::test
