#pragma once
// The memory game's application object: sets up the director and the game's services, runs the
// loading screen, saves and pauses when the game leaves the screen, forwards scene switches to the
// achievement banners and shows the modal loading circle. The program holds exactly one.
#include "AppServices.h"
#include "CCApplication.h"
#include "CCSceneDelegate.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {
class CCNode;
class CCScene;
}  // namespace engine

class LoadingCircle;

class AppDelegate : public engine::CCApplication, public engine::CCSceneDelegate, public AppServices {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The application singleton when it is an AppDelegate, else null (tests run other apps).
    static AppDelegate* get();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void willSwitchToScene(engine::CCScene* scene) override;

    bool getGamePaused() override { return m_gamePaused; }
    void setGamePaused(bool paused) override { m_gamePaused = paused; }
    engine::CCScene* getScenePointer() override { return m_scenePointer; }
    void setScenePointer(engine::CCScene* scene) override { m_scenePointer = scene; }
    bool getLoadingFinished() override { return m_loadingFinished; }
    std::uint8_t getPlatform() override { return m_platform; }

    // The loading layer's last step: saving is allowed from now on.
    void loadingFinished() override;
    // Writes the save file, but only once loading has finished.
    void saveGameData() override;
    void showLoadingCircle(bool blockTouches) override;
    void hideLoadingCircle() override;
    // Run at the end of loading; the controller that started the application installs it.
    void setLoadingFinishedHandler(std::function<void()> handler) { m_loadingFinishedHandler = std::move(handler); }
    // The routes back to the menu, the colour select, the level select and a level (done on construction).
    static void installSceneRoutes();
    void resumeAudio();
    LoadingCircle* getLoadingCircle() { return m_loadingCircle; }

    // Documents, Library and the bundle for this run (--home wins), given to the file utilities,
    // the save files and the audio engine.
    void configureFolders();
    // Before the window exists: the folders, the scale factors the device will give the director
    // and the texture format, then the launch pictures start decoding beside the GL and audio set-up.
    void startDecodingLaunchTextures();
    // The program is leaving: the background step unless the director has already ended, then
    // the director and the view are taken down.
    void shutDown();

    // Runs one frame after the game returns to the foreground and refreshes the level select
    // shown, if any. Counted for tests.
    void refreshLevelSelect();
    int getLevelSelectRefreshes() const { return m_levelSelectRefreshes; }

private:
    LoadingCircle* m_loadingCircle = nullptr;
    bool m_gamePaused = false;
    engine::CCScene* m_scenePointer = nullptr;
    bool m_loadingFinished = false;
    std::uint8_t m_platform = 0;
    // Target of the deferred refresh, so repeated foregrounds replace one pending action.
    engine::CCNode* m_refreshTarget = nullptr;
    int m_levelSelectRefreshes = 0;
    std::function<void()> m_loadingFinishedHandler;
};
