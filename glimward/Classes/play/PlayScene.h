#pragma once
// The scene one level is played in: it holds exactly one play layer, which starts loading the level
// as soon as the scene is made.
#include <chrono>
#include <string>

#include "nodes/CCScene.h"

namespace glimward {

class PlayLayer;

class PlayScene : public CCScene {
public:
    // Autoreleased; null when the play layer cannot be made.
    static PlayScene* sceneWithLevel(const std::string& levelName);
    bool initWithLevel(const std::string& levelName);

    PlayLayer* playLayer() const { return playLayer_; }
    void initLevel();
    void pauseGame();
    // Whatever the loader registered is in place before the level's nodes run.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The loading screen's first frame showing the level ready to play: the wait for the player's
    // touch after it is not load time.
    void levelShownReady();
    // The picture the level draws behind its play; empty before the level is read.
    std::string backgroundName() const;
    // Load start (the scene made) to the level's first played frame, less the wait for the touch;
    // negative until that frame. Logged in one line then.
    double loadMilliseconds() const { return loadMilliseconds_; }
    void update(float dt) override;

private:
    using Clock = std::chrono::steady_clock;
    PlayLayer* playLayer_ = nullptr;  // the only child
    Clock::time_point loadStarted_, shownReady_, playStarted_;
    double loadMilliseconds_ = -1;
};

}  // namespace glimward
