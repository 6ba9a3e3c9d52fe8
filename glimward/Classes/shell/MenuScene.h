#pragma once
// The title menu: the cave backdrop, logo with its sparkle, and the play button. Opening it always leaves no save
// slot loaded. The back key here ends the game.
#include "nodes/CCLayer.h"

namespace glimward {

class CCScene;
class MenuSceneBackground;

class MenuScene : public CCLayer {
public:
    static constexpr const char* kStartSound = "MV_StartButton.caf";

    // A new scene holding a new title menu at z 1.
    static CCScene* scene();
    static MenuScene* node();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    ~MenuScene() override;
    void onPlay(NSObject* sender);
    void onContinue(NSObject* sender) {}
    MenuSceneBackground* menuBackground() const { return menuBackground_; }

private:
    MenuSceneBackground* menuBackground_ = nullptr;  // retained
    bool leaving_ = false;
};

}  // namespace glimward
