#include "BootScene.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "sprites/CCSprite.h"
#include "textures/CCTextureCache.h"
#include "GameSoundManager.h"
#include "MenuScene.h"
#include "ProgressHUD.h"
#include "base/ccCreate.h"
#include "support/ccMainQueue.h"
#include "platform/ProcessMemory.h"

namespace glimward {

namespace {
const char* const kSplashImage = "Default.png";
constexpr float kSpinnerBelowCentre = 100;
// The splash is a portrait picture on the landscape screen.
constexpr float kSplashRotation = -90;
constexpr float kHUDLoadingOpacity = 0.9f;
}  // namespace

BootScene* BootScene::node() {
    auto* scene = new BootScene();
    return ccAutoreleased(scene, scene->init());
}

bool BootScene::init() {
    if (!CCScene::init()) return false;
    layer_ = BootLayer::node();
    if (!layer_) return false;
    addChild(layer_);
    return true;
}

BootLayer* BootLayer::node() {
    auto* layer = new BootLayer();
    return ccAutoreleased(layer, layer->init());
}

BootLayer::~BootLayer() {
    removeAllChildrenWithCleanup(true);
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSplashImage);
    // The splash's pixels were the last start-up memory held: what is free now goes back to the system.
    platform::returnFreeHeapMemory();
}

bool BootLayer::init() {
    if (!CCLayer::init()) return false;
    const CGSize size = CCDirector::sharedDirector()->winSize();
    AppDelegate* app = AppDelegate::get();
    if (ProgressHUD* hud = app->HUD()) {
        hud->setLabelText("");
        hud->setOpacity(0);
    }
    app->showHUD();
    app->offsetHUD(CGPoint{0, -kSpinnerBelowCentre});
    if (CCSprite* splash = CCSprite::spriteWithFile(kSplashImage)) {
        splash->setPosition(CGPoint{size.width / 2, size.height / 2});
        splash->setRotation(kSplashRotation);
        addChild(splash);
    }
    schedule(&BootLayer::checkLoaded);
    return true;
}

void BootLayer::checkLoaded(float dt) {
    if (!AppDelegate::get()->loadingFinished()) return;
    unscheduleAllSelectors();
    loadingFinished();
}

void BootLayer::loadingFinished() {
    AppDelegate* app = AppDelegate::get();
    app->finishLoader();
    if (ProgressHUD* hud = app->HUD()) {
        hud->setLabelText("Loading");
        hud->hide(false);
        hud->setOpacity(kHUDLoadingOpacity);
    }
    app->hideHUD();
    CCScene* menu = MenuScene::scene();
    app->setMenuScene(menu);
    if (menu) CCDirector::sharedDirector()->replaceScene(menu);
    // The UI and player sheets, which the title does not draw, and the audio device (opening it
    // clears buffers the title does not need) wait until the title's first frame is out. The queue
    // runs at the start of the next frame.
    ccMainQueue().post([] {
        AppDelegate::get()->startLaterSheets();
        GameSoundManager::sharedManager()->setup();
    });
    // The title's pictures are in GL now: the decoding buffers freed meanwhile go back to the system.
    platform::returnFreeHeapMemory();
}

}  // namespace glimward
