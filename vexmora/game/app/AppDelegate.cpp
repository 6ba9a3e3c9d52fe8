#include "AppDelegate.h"

#include "AchievementNotifier.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCActionManager.h"
#include "CCContentManager.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLog.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTexture2D.h"
#include "ColorSelectLayer.h"
#include "EndLevelLayer.h"
#include "GameAdManager.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "LevelSelectLayer.h"
#include "LoadingCircle.h"
#include "LoadingLayer.h"
#include "MainQueue.h"
#include "MenuLayer.h"
#include "PlatformBridge.h"
#include "GameSettings.h"
#include "GameFolders.h"
#include "PlayLayer.h"
#include "SceneRoutes.h"
#include "audio/AudioHooks.h"
#include "audio/CDAudioManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/DataFolders.h"

#include <cstdlib>

using namespace engine;

namespace {

constexpr int kRefreshActionTag = 1;
// Seconds the menu is shown before the held network requests go (the menu's fade-in is half a second).
constexpr float kRequestReleaseDelay = 1.0f;
const char kGameName[] = "vexmora";

// Carries the foreground's deferred refresh as an action target.
class LevelSelectRefresher : public CCNode {
public:
    static LevelSelectRefresher* create() {
        auto* node = new LevelSelectRefresher();
        node->autorelease();
        return node;
    }
    void refresh() {
        if (AppDelegate* app = AppDelegate::get()) app->refreshLevelSelect();
    }
};

// A name the bundle lacks still resolves inside it, so the audio engine's fallback extensions
// are tried in the bundle rather than the working folder.
std::string resolveAudioPath(const std::string& name) {
    std::string path = CCFileUtils::sharedFileUtils()->resolveFullPath(name.c_str());
    if (!path.empty() && path[0] == '/') return path;
    return CCFileUtils::getBundlePath() + "/" + name;
}

audio::SimpleAudioEngine* audioFacade() { return audio::SimpleAudioEngine::sharedEngine(); }

}  // namespace

AppDelegate::AppDelegate() { installSceneRoutes(); }

void AppDelegate::installSceneRoutes() {
    SceneRoutes routes;
    routes.menu = [] { return MenuLayer::scene(); };
    routes.colorSelect = [] { return ColorSelectLayer::scene(); };
    routes.levelSelect = [](int mode, int page) { return LevelSelectLayer::scene(mode, page); };
    routes.level = [](int levelId, int mode) { return PlayLayer::scene(levelId, mode); };
    SceneRoutes::install(std::move(routes));
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::get() { return dynamic_cast<AppDelegate*>(CCApplication::sharedApplication()); }

void AppDelegate::configureFolders() {
    const std::string& home = getLaunchOptions().homeDir;
    // The save files and the bridge ask the game folders for theirs.
    if (!home.empty()) GameFolders::setHomeFolder(home);
    const platform::DataFolders folders = platform::DataFolders::resolve(kGameName, home);
    CCFileUtils::setBundlePath(folders.bundle());
    CCFileUtils::setWritablePath(folders.documents());
    folders.library();
    audio::setPathResolver(resolveAudioPath);
}

void AppDelegate::startDecodingLaunchTextures() {
    configureFolders();
    // The sound device opens on a worker while the window and its GL context are made.
    audio::CDAudioManager::initAsynchronously(audio::kCDAudioModeFxPlusMusicIfNoOtherAudio);
    // What the director takes from the view once it exists: retina on the phone, the pad's factor of 2.
    const bool pad = getTargetPlatform() == kTargetIpad;
    CCFileUtils::setContentScaleFactor(pad ? 1.0f : static_cast<float>(getLaunchOptions().device.scale));
    CCFileUtils::setIPadScaleFactor(pad ? 2.0f : 1.0f);
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    LoadingLayer::prefetchTextures();
}

bool AppDelegate::applicationDidFinishLaunching() {
    configureFolders();
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    if (getTargetPlatform() == kTargetIphone) director->enableRetinaDisplay(true);
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(true);
    director->setAnimationInterval(static_cast<double>(1.0f / 60));
    m_platform = 1;
    // The director does not pass its scales on, and "-hd" files are picked by them.
    CCFileUtils::setContentScaleFactor(director->getContentScaleFactor());
    CCFileUtils::setIPadScaleFactor(director->getIPadScaleFactor());
    setScaleFactors(director->getContentScaleFactor(), director->getIPadScaleFactor());
    MainQueue::sharedQueue()->attachToScheduler(director->getScheduler());
    // The loading screen's requests (the daily more-games check) wait for the menu.
    CCHttpClient::getInstance()->holdRequests();

    m_loadingCircle = LoadingCircle::create();
    if (m_loadingCircle) m_loadingCircle->retain();
    CCContentManager::sharedManager();
    startAnalyticsSession(GameSettings::shared().get("analyticsKey"));
    GameSoundManager::sharedManager()->setupOnce();
    setupAds();
    // A finished level ends in its popup over the play layer.
    PlayLayer::setEndLevelHandler(&EndLevelLayer::showOnPlayLayer);
    director->runWithScene(LoadingLayer::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    saveGameData();
    CCDirector* director = CCDirector::sharedDirector();
    director->stopAnimation();
    director->pause();
    audioFacade()->pauseAllEffects();
    if (!m_loadingFinished) return;
    audioFacade()->pauseBackgroundMusic();
    notifyEnteredBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector* director = CCDirector::sharedDirector();
    director->stopAnimation();
    director->resume();
    director->startAnimation();
    if (shouldResumeAudio()) resumeAudio();
    notifyWillEnterForeground();
    notifyDidEnterForeground();

    // The refresh runs on the next frame, once, however often the game came back meanwhile.
    if (!m_refreshTarget) {
        m_refreshTarget = LevelSelectRefresher::create();
        m_refreshTarget->retain();
    }
    CCActionManager* actions = director->getActionManager();
    actions->removeActionByTag(kRefreshActionTag, m_refreshTarget);
    CCAction* refresh = CCSequence::createWithTwoActions(
        CCDelayTime::create(0), CCCallFunc::create(m_refreshTarget, callfunc_selector(LevelSelectRefresher::refresh)));
    refresh->setTag(kRefreshActionTag);
    actions->addAction(refresh, m_refreshTarget, false);
}

void AppDelegate::refreshLevelSelect() {
    ++m_levelSelectRefreshes;
    // The player may have rated the game while away: the shown level select opens its Pattern pages.
    if (LevelSelectLayer* levelSelect = GameManager::sharedState()->getLevelSelectLayer())
        levelSelect->updateRatedPages();
}

void AppDelegate::willSwitchToScene(CCScene* scene) { AchievementNotifier::sharedState()->willSwitchToScene(scene); }

void AppDelegate::loadingFinished() {
    m_loadingFinished = true;
    // The requests load libcurl and its TLS stack: that waits until the menu is up and idle.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CCHttpClient::releaseRequestsOnTick), CCHttpClient::getInstance(), 0, false, 0,
        kRequestReleaseDelay);
    if (m_loadingFinishedHandler) m_loadingFinishedHandler();
    CCLog("Loading finished");
    notifyLoadingFinished();
}

void AppDelegate::saveGameData() {
    if (m_loadingFinished) GameManager::sharedState()->save();
}

void AppDelegate::showLoadingCircle(bool blockTouches) {
    if (m_loadingCircle) {
        m_loadingCircle->cleanup();
        m_loadingCircle->removeFromParentAndCleanup(true);
        m_loadingCircle->release();
        m_loadingCircle = nullptr;
    }
    LoadingCircle* circle = LoadingCircle::create();
    if (!circle) return;
    circle->setFade(true);
    circle->setTouchEnabled(blockTouches);
    circle->show();
    // Retained while current so a circle that was never shown cannot dangle.
    circle->retain();
    m_loadingCircle = circle;
    if (blockTouches) notifyLoadingCircle(true);
}

void AppDelegate::hideLoadingCircle() {
    notifyLoadingCircle(false);
    if (!m_loadingCircle) return;
    m_loadingCircle->fadeAndRemove();
    m_loadingCircle->release();
    m_loadingCircle = nullptr;
}

void AppDelegate::resumeAudio() {
    audioFacade()->resumeBackgroundMusic();
    audioFacade()->resumeAllEffects();
}

void AppDelegate::shutDown() {
    CCDirector* director = CCDirector::sharedDirector();
    // The quit prompt ends the director after saving; any other way out still saves here.
    if (director->getOpenGLView()) applicationDidEnterBackground();
    if (director->getOpenGLView()) {
        director->end();
        director->mainLoop();
    }
    if (m_loadingCircle) {
        m_loadingCircle->release();
        m_loadingCircle = nullptr;
    }
    if (m_refreshTarget) {
        director->getActionManager()->removeAllActionsFromTarget(m_refreshTarget);
        m_refreshTarget->release();
        m_refreshTarget = nullptr;
    }
    director->setSceneDelegate(nullptr);
    // The audio engine goes while the process's other statics are still alive.
    audio::SimpleAudioEngine::end();
    // The network worker stops before the libraries it uses are torn down.
    CCHttpClient::finishAtQuit();
    // Quitting never loses a save still on its way to the disk.
    finishSaveWrites();
}
