#include "AppDelegate.h"

#include <GLES/gl.h>

#include <cmath>

#include "BootScene.h"
#include "platform/CCDirectorIOS.h"
#include "support/ccMainQueue.h"
#include "textures/CCTexture2D.h"
#include "transitions/CCTransition.h"
#include "platform/EAGLView.h"
#include "FileSaveManager.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "GameSoundManager.h"
#include "GameStatsManager.h"
#include "GameStoreManager.h"
#include "LoadingScene.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "ProgressHUD.h"
#include "RootViewController.h"
#include "audio/CDAudioManager.h"
#include "platform/LaunchOptions.h"
#include "platform/LoaderGate.h"
#include "platform/Log.h"
#include "platform/ProcessMemory.h"
#include "platform/Random.h"
#include "platform/SaveCipher.h"
#include "platform/SharedGLContext.h"
#include "platform/Window.h"

namespace glimward {

namespace {

constexpr float kHUDLaunchXOffset = 202;
constexpr float kHUDLaunchYOffset = 122;
constexpr float kLoadingFadeSeconds = 0.5f;

CCDirectorIOS* director() { return static_cast<CCDirectorIOS*>(CCDirector::sharedDirector()); }

}  // namespace

AppDelegate* AppDelegate::get() {
    static AppDelegate delegate;
    static const bool registered = (UIApplication::sharedApplication()->setDelegate(&delegate), true);
    (void)registered;
    return &delegate;
}

AppDelegate::AppDelegate() : viewController_(new RootViewController) {}

AppDelegate::~AppDelegate() {
    UIApplication* application = UIApplication::sharedApplication();
    if (application->delegate() == this) application->setDelegate(nullptr);
    joinLoader();
    if (HUD_) HUD_->release();
}

void AppDelegate::startBetaClient() {
    // The beta-testing service does not exist here: its token is read and goes nowhere.
    const std::string token = GameSettings::shared().get("betaToken");
    (void)token;
}

void AppDelegate::chooseDirectorType() {
    if (!CCDirector::setDirectorType(kCCDirectorTypeDisplayLink)) CCDirector::setDirectorType(kCCDirectorTypeNSTimer);
}

bool AppDelegate::applicationDidFinishLaunching(const platform::LaunchOptions& options) {
    startBetaClient();
    // The font search reads the system's font configuration: done meanwhile, the first label waits
    // for nothing. The save cipher, which the loader's first save file needs, is set up there too,
    // off the loader's path.
    if (labelFontLoader_.joinable()) labelFontLoader_.join();
    labelFontLoader_ = std::thread([] {
        ProgressHUD::loadLabelFont();
        platform::SaveCipher::prepare();
    });
    platform::WindowOptions windowOptions;
    windowOptions.title = "Morvane";
    windowOptions.device = options.device;
    windowOptions.glVersion = platform::GLVersion::ES11;
    windowOptions.landscape = true;
    windowOptions.hidden = options.headless;
    windowOptions.vsync = !options.headless;
    window_ = platform::Window::create(windowOptions);
    if (!window_) {
        platform::logLine("Morvane: no window could be opened");
        return false;
    }
    chooseDirectorType();
    allowRotation_ = true;
    if (!configureDirector(options)) return false;
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    removeStartupFlicker();
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    createHUD();
    if (options.hasSeed) {
        platform::seedRandom(options.seed);
        // Every level reseeds as it loads: a seeded run replays each level the same way.
        PlayLayer::setLevelSeed(options.seed);
    } else {
        platform::logLine("Morvane: random seed " + std::to_string(platform::seedRandomFromClock()));
    }
    GameSoundManager::setGameManagerLoadedQuery([] { return AppDelegate::get()->GMLoaded(); });
    // The loader reads the managers while this thread decodes the splash.
    startLoader(*window_);
    director()->runWithScene(BootScene::node());
    return true;
}

void AppDelegate::startLoader(platform::Window& window) {
    loadingFinished_.store(false, std::memory_order_release);
    laterSheetsLoaded_.store(false, std::memory_order_release);
    loaderContext_ = window.createSharedContext();
    loader_ = std::thread([this, pass = platform::LoaderGate::enter()]() mutable {
        loadManagers();
        pass.release();
    });
}

bool AppDelegate::configureDirector(const platform::LaunchOptions& options) {
    EAGLView* view = EAGLView::viewWithWindow(window_.get(), kEAGLColorFormatRGB565, 0, false, false, 0);
    if (!view) {
        platform::logLine("Morvane: no GL view could be made");
        return false;
    }
    CCDirectorIOS* shared = director();
    shared->setOpenGLView(view);
    shared->enableRetinaDisplay(true);
    shared->setDepthTest(false);
    glDisable(GL_ALPHA_TEST);
    shared->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
    shared->setAnimationInterval(1.0 / 60);
    shared->setDisplayFPS(false);
    shared->setProjection(kCCDirectorProjection2D);
    // A fixed-step run goes as fast as it can draw.
    shared->setFramePacing(!options.fixedStep);
    return true;
}

void AppDelegate::createHUD() {
    HUD_ = ProgressHUD::showHUDAddedTo(true);
    if (!HUD_) return;
    HUD_->retain();
    HUD_->setRotationTransform(static_cast<float>(M_PI / 2));
    HUD_->hide(false);
    HUD_->setXOffset(kHUDLaunchXOffset);
    HUD_->setYOffset(kHUDLaunchYOffset);
}

void AppDelegate::loadManagers() {
    {
        NSAutoreleasePool pool;
        const bool glReady = loaderContext_ && loaderContext_->makeCurrent();
        if (!glReady) platform::logLine("Morvane: no GL context for the start-up loader; sheets load without one");
        GameManager::sharedState()->setup();
        FileSaveManager::sharedState()->setup();
        GameStatsManager::sharedState()->setup();
        GameStoreManager::sharedState()->setup();
        if (glReady) {
            // The main thread may draw the loaded textures as soon as it sees the flag.
            glFinish();
            loaderContext_->release();
        }
        pool.drain();
    }
    // The freed decoding buffers stay in the heap for the title's sheets, which the boot screen loads
    // next; it gives back what is left once the title is made.
    loadingFinished_.store(true, std::memory_order_release);
}

void AppDelegate::joinLoader() {
    if (loader_.joinable() && loader_.get_id() != std::this_thread::get_id()) loader_.join();
    if (labelFontLoader_.joinable()) labelFontLoader_.join();
    // The way out does not wait for every later sheet: the worker stops after the one it is reading.
    stopLaterSheets_.store(true, std::memory_order_release);
    if (laterSheets_.joinable()) laterSheets_.join();
}

void AppDelegate::finishLoader() {
    if (!loadingFinished()) return;
    joinLoader();
}

void AppDelegate::startLaterSheets() {
    if (laterSheetsLoaded() || laterSheets_.joinable() || !loaderContext_) return;
    stopLaterSheets_.store(false, std::memory_order_release);
    laterSheets_ = std::thread([this, pass = platform::LoaderGate::enter()]() mutable {
        NSAutoreleasePool pool;
        // Without the context the main thread reads them when a screen first needs them.
        if (!loaderContext_->makeCurrent()) return;
        GameManager::sharedState()->loadLaterResources(&stopLaterSheets_);
        // The main thread may draw the loaded textures as soon as it sees the flag.
        glFinish();
        loaderContext_->release();
        pool.drain();
        if (!stopLaterSheets_.load(std::memory_order_acquire)) laterSheetsLoaded_.store(true, std::memory_order_release);
        // The main thread joins this thread and drops the context at its next frame.
        ccMainQueue().post([] { AppDelegate::get()->waitForLaterSheets(); });
        pass.release();
    });
}

void AppDelegate::waitForLaterSheets() {
    const bool joined = laterSheets_.joinable();
    if (joined) laterSheets_.join();
    loaderContext_.reset();
    // The worker's freed decoding buffers go back to the system, as start-up's did at the title.
    if (joined) platform::returnFreeHeapMemory();
    if (laterSheetsLoaded()) return;
    // A sheet the worker finished is in the texture cache: only its frames are read again.
    GameManager::sharedState()->loadLaterResources();
    laterSheetsLoaded_.store(true, std::memory_order_release);
}

void AppDelegate::releaseHUD() {
    if (!HUD_) return;
    HUD_->onExit();
    HUD_->release();
    HUD_ = nullptr;
}

void AppDelegate::showHUD() {
    if (HUD_) HUD_->show(true);
}

void AppDelegate::hideHUD() {
    if (HUD_) HUD_->hide(true);
}

void AppDelegate::updateHUDOrientation() {
    if (HUD_) HUD_->updateOrientation();
}

void AppDelegate::offsetHUD(CGPoint p) {
    if (!HUD_) return;
    HUD_->setXOffset(p.x);
    HUD_->setYOffset(-p.y);
    HUD_->layoutSubviews();
}

void AppDelegate::levelFinishedLoading() {
    if (LoadingScene* scene = loadingScene()) scene->levelLoaded();
    GameManager::sharedState()->nextLevel();
}

void AppDelegate::levelLoadingFailed() {
    if (LoadingScene* scene = loadingScene()) scene->loadingFailed();
}

namespace {

LoadingScene* startLoadingScene(const std::string& levelName) {
    LoadingScene* scene = LoadingScene::sceneWithLevel(levelName);
    if (!scene) platform::logLine("AppDelegate: no loading scene could be made for " + levelName);
    AppDelegate::get()->setLoadingScene(scene);
    return scene;
}

}  // namespace

void AppDelegate::runLoadingScene(const std::string& levelName) {
    LoadingScene* scene = startLoadingScene(levelName);
    if (!scene) return;
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kLoadingFadeSeconds, scene))
        CCDirector::sharedDirector()->replaceScene(fade);
}

void AppDelegate::runLoadingSceneWithoutFade(const std::string& levelName) {
    if (LoadingScene* scene = startLoadingScene(levelName)) CCDirector::sharedDirector()->replaceScene(scene);
}

void AppDelegate::applicationWillResignActive() {
    CCDirector* shared = CCDirector::sharedDirector();
    if (auto* play = dynamic_cast<PlayScene*>(shared->runningScene()))
        if (!paused_) play->pauseGame();
    if (audio::CDAudioManager* audio = audio::CDAudioManager::existingManager()) audio->applicationWillResignActive();
    shared->stopAnimation();
    shared->pause();
}

void AppDelegate::applicationDidBecomeActive() {
    CCDirector* shared = CCDirector::sharedDirector();
    shared->stopAnimation();
    shared->resume();
    shared->startAnimation();
    audioResumeAt_ = now_ + kAudioResumeDelay;
}

void AppDelegate::runTimers(double now) {
    now_ = now;
    if (audioResumeAt_ < 0 || now < audioResumeAt_) return;
    audioResumeAt_ = -1;
    if (audio::CDAudioManager* audio = audio::CDAudioManager::existingManager()) audio->applicationDidBecomeActive();
}

void AppDelegate::applicationDidEnterBackground() {
    if (loadingFinished()) GameManager::sharedState()->saveCurrentState();
    CCDirector* shared = CCDirector::sharedDirector();
    shared->stopAnimation();
    shared->pause();
}

void AppDelegate::applicationWillEnterForeground() { CCDirector::sharedDirector()->startAnimation(); }

void AppDelegate::applicationWillTerminate() {
    // Decided before the wait: a quit during start-up keeps the files as they were.
    const bool started = loadingFinished();
    joinLoader();
    // A level still loading stops at its next step, not waited for to the end, before the save reads the game.
    PlayLayer* play = GameManager::sharedState()->playLayer();
    if (play && play->loadOutcome() == PlayLayer::LoadOutcome::kLoading) {
        play->cancelLoading();
        play->waitForLoader();
    }
    if (started) GameManager::sharedState()->saveCurrentState();
    for (GManager* store : {static_cast<GManager*>(FileSaveManager::sharedState()),
                            static_cast<GManager*>(GameStatsManager::sharedState()),
                            static_cast<GManager*>(GameStoreManager::sharedState())})
        store->joinSaveThread();
    releaseHUD();
    if (CCDirector* shared = CCDirector::existingDirector()) {
        shared->setNotificationNode(nullptr);
        shared->end();
    }
    CCDirector::purgeSharedDirector();
    loaderContext_.reset();
    window_.reset();
}

void AppDelegate::applicationSignificantTimeChange() { CCDirector::sharedDirector()->setNextDeltaTimeZero(true); }

}  // namespace glimward
