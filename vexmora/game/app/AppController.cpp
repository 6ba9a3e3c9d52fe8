#include "AppController.h"

#include "AppDelegate.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCLog.h"
#include "EAGLView.h"
#include "GameAdManager.h"
#include "GameSettings.h"
#include "MainQueue.h"
#include "PlatformBridge.h"
#include "platform/DataFolders.h"
#include "platform/FileIO.h"
#include "platform/QuitSignals.h"

#include <GLES2/gl2.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

const char kGameName[] = "vexmora";
// How long a quit signal waits for a start-up that does not reach the frame loop's check.
constexpr unsigned kStartupQuitSeconds = 2;

volatile std::sig_atomic_t startupFinished = 0;
volatile std::sig_atomic_t quitSignal = 0;

// Never saves here: the frame loop sees the flag, stops, and the way out saves on the main thread.
void quitOnSignal(int signal) {
    CCDirectorCaller::requestQuitFromSignal();
    // Nothing is saved before loading ends, so a start-up stuck in a call may end by the signal.
    if (!startupFinished) {
        quitSignal = signal;
        ::alarm(kStartupQuitSeconds);
    }
}

void endStuckStartup(int) {
    ::signal(quitSignal, SIG_DFL);
    ::raise(quitSignal);
}

}  // namespace

void AppController::installQuitSignalHandlers() {
    platform::installQuitSignalHandlers(quitOnSignal);
    struct sigaction stuck {};
    stuck.sa_handler = endStuckStartup;
    sigemptyset(&stuck.sa_mask);
    sigaction(SIGALRM, &stuck, nullptr);
}

void AppController::startupDidFinish() { startupFinished = 1; }

bool AppController::takeHome(const platform::LaunchOptions& options, platform::InstanceLock& lock) {
    const platform::DataFolders folders = platform::DataFolders::resolve(kGameName, options.homeDir);
    if (!lock.acquire(folders.root())) return false;
    // Only this process writes here now: a temporary file left is from one that was killed mid-write.
    platform::removeStaleTempFiles(folders.documents());
    platform::removeStaleTempFiles(folders.library());
    return true;
}

int AppController::applicationMain(AppDelegate& application, int argc, const char* const* argv) {
    platform::LaunchOptions options;
    std::string error;
    if (!platform::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(),
                     platform::LaunchOptions::usage(argc > 0 ? argv[0] : "vexmora").c_str());
        return platform::kUsageExitCode;
    }
    platform::InstanceLock lock;
    if (!takeHome(options, lock)) return platform::kHomeInUseExitCode;
    application.setLaunchOptions(options);
    // Before the window exists, so a quit signal always takes the way out a closed window takes.
    installQuitSignalHandlers();
    AppController controller(application);
    const bool ran = controller.didFinishLaunching(options);
    // The frame loop has ended: the way out runs, and saves, however long it takes.
    ::alarm(0);
    controller.applicationWillTerminate();
    // Last of all the director goes, and with it what the last frames autoreleased and the pools.
    CCDirector::sharedDirector()->release();
    return ran ? 0 : 1;
}

AppController::AppController(AppDelegate& application) : m_application(application) {
    m_application.setLoadingFinishedHandler(&AppController::startupDidFinish);
    CCDirectorCaller::sharedDirectorCaller()->setLifecycle(this);
}

AppController::~AppController() {
    setRatingPromptHandler(nullptr);
    m_application.setLoadingFinishedHandler(nullptr);
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    if (caller->getLifecycle() == this) caller->setLifecycle(nullptr);
}

const AppController::RatingPromptSettings& AppController::ratingPromptSettings() {
    static const RatingPromptSettings settings;
    return settings;
}

bool AppController::didFinishLaunching(const platform::LaunchOptions& options) {
    m_application.startDecodingLaunchTextures();
    // The window is the device's portrait screen; the GL view fills it.
    EAGLView* view = EAGLView::viewWithOptions(m_application.windowOptions("Vexmora"), kEAGLColorFormatRGBA8,
                                               GL_DEPTH_COMPONENT16, false, false, 0);
    if (!view) {
        CCLog("Vexmora: no window could be opened");
        return false;
    }
    m_viewController.reset(new RootViewController());
    setRatingPromptHandler([this] { promptForRating(); });
    m_application.run();
    return true;
}

void AppController::applicationWillResignActive() { CCDirector::sharedDirector()->pause(); }

void AppController::applicationDidBecomeActive() {
    CCDirector::sharedDirector()->resume();
    adsApplicationDidBecomeActive();
}

void AppController::applicationDidEnterBackground() { m_application.applicationDidEnterBackground(); }

void AppController::applicationWillEnterForeground() { m_application.applicationWillEnterForeground(); }

void AppController::applicationWillTerminate() {
    m_application.shutDown();
    setRatingPromptHandler(nullptr);
}

void AppController::applicationDidReceiveMemoryWarning() { CCDirector::sharedDirector()->purgeCachedData(); }

void AppController::promptForRating() {
    rateClicked_ = true;
    // The prompt answers later, as the platform's would, once the circle is up.
    MainQueue::sharedQueue()->post([this] {
        if (isNetworkAvailable())
            shouldPromptForRating();
        else
            couldNotConnectToStore();
    });
    m_application.showLoadingCircle(true);
}

void AppController::couldNotConnectToStore() {
    rateClicked_ = false;
    m_application.hideLoadingCircle();
}

bool AppController::shouldPromptForRating() {
    if (!rateClicked_) return true;
    rateClicked_ = false;
    m_application.hideLoadingCircle();
    // A missing or malformed address is refused, with a log line, by the URL opener.
    m_application.openURL(GameSettings::shared().get("ratingsPage").c_str());
    return false;
}
