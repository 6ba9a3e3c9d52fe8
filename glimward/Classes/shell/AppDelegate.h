#pragma once
// Morvane's application object and the shell's meeting point. It launches the window, GL view and
// director, shows the boot scene while a loader thread sets the managers up, carries the flags the
// shell's screens hand work over with, owns the progress overlay and the back-key stack, and
// answers the life-cycle events: focus lost/gained pause and resume (sound a second later),
// minimising saves and pauses, and every way out saves (once start-up is done) before it ends.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "KeyHandlerStack.h"
#include "base/CGGeometry.h"
#include "platform/UIApplication.h"

namespace platform {
class SharedGLContext;
class Window;
struct LaunchOptions;
}  // namespace platform

namespace glimward {

class CCScene;
class LoadingScene;
class ProgressHUD;
class RootViewController;

class AppDelegate : public UIApplicationDelegate {
public:
    // The running application's delegate, the one the application reports to.
    static AppDelegate* get();

    AppDelegate();
    ~AppDelegate() override;

    // The launch sequence: window, director, overlay, boot scene, loader thread. False (logged)
    // when no window or GL view can be had.
    bool applicationDidFinishLaunching(const platform::LaunchOptions& options);
    // Starts the loader thread with a GL context sharing the window's (made here, on its thread).
    void startLoader(platform::Window& window);
    // The loader thread's body: sound manager, game manager, catalogue, statistics and gold stores.
    void loadManagers();
    // Waits for the loader thread, and stops the later sheets' worker after its current sheet (the
    // way out, tests).
    void joinLoader();
    // Main thread, once loading has finished: joins the loader; its GL context stays for the
    // sheets read after the title.
    void finishLoader();
    // Main thread, after the title's first frame: the UI and player sheets on a worker with the
    // start-up loader's GL context, which the main thread drops at the frame after they are in.
    void startLaterSheets();
    // Main thread, before any screen after the title: waits for those sheets, or reads them here
    // when no worker did.
    void waitForLaterSheets();
    bool laterSheetsLoaded() const { return laterSheetsLoaded_.load(std::memory_order_acquire); }

    // ---- progress overlay ----
    // The overlay made at launch: hidden, turned a quarter, offset (202, 122).
    void createHUD();
    // Takes the overlay down (the way out, tests).
    void releaseHUD();
    void showHUD();
    void hideHUD();
    // The director calls it after each change of its orientation.
    void updateHUDOrientation() override;
    // Horizontal offset p.x, vertical offset -p.y.
    void offsetHUD(CGPoint p);
    ProgressHUD* HUD() const { return HUD_; }

    // ---- levels ----
    // The level loader's reports (its own thread), passed to the current loading scene.
    void levelFinishedLoading();
    void levelLoadingFailed();
    void runLoadingScene(const std::string& levelName);
    void runLoadingSceneWithoutFade(const std::string& levelName);
    void menuLoadComplete() {}
    void removeStartupFlicker() {}

    // ---- life cycle ----
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidReceiveMemoryWarning() {}
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Saves (only once start-up is done: the unread general file would lose the slot list),
    // waits for every writer and takes the director down.
    void applicationWillTerminate();
    void applicationSignificantTimeChange();
    // Timers of the application, run by the frame loop with its clock's time.
    void runTimers(double now);
    void setTime(double now) { now_ = now; }
    // The audio comes back this long after the picture.
    static constexpr double kAudioResumeDelay = 1.0;
    bool audioResumePending() const { return audioResumeAt_ >= 0; }
    // When the next timer is due, on the frame loop's clock; negative while none is.
    double nextTimerAt() const { return audioResumeAt_; }

    // ---- back key ----
    BackKeyStack& backKeys() { return backKeys_; }
    // Escape: the top screen's action.
    void backKeyPressed() { backKeys_.runTop(); }
    // Any other key that holds no touch (its SDL name): the top screen's key action.
    KeyPressStack& keyPresses() { return keyPresses_; }
    void keyPressed(const std::string& key) { keyPresses_.runTop(key); }
    // Ends the frame loop; the way out then runs as for a closed window.
    void requestQuit() { quitRequested_.store(true, std::memory_order_release); }
    bool quitRequested() const { return quitRequested_.load(std::memory_order_acquire); }

    // ---- flags ----
    RootViewController* viewController() const { return viewController_.get(); }
    platform::Window* window() const { return window_.get(); }
    bool loadingFinished() const { return loadingFinished_.load(std::memory_order_acquire); }
    bool GMLoaded() const { return GMLoaded_.load(std::memory_order_acquire); }
    void setGMLoaded(bool loaded) { GMLoaded_.store(loaded, std::memory_order_release); }
    bool readyToLoad() const { return readyToLoad_; }
    void setReadyToLoad(bool ready) { readyToLoad_ = ready; }
    bool allowRotation() const { return allowRotation_; }
    void setAllowRotation(bool allow) { allowRotation_ = allow; }
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // Read by the level loader's thread when it reports.
    LoadingScene* loadingScene() const { return loadingScene_.load(std::memory_order_acquire); }
    void setLoadingScene(LoadingScene* scene) { loadingScene_.store(scene, std::memory_order_release); }
    CCScene* menuScene() const { return menuScene_; }
    void setMenuScene(CCScene* scene) { menuScene_ = scene; }

    // The launch's driver: the display link, or the timer where the engine refuses the display link.
    static void chooseDirectorType();

private:
    void startBetaClient();
    bool configureDirector(const platform::LaunchOptions& options);

    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<RootViewController> viewController_;
    bool allowRotation_ = false;
    ProgressHUD* HUD_ = nullptr;  // retained
    std::atomic<bool> loadingFinished_{false};
    std::atomic<LoadingScene*> loadingScene_{nullptr};
    CCScene* menuScene_ = nullptr;
    std::atomic<bool> readyToLoad_{true};
    std::atomic<bool> GMLoaded_{false};
    bool paused_ = false;

    std::unique_ptr<platform::SharedGLContext> loaderContext_;
    std::thread loader_;
    std::thread laterSheets_;
    std::atomic<bool> stopLaterSheets_{false};
    std::atomic<bool> laterSheetsLoaded_{false};
    // Finds the overlay label's font while the window opens, on the core the launch leaves idle.
    std::thread labelFontLoader_;
    BackKeyStack backKeys_;
    KeyPressStack keyPresses_;
    std::atomic<bool> quitRequested_{false};
    double now_ = 0;
    double audioResumeAt_ = -1;
};

}  // namespace glimward
