#include "PlayScene.h"

#include <cstdio>

#include "director/CCScheduler.h"
#include "PlayLayer.h"
#include "base/ccCreate.h"
#include "platform/Log.h"
#include "platform/ProcessMemory.h"

namespace glimward {

PlayScene* PlayScene::sceneWithLevel(const std::string& levelName) {
    PlayScene* scene = new PlayScene();
    return ccAutoreleased(scene, scene->initWithLevel(levelName));
}

bool PlayScene::initWithLevel(const std::string& levelName) {
    if (!CCScene::init()) return false;
    loadStarted_ = Clock::now();
    playLayer_ = PlayLayer::layerWithLevel(levelName);
    if (!playLayer_) return false;
    addChild(playLayer_, 0);
    return true;
}

void PlayScene::initLevel() {
    playStarted_ = Clock::now();
    // Without a loading screen (tests, tools) play starts as soon as the level is there.
    if (shownReady_ == Clock::time_point()) shownReady_ = playStarted_;
    playLayer_->initLevel();
    // After the layer's own update: the first played frame has run when this one is called.
    scheduleUpdateWithPriority(2);
}

std::string PlayScene::backgroundName() const { return playLayer_ ? playLayer_->bgName() : std::string(); }

void PlayScene::levelShownReady() {
    if (shownReady_ == Clock::time_point()) shownReady_ = Clock::now();
}

void PlayScene::update(float dt) {
    unscheduleUpdate();
    using Millis = std::chrono::duration<double, std::milli>;
    loadMilliseconds_ = Millis(shownReady_ - loadStarted_).count() + Millis(Clock::now() - playStarted_).count();
    char line[160];
    std::snprintf(line, sizeof line,
                  "%.1f ms (load start to first played frame; %.1f ms waiting for the touch not counted)",
                  loadMilliseconds_, Millis(playStarted_ - shownReady_).count());
    platform::logLine("PlayScene: " + playLayer_->levelSelect() + " loaded in " + line);
}

void PlayScene::pauseGame() { playLayer_->pauseGame(); }

void PlayScene::onEnterTransitionDidFinish() {
    CCScene::onEnterTransitionDidFinish();
    // At the end of the fade into play, after the level's first played frame, so neither counts in its
    // load time. The loader's context, its freed buffers and the loading screen are gone by now.
    playLayer_->releaseLoaderContext();
    platform::trimHeap();
}

void PlayScene::onEnter() {
    CCScheduler::sharedScheduler()->applyQueuedRequests();
    CCScene::onEnter();
}

}  // namespace glimward
