#pragma once
// What screens, panels and managers may ask of the application object: the pause flag, the scene
// popups go onto, the platform, the end of loading, saving and the loading circle. The application
// implements it; without one (tests of other programs) get() is null.
#include <cstdint>

namespace engine {
class CCScene;
}

class AppServices {
public:
    virtual ~AppServices() = default;

    // The running application when it offers these services, else null.
    static AppServices* get();

    virtual bool getGamePaused() = 0;
    virtual void setGamePaused(bool paused) = 0;
    virtual engine::CCScene* getScenePointer() = 0;
    virtual void setScenePointer(engine::CCScene* scene) = 0;
    virtual bool getLoadingFinished() = 0;
    virtual std::uint8_t getPlatform() = 0;
    virtual void loadingFinished() = 0;
    virtual void saveGameData() = 0;
    virtual void showLoadingCircle(bool blockTouches) = 0;
    virtual void hideLoadingCircle() = 0;
};
