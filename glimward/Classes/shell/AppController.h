#pragma once
// The platform's side of the application: reads the command line (the options both games take),
// takes the home, sets the folders, launches the delegate and runs frames, delivering window and
// scripted input, until the window closes, a quit signal comes, the title's back key ends the game
// or --frames is reached; then the delegate's way out runs, which saves. main() only calls it.
#include <memory>
#include <vector>

#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/InputEvent.h"
#include "platform/InputScript.h"
#include "platform/InputTranslator.h"
#include "platform/LaunchOptions.h"

namespace glimward {

class AppDelegate;

class AppController : private platform::AppMoments {
public:
    // The exit status: 0 after any normal way out, kUsageExitCode for a bad command line,
    // kHomeInUseExitCode when another instance holds the home, 1 when nothing could be shown.
    static int applicationMain(int argc, const char* const* argv);

    AppController(AppDelegate& application, const platform::LaunchOptions& options);
    // Hands the director its own clock back: the way out still runs (and may cancel touches) after.
    ~AppController();

    // Frames until the game ends; the number run.
    long long run();
    void deliver(const platform::InputEvent& event);

private:
    static void configureFolders(const platform::LaunchOptions& options);
    void takeScreenshots(long long frame, bool lastFrame);
    // How long a loop with nothing to draw waits for the window's events.
    double stoppedWaitSeconds() const;
    // The window's focus and minimise reach the delegate as the phone's moments, in the phone's order;
    // the system's low-memory notice as its memory warning.
    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidReceiveMemoryWarning() override;
    long long framesDrawn() const override;

    AppDelegate& application_;
    platform::LaunchOptions options_;
    std::unique_ptr<platform::Clock> clock_;
    platform::InputTranslator translator_;
    platform::AppLifecycle lifecycle_;
    std::unique_ptr<platform::InputScript> script_;
    std::vector<platform::InputEvent> events_;
    std::vector<platform::InputEvent> scripted_;
    std::size_t nextTimedShot_ = 0;
    bool closed_ = false;
};

}  // namespace glimward
