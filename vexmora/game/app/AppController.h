#pragma once
// The platform side of the game: opens the portrait window and its GL view, hands control to the
// application's frame loop and carries the life-cycle events to it. It is also the rating prompt's
// delegate. `applicationMain` is the whole program: main() only calls it.
#include "CCDirectorCaller.h"
#include "RootViewController.h"

#include "platform/InstanceLock.h"
#include "platform/LaunchOptions.h"

#include <memory>

class AppDelegate;

class AppController : public engine::CCApplicationLifecycle {
public:
    // How often the game is used before the rating prompt may appear.
    struct RatingPromptSettings {
        float daysUntilPrompt = 1.0f;
        int usesUntilPrompt = 4;
        int eventsUntilPrompt = 4;
        bool debug = false;
        bool promptAtLaunch = false;
    };

    // Parses the command line, takes the home (a second instance on it exits with
    // kHomeInUseExitCode), launches and runs frames until the game ends; the exit status.
    static int applicationMain(AppDelegate& application, int argc, const char* const* argv);
    // SIGINT and SIGTERM ask the frame loop to stop. Until startupDidFinish, a start-up that does
    // not stop within two seconds (stuck in a call) is ended by the signal itself.
    static void installQuitSignalHandlers();
    static void startupDidFinish();

    // The frame loop tells this controller the window's life-cycle moments while it lives.
    explicit AppController(AppDelegate& application);
    ~AppController() override;

    static const RatingPromptSettings& ratingPromptSettings();

    // Opens the window and the GL view, then runs the application; false when no view can be made.
    bool didFinishLaunching(const platform::LaunchOptions& options);

    void applicationWillResignActive() override;
    // Also tells the ad glue, which waits for the player's return from a tapped interstitial.
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The program is ending by any road: progress is saved (once loading is done) before it goes.
    void applicationWillTerminate();
    // Parsed fonts and looked-up paths are forgotten; they are read again when next asked for.
    void applicationDidReceiveMemoryWarning() override;

    // The bridge's rating prompt reaches the game here.
    void promptForRating();
    void couldNotConnectToStore();
    // True lets the prompt's own prompt show; a prompt the game opened goes to the ratings page
    // of the settings (ratingsPage) instead, and false is returned.
    bool shouldPromptForRating();

    RootViewController* viewController() { return m_viewController.get(); }

private:
    // Locks the home against a second instance and clears what a killed one left; false when in use.
    static bool takeHome(const platform::LaunchOptions& options, platform::InstanceLock& lock);

    AppDelegate& m_application;
    std::unique_ptr<RootViewController> m_viewController;
    bool rateClicked_ = false;
};
