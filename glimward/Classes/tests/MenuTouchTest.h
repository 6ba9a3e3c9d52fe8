#pragma once
// A 480 x 320 window running a scene with the real bundle, and fingers sent through the touch
// dispatcher at points given in GL coordinates.
#include "BitmapFontCache.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "platform/CCTouchDispatcher.h"
#include "DirectorGL.h"

namespace glimward::test {

class MenuTouchTest : public DirectorGLTest {
protected:
    enum Phase { kBegan, kMoved, kEnded, kCancelled };

    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
        director_->drawScene();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    }
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        BitmapFontCache::purgeSharedFontCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    static void send(Phase phase, UITouch& touch, CGPoint at) {
        touch.moveTo(CGPoint{at.x, 320 - at.y});
        CCTouchDispatcher* d = CCTouchDispatcher::sharedDispatcher();
        const NSSet set{&touch};
        if (phase == kBegan) d->touchesBegan(set, nullptr);
        if (phase == kMoved) d->touchesMoved(set, nullptr);
        if (phase == kEnded) d->touchesEnded(set, nullptr);
        if (phase == kCancelled) d->touchesCancelled(set, nullptr);
    }
    // A tap: down and up at the point.
    static void tap(UITouch& touch, CGPoint at) {
        send(kBegan, touch, at);
        send(kEnded, touch, at);
    }

    CCScene* scene_ = nullptr;
    UITouch finger1, finger2;
};

}  // namespace glimward::test
