#pragma once
// A director on an offscreen GL context with the shell's shared state as a new launch has it: no
// slot chosen, no saves, no level, ready to load.
#include <string>

#include "AppDelegate.h"
#include "base/NSAutoreleasePool.h"
#include "labels/CCLabelBMFont.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"
#include "nodes/CCScene.h"
#include "DirectorGL.h"
#include "GameManager.h"
#include "platform/PlistValue.h"

namespace glimward::test {

class ShellGLTest : public DirectorGLTest {
protected:
    // Starts the director on a 480 x 320 screen reading `bundle`; false when the context cannot be made.
    bool startShell(const std::string& bundle, bool paused) {
        return startDirector(480, 320, 1) && setUpShell(bundle, paused);
    }
    // The same on the game's own window: a portrait device of the size turned to landscape.
    bool startTurnedShell(const std::string& bundle, bool paused, int portraitWidth, int portraitHeight, int scale) {
        if (!startDirector(portraitWidth, portraitHeight, scale, true)) return false;
        director_->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
        return setUpShell(bundle, paused);
    }

    // Leaves an empty scene and drops the frames and fonts the screens cached, for the next test.
    void TearDown() override {
        director_->replaceScene(CCScene::node());
        director_->drawScene();
        NSAutoreleasePool::currentPool()->drain();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }

    GameManager* game_ = nullptr;

private:
    bool setUpShell(const std::string& bundle, bool paused) {
        CCFileUtils::setBundlePath(bundle);
        director_->runWithScene(CCScene::node());
        director_->drawScene();
        game_ = GameManager::sharedState();
        game_->setCurrentSaveGame(0);
        game_->setSavesContainer(platform::PlistValue::dict());
        game_->setCurrentlyLoaded(platform::PlistValue::dict());
        game_->setPlayLayer(nullptr);
        AppDelegate::get()->setReadyToLoad(true);
        AppDelegate::get()->setPaused(paused);
        return true;
    }
};

}  // namespace glimward::test
