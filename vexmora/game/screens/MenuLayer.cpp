#include "MenuLayer.h"

#include "AppDelegate.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "GameManager.h"

using namespace engine;

CCScene* MenuLayer::scene() {
    CCScene* scene = CCScene::create();
    if (AppDelegate* app = AppDelegate::get())
        app->setScenePointer(scene);
    if (MenuLayer* layer = MenuLayer::create())
        scene->addChild(layer);
    return scene;
}

MenuLayer* MenuLayer::create() {
    auto* layer = new MenuLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MenuLayer::~MenuLayer() { GameManager::sharedState()->setInMainMenu(false); }

bool MenuLayer::init() {
    if (!CCLayer::init())
        return false;
    GameManager::sharedState()->setInMainMenu(true);
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("VX_BG.png")) {
        background->setPosition(CCPoint(win.width / 2, win.height / 2));
        background->setScale(director->getScreenScaleFactorMax());
        addChild(background);
    }
    return true;
}
