#pragma once
// A director on an offscreen GL context with the shell's shared state as a new launch has it: no
// slot chosen, no saves, no level, ready to load.
#include <string>

#include "AppDelegate.h"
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
        if (!startDirector(480, 320, 1)) return false;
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

    GameManager* game_ = nullptr;
};

}  // namespace glimward::test
