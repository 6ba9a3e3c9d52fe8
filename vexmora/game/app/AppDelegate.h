#pragma once
// The memory game's application object: sets up the director and the game's services, runs the
// loading screen, saves and pauses when the game leaves the screen, forwards scene switches to the
// achievement banners and shows the modal loading circle. The program holds exactly one.
#include "CCApplication.h"
#include "CCSceneDelegate.h"

#include <cstdint>

namespace engine {
class CCNode;
class CCScene;
}  // namespace engine

class LoadingCircle;

class AppDelegate : public engine::CCApplication, public engine::CCSceneDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The application singleton when it is an AppDelegate, else null (tests run other apps).
    static AppDelegate* get();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void willSwitchToScene(engine::CCScene* scene) override;

    virtual bool getGamePaused() { return m_gamePaused; }
    virtual void setGamePaused(bool paused) { m_gamePaused = paused; }
    virtual engine::CCScene* getScenePointer() { return m_scenePointer; }
    virtual void setScenePointer(engine::CCScene* scene) { m_scenePointer = scene; }
    virtual bool getLoadingFinished() { return m_loadingFinished; }
    virtual std::uint8_t getPlatform() { return m_platform; }

    // The loading layer's last step: saving is allowed from now on.
    void loadingFinished();
    // Writes the save file, but only once loading has finished.
    void saveGameData();
    void showLoadingCircle(bool blockTouches);
    void hideLoadingCircle();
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
};
