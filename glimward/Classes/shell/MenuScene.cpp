/*
 * Builds the title menu layer. It clears the current save slot, loads the menu sheet, and places
 * the play button, the cave backdrop behind everything, and the logo with a sparkle behind it.
 * While the layer is on screen, the back key asks the delegate to quit. The play button leads,
 * once only, to a fade into the save-select scene. Before the fade it releases the backdrop's kept
 * actions and waits for the later sheets.
 */
#include "MenuScene.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "particles/CCParticleSystemQuad.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "GameManager.h"
#include "MenuSceneBackground.h"
#include "transitions/CCTransition.h"
#include "SaveSelectScene.h"
#include "ShellSounds.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kPlayButtonBelowCentre = 75;
constexpr float kMenuPadding = 10;
constexpr float kLogoLeft = 5;
constexpr float kLogoTopMargin = 15;
constexpr float kLeaveFadeSeconds = 0.5f;
}  // namespace

CCScene* MenuScene::scene() {
    CCScene* scene = CCScene::node();
    MenuScene* layer = node();
    // If either node cannot be made, the caller gets null and no scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 1);
    return scene;
}

MenuScene* MenuScene::node() {
    auto* layer = new MenuScene();
    return ccAutoreleased(layer, layer->init());
}

bool MenuScene::init() {
    if (!CCLayer::init()) return false;
    GameManager* game = GameManager::sharedState();
    // Slot 0 with its save values reset, so the menu carries no earlier slot's state.
    game->setCurrentSaveGame(0);
    game->resetSaveSpecificValues();
    // Applies to textures loaded after this, including the menu sheet below.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    // The frames take the texture just loaded, so the sheet is not decoded a second time under its full path.
    if (CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->addImage("MenuSheet.pvr.ccz"))
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist", sheet);
    const CGSize size = CCDirector::sharedDirector()->winSize();

    CCSprite* play = CCSprite::spriteWithSpriteFrameName("play_btn.png");
    if (play) {
        CCMenuItemSprite* item = CCMenuItemSprite::itemFromNormalSprite(play, nullptr, this, &MenuScene::onPlay);
        if (CCMenu* menu = item ? CCMenu::menuWithItems(item) : nullptr) {
            menu->alignItemsVerticallyWithPadding(kMenuPadding);
            // Lowers the menu 75 points from where menuWithItems put it, keeping its x.
            menu->setPosition(CGPoint{menu->position().x, menu->position().y - kPlayButtonBelowCentre});
            addChild(menu, 1);
        }
    }
    menuBackground_ = MenuSceneBackground::createMenuSceneBackground(0);
    if (menuBackground_) {
        // Held beyond its place in the tree; the destructor releases it.
        menuBackground_->retain();
        addChild(menuBackground_, 0);
    }
    CCSprite* logo = CCSprite::spriteWithSpriteFrameName("morvane_logo_menu.png");
    if (logo) {
        // For a 100 point tall logo on a 480 by 320 window, the logo centre is at (235, 255): 5
        // left of centre and 15 below the top edge.
        const CGPoint at{size.width / 2 - kLogoLeft, size.height - logo->contentSize().height / 2 - kLogoTopMargin};
        logo->setPosition(at);
        addChild(logo, 2);
        // Placed at the logo's centre at z 1, so the sparkle draws behind the logo at z 2.
        if (CCParticleSystemQuad* sparkle = CCParticleSystemQuad::particleWithFile("logoEffect.plist")) {
            sparkle->setPosition(at);
            addChild(sparkle, 1);
        }
    }
    return true;
}

void MenuScene::onEnter() {
    CCLayer::onEnter();
    AppDelegate* app = AppDelegate::get();
    // The lambda captures the delegate, not this layer; onExit pops it.
    app->backKeys().push(this, [app] { app->requestQuit(); });
}

void MenuScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

MenuScene::~MenuScene() {
    if (menuBackground_) menuBackground_->release();
}

void MenuScene::onPlay(NSObject* sender) {
    // Blocks a second press during the fade from playing the sound again and starting another
    // transition.
    if (leaving_) return;
    leaving_ = true;
    playShellEffect(kStartSound);
    // Releases the backdrop's kept-action array before the scene goes.
    if (menuBackground_) menuBackground_->beforeQuitCleanup();
    // Every screen from here on draws the UI or player sheets.
    AppDelegate::get()->waitForLaterSheets();
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kLeaveFadeSeconds, SaveSelectScene::scene()))
        CCDirector::sharedDirector()->replaceScene(fade);
}

}  // namespace glimward
