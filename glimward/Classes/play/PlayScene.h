#pragma once
// The scene one level is played in: it holds exactly one play layer, which starts loading the level
// as soon as the scene is made.
#include <string>

#include "CCScene.h"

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

private:
    PlayLayer* playLayer_ = nullptr;  // the only child
};

}  // namespace glimward
