#include "AppController.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "AppDelegate.h"
#include "platform/CCDirectorIOS.h"
#include "support/CCFileUtils.h"
#include "platform/EAGLView.h"
#include "TextField.h"
#include "platform/DataFolders.h"
#include "platform/FileIO.h"
#include "platform/InstanceLock.h"
#include "platform/LoaderGate.h"
#include "platform/Log.h"
#include "platform/QuitSignals.h"
#include "platform/Window.h"

namespace glimward {

namespace {

const char kGameName[] = "glimward";

volatile std::sig_atomic_t quitSignalled = 0;
// Longest wait of a loop with nothing to draw: a quit signal is seen within it.
constexpr double kStoppedWaitSeconds = 0.25;

// Only a flag: the frame loop stops and the way out saves on the main thread.
void quitOnSignal(int) { quitSignalled = 1; }

}  // namespace

void AppController::configureFolders(const platform::LaunchOptions& options) {
    const platform::DataFolders folders = platform::DataFolders::resolve(kGameName, options.homeDir);
    CCFileUtils::setBundlePath(folders.bundle());
    CCFileUtils::setDocumentsPath(folders.documents());
    CCFileUtils::setIsIpad(options.device.isPad);
}

int AppController::applicationMain(int argc, const char* const* argv) {
    platform::LaunchOptions options;
    std::string error;
    if (!platform::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(),
                     platform::LaunchOptions::usage(argc > 0 ? argv[0] : kGameName).c_str());
        return platform::kUsageExitCode;
    }
    options.applyToEnvironment();
    const platform::DataFolders folders = platform::DataFolders::resolve(kGameName, options.homeDir);
    platform::InstanceLock lock;
    if (!lock.acquire(folders.root())) return platform::kHomeInUseExitCode;
    // Only this process writes here now: a temporary file left is from one killed mid-write.
    platform::removeStaleTempFiles(folders.documents());
    configureFolders(options);
    platform::installQuitSignalHandlers(quitOnSignal);

    AppDelegate& application = *AppDelegate::get();
    const bool launched = application.applicationDidFinishLaunching(options);
    if (launched) {
        AppController controller(application, options);
        controller.run();
    }
    // The window goes as the quit is taken, as a phone takes the screen away; the way out (the
    // loader's stop, the save, the teardown, the music's fade) follows unseen.
    if (platform::Window* window = application.window()) window->hide();
    application.applicationWillTerminate();
    return launched ? 0 : 1;
}

AppController::AppController(AppDelegate& application, const platform::LaunchOptions& options)
    : application_(application), options_(options) {
    if (options.fixedStep)
        clock_.reset(new platform::FixedStepClock(1.0 / 60.0));
    else
        clock_.reset(new platform::MonotonicClock());
    CCDirector::sharedDirector()->setClock(clock_.get());
    if (!options.inputFile.empty()) {
        script_.reset(new platform::InputScript());
        if (!script_->loadFile(options.inputFile)) script_.reset();
    }
    // Keys that hold no touch reach the screens: menu arrows, the item key.
    translator_.setKeyPresses(true);
    events_.reserve(16);
    scripted_.reserve(16);
}

AppController::~AppController() {
    CCDirector* director = CCDirector::existingDirector();
    if (director && director->clock() == clock_.get()) director->setClock(nullptr);
}

long long AppController::run() {
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    platform::Window* window = application_.window();
    long long frame = 0;
    if (!director->isAnimating()) director->startAnimation();
    // The HUD hands its key bindings to the view, which installs them here.
    if (EAGLView* view = director->openGLView()) view->setInputTranslator(&translator_);
    while (!closed_ && !quitSignalled && !application_.quitRequested()) {
        // A fixed-step frame sees loading done however long it took: scripts replay on any machine.
        // A quit meanwhile is not kept waiting: the way out stops the loader.
        if (options_.fixedStep)
            while (!platform::LoaderGate::waitUntilIdleFor(0.02))
                if (quitSignalled || application_.quitRequested()) break;
        if (quitSignalled || application_.quitRequested()) break;
        events_.clear();
        // Typing goes to the focused field; meanwhile the key-touch bindings rest.
        translator_.setTextInput(TextField::firstResponder() != nullptr, events_);
        translator_.setViewMapping(window->viewMapping());
        translator_.pollEvents(events_);
        if (script_) {
            // Scripted keys go through the key bindings, as the keyboard's do.
            scripted_.clear();
            script_->eventsForFrame(frame, scripted_);
            for (const platform::InputEvent& event : scripted_) translator_.translateScripted(event, events_);
        }
        for (const platform::InputEvent& event : events_) deliver(event);
        if (closed_ || quitSignalled || application_.quitRequested()) break;

        clock_->tick();
        application_.runTimers(clock_->now());
        const bool drawing = director->isAnimating();
        if (drawing) director->mainLoop();
        const bool lastFrame = options_.frames > 0 && frame + 1 >= options_.frames;
        takeScreenshots(frame, lastFrame);
        ++frame;
        if (lastFrame) break;
        // In the background nothing draws; the loop only waits for the window to come back, or to close.
        if (!drawing && !options_.fixedStep) platform::InputTranslator::waitForEvents(stoppedWaitSeconds());
    }
    if (EAGLView* view = director->openGLView()) view->setInputTranslator(nullptr);
    return frame;
}

double AppController::stoppedWaitSeconds() const {
    // A timer falling due ends the wait, so it runs on time.
    const double timer = application_.nextTimerAt();
    if (timer < 0) return kStoppedWaitSeconds;
    return std::clamp(timer - clock_->now(), 0.0, kStoppedWaitSeconds);
}

void AppController::takeScreenshots(long long frame, bool lastFrame) {
    platform::Window* window = application_.window();
    const auto& timed = options_.timedScreenshots;
    while (nextTimedShot_ < timed.size() && timed[nextTimedShot_].frame < frame) ++nextTimedShot_;
    if (nextTimedShot_ < timed.size() && timed[nextTimedShot_].frame == frame)
        window->saveScreenshot(timed[nextTimedShot_++].file);
    if (lastFrame && !options_.screenshotFile.empty()) window->saveScreenshot(options_.screenshotFile);
}

void AppController::applicationWillResignActive() { application_.applicationWillResignActive(); }

void AppController::applicationDidBecomeActive() { application_.applicationDidBecomeActive(); }

void AppController::applicationDidEnterBackground() { application_.applicationDidEnterBackground(); }

void AppController::applicationWillEnterForeground() { application_.applicationWillEnterForeground(); }

void AppController::applicationDidReceiveMemoryWarning() { application_.applicationDidReceiveMemoryWarning(); }

long long AppController::framesDrawn() const { return CCDirector::sharedDirector()->totalFrames(); }

void AppController::deliver(const platform::InputEvent& event) {
    using Type = platform::InputEvent::Type;
    switch (event.type) {
        case Type::TouchBegan:
        case Type::TouchMoved:
        case Type::TouchEnded:
        case Type::TouchCancelled:
            if (EAGLView* view = CCDirector::sharedDirector()->openGLView()) view->handleInputEvent(event);
            break;
        case Type::BackKey: application_.backKeyPressed(); break;
        case Type::FocusLost:
        case Type::FocusGained:
        case Type::Minimised:
        case Type::Restored:
        case Type::LowMemory: lifecycle_.deliver(event, *this); break;
        case Type::QuitRequested: closed_ = true; break;
        case Type::Text:
            if (TextField* field = TextField::firstResponder()) field->insertText(event.text);
            break;
        case Type::ReturnKey:
            if (TextField* field = TextField::firstResponder())
                field->returnKey();
            else
                application_.keyPressed("Return");
            break;
        case Type::BackspaceKey:
            if (TextField* field = TextField::firstResponder()) field->deleteBackward();
            break;
        case Type::KeyDown: application_.keyPressed(event.text); break;
        case Type::MenuKey:
        case Type::KeyUp:
        case Type::TextEditing: break;
    }
}

}  // namespace glimward
