/*
 * Runs the launch screen. init loads the launch sheet, places the art, a random tip and a progress
 * bar, and then sets up the game and logs the network state and player ids. Loading goes through
 * the action manager in steps: steps 0 to 2 each load one sheet, and every step moves the bar to 7
 * × step percent and schedules the next step 0.01 s later. At step 13 finish frees the launch-time
 * memory, hands the scene delegate to the app services, starts the music and replaces the scene
 * with the main menu.
 */
#include "LoadingLayer.h"

#include "AchievementManager.h"
#include "AppServices.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCActionManager.h"
#include "CCDirector.h"
#include "CCSceneDelegate.h"
#include "CCLabelBMFont.h"
#include "CCLog.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCShaderCache.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "MenuLayer.h"
#include "MoreGamesManager.h"
#include "PlatformBridge.h"
#include "platform/ProcessMemory.h"
#include "platform/Random.h"
#include "platform/Settings.h"

#include <GLES2/gl2.h>

#include <algorithm>

using namespace engine;

namespace {

// Draw 0 and entry 20 are the same text, so it comes up twice as often.
const char* const kTips[LoadingLayer::kTipCount] = {"Prepare for battle!",
                                                    "I R Memory",
                                                    "Prepare to Memorize",
                                                    "I R Game Master",
                                                    "So worth the wait",
                                                    "Bah, humbug!",
                                                    "Memorize this!",
                                                    "1 + 1 = 3",
                                                    "Random Nonsence",
                                                    "Wait for my signal!",
                                                    "It's a trap!",
                                                    "Waiting is optional",
                                                    "Look closely...",
                                                    "Arr, here be dragons!",
                                                    "Best loading screen EVER!",
                                                    "Do a barrel roll",
                                                    "Uh oh...",
                                                    "Quickly, hide!",
                                                    "Awesome entertainment imminent",
                                                    "zzzZZZ...",
                                                    "Prepare for battle!",
                                                    "Look behind you"};

void loadSheet(const char* name) {
    const std::string base(name);
    CCTextureCache::sharedTextureCache()->addImage((base + ".png").c_str());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((base + ".plist").c_str());
}

}  // namespace

void LoadingLayer::prefetchTextures() {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // In the order they are needed: the launch screen with its tip and bar, then each step's sheet.
    for (const char* image : {"VX_LaunchSheet.png", "goldFont.png", "slidergroove.png", "sliderBar.png",
                              "VX_GameSheet.png", "particleImgSheet.png", "VX_GameSheet2.png"})
        cache->prefetchImage(image);
}

// Any draw outside 0 to 21, such as -1 or 22, falls back to entry 0.
const char* LoadingLayer::tipForDraw(int draw) { return draw >= 0 && draw < kTipCount ? kTips[draw] : kTips[0]; }

CCScene* LoadingLayer::scene() {
    CCScene* scene = CCScene::create();
    if (LoadingLayer* layer = LoadingLayer::create()) scene->addChild(layer);
    return scene;
}

LoadingLayer* LoadingLayer::create() {
    auto* layer = new LoadingLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LoadingLayer::~LoadingLayer() { removeAllChildrenWithCleanup(true); }

CCSprite* LoadingLayer::addFrameSprite(const char* frameName, const CCPoint& position) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frameName);
    // A missing frame is logged and skipped; only the background's caller uses the returned
    // sprite, and it checks for null first.
    if (!sprite) {
        CCLog("LoadingLayer: launch frame %s is missing, skipped", frameName);
        return nullptr;
    }
    sprite->setPosition(position);
    addChild(sprite);
    return sprite;
}

bool LoadingLayer::init() {
    if (!CCLayer::init()) return false;
    // The process-wide generator was seeded at launch (from the clock, or --seed for repeatable runs).
    loadSheet("VX_LaunchSheet");

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float tablet = director->getIPadScaleFactor();
    const CCPoint centre(win.width / 2, win.height / 2);
    if (CCSprite* background = addFrameSprite("VX_BG.png", centre))
        background->setScale(director->getScreenScaleFactorMax());
    addFrameSprite("VX_logo_001.png", centre);
    addFrameSprite("VarnokLogoBig_001.png", CCPoint(centre.x, centre.y + 80 * tablet));

    // The step count starts at 0, so the first loadStep loads the first sheet.
    step = 0;
    addTip(win, tablet);
    addProgressBar(tablet);
    setProgress(0);
    // A zero delay still runs the first step from the action manager's update, not inside init.
    scheduleStep(0);

    GameManager* game = GameManager::sharedState();
    game->setup();
    if (game->getGameCenterEnabled()) authenticateGameCenter();
    MoreGamesManager::sharedState()->checkMoreGames();
    CCLog("Network access: %i", isNetworkAvailable() ? 1 : 0);
    // The installation's id is persistent, so only its start goes to the log.
    CCLog("PlayerID: %s, PlayerUID: %s", createUUIDString().c_str(), platform::redact(getDeviceIdentifier()).c_str());
    return true;
}

void LoadingLayer::addTip(const CCSize& win, float tablet) {
    // random() % 22 gives a draw from 0 to 21.
    const int draw = static_cast<int>(platform::random() % kTipCount);
    tipLabel = CCLabelBMFont::create(tipForDraw(draw), "goldFont.fnt", kCCLabelAutomaticWidth, 0, CCPointZero);
    if (!tipLabel) return;
    addChild(tipLabel);
    tipLabel->setPosition(CCPoint(win.width / 2, win.height / 2 - 70 * tablet));
    tipLabel->setScale(0.7f);
    const float width = tipLabel->getContentSize().width;
    // The result is min(0.7, 300 × tablet / width). Example with tablet 1: a width of 500 gives
    // 0.6; a width of 400 gives 0.75, which the next line caps at 0.7.
    if (width > 300 * tablet) tipLabel->setScale(300 * tablet / width);
    if (tipLabel->getScale() >= 0.7f) tipLabel->setScale(0.7f);
}

void LoadingLayer::addProgressBar(float tablet) {
    CCSprite* groove = CCSprite::create("slidergroove.png");
    progressBar = CCSprite::create("sliderBar.png");
    // The bar is left null even when only the groove is missing, because setProgress checks only
    // progressBar.
    if (!groove || !progressBar) {
        CCLog("LoadingLayer: the progress bar images are missing");
        progressBar = nullptr;
        return;
    }
    addChild(groove, 3);
    // The groove's width less 2 × tablet on each side; the bar starts at x = 2 × tablet, so the
    // two margins match.
    barFullWidth = groove->getTextureRect().size.width - 4 * tablet;
    barHeight = 8 * tablet;
    // Repeat wrapping lets setProgress ask for a texture rect wider than the bar image, which then
    // tiles instead of stretching its edge.
    progressBar->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
    // Our groove art is filled, not see-through, so the bar goes in front of it rather than behind.
    groove->addChild(progressBar, 1);
    // A bottom-left anchor makes the bar grow rightwards from its left end as its rect widens.
    progressBar->setAnchorPoint(CCPoint(0, 0));
    progressBar->setPosition(CCPoint(2 * tablet, 4 * tablet));
    const CCPoint tip = tipLabel ? tipLabel->getPosition() : CCPoint(0, 0);
    // The groove sits 20 × tablet below the tip, which is why init calls addTip before this;
    // without a tip it is placed from the origin.
    groove->setPosition(CCPoint(tip.x, tip.y - 20 * tablet));
}

void LoadingLayer::setProgress(int percent) {
    if (!progressBar) return;
    // Example: step 13 asks for 91, so the bar reaches 0.91 of its full width before finish;
    // values above 100 stay at full width.
    const float width = std::min(barFullWidth, percent / 100.0f * barFullWidth);
    progressBar->setTextureRect(CCRect(0, 0, width, barHeight));
}

void LoadingLayer::scheduleStep(float delay) {
    // The sequence goes straight onto the director's action manager with paused false, so it runs
    // whatever the pause state of this node.
    CCDirector::sharedDirector()->getActionManager()->addAction(
        CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                         CCCallFunc::create(this, callfunc_selector(LoadingLayer::loadStep))),
        this, false);
}

void LoadingLayer::loadStep() {
    // The call that finds step already at 13 finishes instead of loading.
    if (step >= kLastStep) {
        finish();
        return;
    }
    // Steps 3 to 12 load nothing and only advance the bar, so thirteen step calls run before the
    // fourteenth one finishes.
    if (step <= 0)
        loadSheet("VX_GameSheet");
    else if (step == 1)
        loadSheet("particleImgSheet");
    else if (step == 2)
        loadSheet("VX_GameSheet2");
    ++step;
    setProgress(7 * step);
    // The short delay gives a frame between steps, so the bar is drawn after each load.
    scheduleStep(0.01f);
}

void LoadingLayer::finish() {
    // Every program the menu draws with is built by now. The decode buffers and the compiler's pages
    // go back before the menu's first frame, so that frame does not stand on the launch's peak; its
    // draws find their pipelines built and fault in only a few pages of their own.
    CCShaderCache::sharedShaderCache()->releaseCompiler();
    CCTextureCache::sharedTextureCache()->dropPrefetchedImages();
    platform::returnFreeHeapMemory();
    CCDirector* director = CCDirector::sharedDirector();
    if (AppServices* app = AppServices::get()) {
        // dynamic_cast yields null when the services object is not a CCSceneDelegate.
        director->setSceneDelegate(dynamic_cast<CCSceneDelegate*>(app));
        app->loadingFinished();
    }
    GameManager::sharedState()->playBackgroundMusic(GameSoundManager::kMusicFile);
    // The result is unused; the call is made only for what sharedState sets up on first use,
    // before the menu scene is built.
    AchievementManager::sharedState();
    // The scene is replaced last, after the delegate and the music are in place.
    director->replaceScene(MenuLayer::scene());
}
