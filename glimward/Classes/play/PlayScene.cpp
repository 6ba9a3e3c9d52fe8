#include "PlayScene.h"

#include "CCScheduler.h"
#include "PlayLayer.h"
#include "ccCreate.h"

namespace glimward {

PlayScene* PlayScene::sceneWithLevel(const std::string& levelName) {
    PlayScene* scene = new PlayScene();
    return ccAutoreleased(scene, scene->initWithLevel(levelName));
}

bool PlayScene::initWithLevel(const std::string& levelName) {
    if (!CCScene::init()) return false;
    playLayer_ = PlayLayer::layerWithLevel(levelName);
    if (!playLayer_) return false;
    addChild(playLayer_, 0);
    return true;
}

void PlayScene::initLevel() { playLayer_->initLevel(); }

void PlayScene::pauseGame() { playLayer_->pauseGame(); }

void PlayScene::onEnter() {
    CCScheduler::sharedScheduler()->applyQueuedRequests();
    CCScene::onEnter();
}

}  // namespace glimward
