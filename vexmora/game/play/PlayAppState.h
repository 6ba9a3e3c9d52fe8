#pragma once
// The two pieces of application state a level relies on: the game-paused flag and the scene the
// last screen factory registered (popups of the level go onto it). They belong to the application
// object; until it exists they live here, with the same accessors.
namespace engine {
class CCScene;
}

class PlayAppState {
public:
    static bool getGamePaused();
    static void setGamePaused(bool paused);
    // Not retained: the director owns the scene.
    static engine::CCScene* getScenePointer();
    static void setScenePointer(engine::CCScene* scene);
};
