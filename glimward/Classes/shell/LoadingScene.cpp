/*
 * Shows a loading screen while a level is built. LoadingScene wraps one LoadingLayer and passes
 * the loader's levelLoaded and loadingFailed calls on to it through an atomic pointer, which
 * either side clears when it goes away. The layer's tick runs every frame. It starts building the
 * PlayScene once the delegate reports ready, then turns the atomic report flags into screen
 * changes on the main thread. Afterwards a touch, Return or Space either hands the retained
 * PlayScene to the director behind a fade or, after a failure, replaces the scene with the level
 * map.
 */
#include "LoadingScene.h"

#include "AppDelegate.h"
#include "actions/CCActionManager.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "transitions/CCTransition.h"
#include "LevelScene.h"
#include "MenuSceneBackground.h"
#include "PlayScene.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kInfoBelowCentre = 50;
constexpr float kInfoFontSize = 20;
// The splash is a portrait picture on the landscape screen.
constexpr float kSplashRotation = -90;

// The opaque splash hides the screen only where its turned bounds reach: not a taller screen's sides.
bool splashCoversScreen(CCSprite* splash, CGSize screen) {
    // The rotated sprite's bounding box is in layer coordinates. For example, a 320 by 480 picture
    // turned by -90 degrees spans 480 by 320, so when it is centred on a 480 by 320 window it
    // covers the window exactly.
    const CGRect box = splash->boundingBox();
    // Half a point of tolerance on each edge, so rounding in the turned box is not counted as a
    // gap.
    constexpr float kSlack = 0.5f;
    return box.origin.x <= kSlack && box.origin.y <= kSlack &&
           box.origin.x + box.size.width >= screen.width - kSlack &&
           box.origin.y + box.size.height >= screen.height - kSlack;
}
}  // namespace

// ---- LoadingScene ----

LoadingScene* LoadingScene::sceneWithLevel(const std::string& levelName) {
    auto* scene = new LoadingScene();
    return ccAutoreleased(scene, scene->initLevel(levelName));
}

bool LoadingScene::initLevel(const std::string& levelName) {
    if (!CCScene::init()) return false;
    LoadingLayer* layer = LoadingLayer::layerWithLevel(levelName);
    if (!layer) return false;
    // The layer's destructor follows this back link to clear layer_, so a report that arrives
    // after the layer is gone loads null.
    layer->owner_ = this;
    // This release store pairs with the acquire loads in levelLoaded and loadingFailed, which run
    // on the loader's thread.
    layer_.store(layer, std::memory_order_release);
    addChild(layer);
    return true;
}

LoadingScene::~LoadingScene() {
    // The exchange reads and clears the link together, so a layer that is still alive stops
    // pointing back at this scene.
    if (LoadingLayer* layer = layer_.exchange(nullptr)) layer->owner_ = nullptr;
    AppDelegate* app = AppDelegate::get();
    // Clears the delegate's loading scene only when it is this one, so a newer loading scene
    // registered there is left alone.
    if (app->loadingScene() == this) app->setLoadingScene(nullptr);
}

void LoadingScene::levelLoaded() {
    // Null once the layer has been destroyed; the report is then dropped.
    if (LoadingLayer* layer = layer_.load(std::memory_order_acquire)) layer->levelLoaded();
}

void LoadingScene::loadingFailed() {
    if (LoadingLayer* layer = layer_.load(std::memory_order_acquire)) layer->loadingFailed();
}

// ---- LoadingLayer ----

LoadingLayer* LoadingLayer::layerWithLevel(const std::string& levelName) {
    auto* layer = new LoadingLayer();
    return ccAutoreleased(layer, layer->initLevel(levelName));
}

bool LoadingLayer::initLevel(const std::string& levelName) {
    if (!CCLayer::init()) return false;
    // Stays true until the tick after a successful load. A failure leaves it true, which is how
    // continueFromTouch tells the failed case from the ready one.
    isLoading_ = true;
    setIsTouchEnabled(true);
    const CGSize size = CCDirector::sharedDirector()->winSize();
    // The title's cave stays behind the splash, so the screen is not bare once the splash goes.
    backdrop_ = MenuSceneBackground::titleBackdrop();
    if (backdrop_) addChild(backdrop_, -1);
    defaultImage_ = CCSprite::spriteWithFile(kSplashImage);
    if (defaultImage_) {
        defaultImage_->setPosition(CGPoint{size.width / 2, size.height / 2});
        defaultImage_->setRotation(kSplashRotation);
        addChild(defaultImage_);
        // A cave drawn under the opaque splash every frame only takes cores from the level loader.
        if (backdrop_ && splashCoversScreen(defaultImage_, size)) backdrop_->setVisible(false);
    }
    loadingInfo_ = CCLabelTTF::labelWithString("", "Georgia", kInfoFontSize);
    if (loadingInfo_) {
        loadingInfo_->setPosition(CGPoint{size.width / 2, size.height / 2 - kInfoBelowCentre});
        addChild(loadingInfo_);
    }
    alreadyDone_ = false;
    levelName_ = levelName;
    // Nothing starts loading until the tick sees the delegate's readyToLoad.
    schedule(&LoadingLayer::tick);
    return true;
}

LoadingLayer::~LoadingLayer() {
    // Clears the scene's weak pointer, so the loader thread's next report finds no layer.
    if (owner_) owner_->layer_.store(nullptr, std::memory_order_release);
    // Drops the reference beginLoading took when the scene was never handed on.
    if (playScene_) playScene_->release();
}

void LoadingLayer::onEnter() {
    CCLayer::onEnter();
    // Pushed here and popped in onExit, so these lambdas that capture this can fire only while the
    // layer is on screen.
    AppDelegate::get()->backKeys().push(this, [this] { keyBackClicked(); });
    AppDelegate::get()->keyPresses().push(this, [this](const std::string& key) { keyPressed(key); });
}

void LoadingLayer::onExit() {
    AppDelegate::get()->keyPresses().pop(this);
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

void LoadingLayer::onEnterTransitionDidFinish() {
    CCLayer::onEnterTransitionDidFinish();
    // A report not yet carried over counts too: the overlay would otherwise stay up for good.
    const bool reported = loadedReport_.load(std::memory_order_acquire) || failedReport_.load(std::memory_order_acquire);
    // The HUD comes up only while loading is still under way; handleLevelLoaded and
    // handleLoadingFailed hide it again.
    if (!alreadyDone_ && !loadingFailed_ && !reported) AppDelegate::get()->showHUD();
}

void LoadingLayer::tick(float dt) {
    AppDelegate* app = AppDelegate::get();
    // loadingLevel_ stops a second PlayScene from being built if the delegate flag is raised
    // again.
    if (!loadingLevel_ && app->readyToLoad()) {
        beginLoading();
        app->setReadyToLoad(false);
    }
    // Each exchange reads and clears in one step, so each report is handled once. A failure raised
    // by beginLoading just above is handled in this same tick.
    if (loadedReport_.exchange(false, std::memory_order_acq_rel)) handleLevelLoaded();
    if (failedReport_.exchange(false, std::memory_order_acq_rel)) handleLoadingFailed();
    // Set by handleLevelLoaded just above, so on the tick a load report arrives, the UI frames are
    // added and isLoading_ drops, letting the next touch start play.
    if (imagesLoaded_) {
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
        isLoading_ = false;
        imagesLoaded_ = false;
    }
}

void LoadingLayer::beginLoading() {
    // Set before the build, so a failed build is not retried on the next tick.
    loadingLevel_ = true;
    playScene_ = PlayScene::sceneWithLevel(levelName_);
    if (!playScene_) {
        // Goes through the same atomic flag the loader thread uses, so the tick shows this failure
        // like any other.
        loadingFailed();
        return;
    }
    // Held until startPlay or returnToMap takes it, or the destructor releases it; hidden so it
    // draws nothing during loading.
    playScene_->retain();
    playScene_->setVisible(false);
}

void LoadingLayer::removeSplash() {
    if (backdrop_) backdrop_->setVisible(true);
    if (!defaultImage_) return;
    defaultImage_->removeFromParentAndCleanup(true);
    defaultImage_ = nullptr;
}

// The map's picture and the title's backdrop go from the cache once the level is in: play never
// draws them, and the screens that do load them again. A sprite still showing one keeps it alive.
void LoadingLayer::releaseShellPictures() {
    // With no play scene the string is empty and both keys are removed; a key equal to the level's
    // background name stays.
    const std::string background = playScene_ ? playScene_->backgroundName() : std::string();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const std::string& key :
         {std::string(LevelScene::kMapPicture), std::string(MenuSceneBackground::kTitleBackdropImage) + ".pvr.ccz"})
        if (key != background) textures->removeTextureForKey(key);
}

void LoadingLayer::handleLevelLoaded() {
    if (playScene_) playScene_->levelShownReady();
    releaseShellPictures();
    removeSplash();
    imagesLoaded_ = true;
    // The splash sprite left the tree just above, so nothing still draws this texture.
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSplashImage);
    if (loadingInfo_) loadingInfo_->setString("Touch to continue");
    AppDelegate::get()->hideHUD();
    alreadyDone_ = true;
}

void LoadingLayer::handleLoadingFailed() {
    loadingFailed_ = true;
    removeSplash();
    if (loadingInfo_) {
        loadingInfo_->stopAllActions();
        // Stops the label's actions and makes it fully opaque, so the failure text shows even
        // mid-fade.
        loadingInfo_->setOpacity(255);
        loadingInfo_->setString("Loading Failed");
    }
    AppDelegate::get()->hideHUD();
}

void LoadingLayer::ccTouchesEnded(const NSSet& touches, UIEvent* event) { continueFromTouch(); }

void LoadingLayer::continueFromTouch() {
    // After success isLoading_ is false. After a failure it stays true with loadingFailed_ set.
    // While still loading, neither branch runs and the touch is ignored.
    if (!isLoading_) {
        startPlay();
    } else if (loadingFailed_) {
        returnToMap();
    }
}

void LoadingLayer::keyBackClicked() {
    if (isLoading_ && loadingFailed_) returnToMap();
}

void LoadingLayer::keyPressed(const std::string& key) {
    if (key == "Return" || key == "Space") continueFromTouch();
}

void LoadingLayer::returnToMap() {
    // removeFromParentAndCleanup below may drop this layer's last reference; autorelease at the
    // end balances this retain.
    retain();  // kept alive until this call returns
    // Nulled so the destructor does not release it a second time.
    if (playScene_) playScene_->release();
    playScene_ = nullptr;
    if (CCScene* map = LevelScene::scene()) CCDirector::sharedDirector()->replaceScene(map);
    removeFromParentAndCleanup(true);
    autorelease();
}

void LoadingLayer::startPlay() {
    // Null before a scene is built or after it was handed on, so another touch does nothing.
    if (!playScene_) return;
    retain();
    PlayScene* play = playScene_;
    // Cleared before anything that may destroy this layer, so the destructor does not release it
    // again.
    playScene_ = nullptr;
    play->initLevel();
    AppDelegate::get()->setPaused(false);
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kPlayFadeSeconds, play))
        CCDirector::sharedDirector()->replaceScene(fade);
    // Balances the retain taken in beginLoading.
    play->release();
    removeFromParentAndCleanup(true);
    autorelease();
}

}  // namespace glimward
