/*
 * Builds and runs the main menu. scene() stores the new scene with the app services, then builds
 * the layer and sorts the scene's children. init sets the in-main-menu flag, which the destructor
 * clears, and lays out the background, the logo, a left-aligned column of five mode buttons and a
 * bottom row of smaller buttons. Buttons either fade to another scene or open a slide-in panel
 * onto the parent. The Game Center prompt and the quit prompt both call back into MVAlert, which
 * tells them apart by tag.
 */
#include "MenuLayer.h"

#include "AchievementsLayer.h"
#include "AppServices.h"
#include "CCActionInstant.h"
#include "CCApplication.h"
#include "CCActionInterval.h"
#include "CCActionManager.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTransitionFade.h"
#include "ColorSelectLayer.h"
#include "GameManager.h"
#include "LevelSelectLayer.h"
#include "MoreGamesLayer.h"
#include "MoreGamesManager.h"
#include "OptionsLayer.h"
#include "PlatformBridge.h"
#include "GameSettings.h"
#include "Toolbox.h"

#include <GLES2/gl2.h>

using namespace engine;

namespace {

// The highest arcade level at which the challenge mode is still locked.
constexpr int kChallengeLockedUpTo = 1008;

// Returns the scene stored with the app services, or null when there are no app services.
CCScene* parentSceneForPopups() {
    AppServices* app = AppServices::get();
    return app ? app->getScenePointer() : nullptr;
}

}  // namespace

CCScene* MenuLayer::scene() {
    CCScene* scene = CCScene::create();
    if (AppServices* app = AppServices::get()) app->setScenePointer(scene);
    if (MenuLayer* layer = MenuLayer::create()) scene->addChild(layer);
    // The first-run prompt joined the scene before the layer; entering in drawing order makes the
    // prompt the newer keypad delegate, so the back key closes it instead of reaching the menu.
    scene->sortAllChildren();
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

// Clears the flag init set, so the game knows the main menu is gone.
MenuLayer::~MenuLayer() { GameManager::sharedState()->setInMainMenu(false); }

CCMenuItemSpriteExtra* MenuLayer::frameButton(const char* frameName, SEL_MenuHandler selector) {
    CCSprite* image = CCSprite::createWithSpriteFrameName(frameName);
    // Callers skip a null button, so a missing frame only drops that one button.
    if (!image) {
        CCLog("MenuLayer: frame %s is missing, its button is left out", frameName);
        return nullptr;
    }
    return CCMenuItemSpriteExtra::create(image, nullptr, this, selector);
}

bool MenuLayer::init() {
    if (!CCLayer::init()) return false;
    GameManager* game = GameManager::sharedState();
    game->setInMainMenu(true);
    setKeypadEnabled(true);

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("VX_BG.png")) {
        background->setPosition(CCPoint(win.width / 2, win.height / 2));
        background->setScale(director->getScreenScaleFactorMax());
        addChild(background, 0);
    }
    if (CCSprite* logo = CCSprite::createWithSpriteFrameName("VX_logo_001.png")) {
        logo->setPosition(CCPoint(win.width / 2, director->getScreenTop() - 60 * f));
        addChild(logo);
        if (CCSprite* line = CCSprite::createWithSpriteFrameName("line_light_001.png")) {
            line->setPosition(CCPoint(logo->getPosition().x, logo->getPosition().y - 50 * f));
            line->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
            addChild(line);
        }
    }
    addMainColumn(win, f);
    addBottomRow(f);

    // The flag is read before it is cleared, so only this menu build sees it as true.
    const bool firstSetup = game->getFirstSetup();
    game->setFirstSetup(false);
    // The prompt only appears when the services report platform 1.
    if (firstSetup && AppServices::get() && AppServices::get()->getPlatform() == 1) showGameCenterPrompt();
    game->showMainMenuAd();
    return true;
}

void MenuLayer::addMainColumn(const CCSize& win, float f) {
    struct Entry {
        const char* frame;
        SEL_MenuHandler selector;
    };
    const Entry entries[] = {{"arcadeBtn_001.png", menu_selector(MenuLayer::onArcade)},
                             {"colorBtn_001.png", menu_selector(MenuLayer::onColor)},
                             {"ChallengeBtn_001.png", menu_selector(MenuLayer::onChallenge)},
                             {"bonusBtn_001.png", menu_selector(MenuLayer::onBonus)},
                             {"OptionsBtn_001.png", menu_selector(MenuLayer::onOptions)}};
    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPoint(win.width / 2, win.height / 2 + 15 * f));
    addChild(menu);
    for (const Entry& entry : entries)
        if (CCMenuItemSpriteExtra* item = frameButton(entry.frame, entry.selector)) menu->addChild(item);
    // The vertical alignment fixes each item's y; the loop below then replaces only x.
    menu->alignItemsVerticallyWithPadding(10 * f);
    // Left-aligned: every item's left edge at W / 2 - 120 points.
    const float leftEdge = menu->convertToNodeSpace(CCPoint(win.width / 2 - 120 * f, 0)).x;
    CCArray* items = menu->getChildren();
    // getChildren can be null when every frame was missing and no button was added.
    for (unsigned int i = 0; items && i < items->count(); ++i) {
        auto* item = static_cast<CCMenuItemSpriteExtra*>(items->objectAtIndex(i));
        const float width = item->getNormalImage()->getContentSize().width;
        item->setPosition(CCPoint(leftEdge + width / 2, item->getPosition().y));
    }
}

void MenuLayer::addBottomRow(float f) {
    CCDirector* director = CCDirector::sharedDirector();
    const float y0 = director->getScreenBottom() + 30 * f;
    const float left = director->getScreenLeft();
    const float right = director->getScreenRight();

    // Each button gets its own menu at z-order 2, so the item sits at that menu's origin and the
    // menu's position places it.
    auto addMenu = [this](CCMenuItem* item, const CCPoint& position) {
        CCMenu* menu = CCMenu::create();
        menu->setPosition(position);
        menu->addChild(item);
        addChild(menu, 2);
        return menu;
    };
    if (CCMenuItemSpriteExtra* logo = frameButton("varnoklogo_small.png", menu_selector(MenuLayer::onLogo)))
        addMenu(logo, CCPoint(left + 60 * f, y0));
    if (CCMenuItemSpriteExtra* more = frameButton("moreGamesBtn_001.png", menu_selector(MenuLayer::onMoreGames))) {
        more->setScale(0.8f);
        if (MoreGamesManager::sharedState()->getHasNewGames()) {
            CCNode* image = more->getNormalImage();
            if (CCSprite* mark = CCSprite::createWithSpriteFrameName("exMark_001.png")) {
                const CCSize size = image->getContentSize();
                // Centred across the image, with its bottom edge on the image's top edge: y is the
                // height plus half the mark's height.
                mark->setPosition(CCPoint(size.width / 2, size.height + mark->getContentSize().height / 2));
                image->addChild(mark);
            }
        }
        addMenu(more, CCPoint(right - 43 * f, y0 + 15 * f));
    }
    CCMenuItemSpriteExtra* trophy = frameButton("trophyBtn_001.png", menu_selector(MenuLayer::onAchievements));
    // Without the trophy the Game Center icon is left out too, because it joins the trophy's menu.
    if (!trophy) return;
    trophy->setScale(0.7f);
    CCMenu* achievements = addMenu(trophy, CCPoint(left + 30 * f, y0 + 40 * f));
    AppServices* app = AppServices::get();
    if (app && app->getPlatform() == 1) {
        if (CCSprite* icon = CCSprite::create("GameCenterIcon.png")) {
            CCMenuItemSpriteExtra* gameCenter =
                CCMenuItemSpriteExtra::create(icon, nullptr, this, menu_selector(MenuLayer::onGameCenter));
            // Placed in the trophy's menu space, 55 × f to its right and 3 × f lower.
            gameCenter->setPosition(CCPoint(trophy->getPosition().x + 55 * f, trophy->getPosition().y - 3 * f));
            achievements->addChild(gameCenter);
        }
    }
}

void MenuLayer::openScene(CCScene* scene) {
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, scene));
}

void MenuLayer::onArcade(CCObject*) { openScene(LevelSelectLayer::scene(1, 0)); }

void MenuLayer::onColor(CCObject*) { openScene(ColorSelectLayer::scene()); }

void MenuLayer::onChallenge(CCObject*) {
    // A highest mode-1 level of 1008 or less keeps the mode locked; reaching 1009 opens it.
    if (GameManager::sharedState()->getHighestLevel(1) <= kChallengeLockedUpTo) {
        if (MVAlertLayer* alert = MVAlertLayer::create(
                nullptr, "Locked", "Complete <cg>Arcade Area 1</c> to unlock <cl>Challenge Mode</c>.", "OK", nullptr))
            alert->show();
        return;
    }
    openScene(LevelSelectLayer::scene(2, 0));
}

void MenuLayer::onBonus(CCObject*) { openScene(LevelSelectLayer::scene(7, 0)); }

// Panels open on the parent scene rather than on this layer.
void MenuLayer::onOptions(CCObject*) { SlideInLayer::openPanel(OptionsLayer::create(), getParent()); }

void MenuLayer::onAchievements(CCObject*) { SlideInLayer::openPanel(AchievementsLayer::create(), getParent()); }

void MenuLayer::onMoreGames(CCObject*) {
    logAnalyticsEvent("MoreGames");
    MoreGamesLayer* panel = MoreGamesLayer::create();
    if (panel) panel->setListColor(MoreGamesLayer::kMainMenuListColor);
    SlideInLayer::openPanel(panel, getParent());
}

void MenuLayer::onLogo(CCObject*) {
    // Without network access nothing opens.
    if (!checkNetworkWithAlert()) return;
    const std::string site = GameSettings::shared().get("makerWebsite");
    if (!AppServices::get()) return;
    if (CCApplication* app = CCApplication::sharedApplication()) app->openURL(site.c_str());
}

void MenuLayer::onGameCenter(CCObject*) {
    // Once enabled this opens the achievements; otherwise the prompt asks, and its YES comes back
    // through MVAlert.
    if (GameManager::sharedState()->getGameCenterEnabled())
        showGameCenterAchievements();
    else
        showGameCenterPrompt();
}

void MenuLayer::showGameCenterPrompt() {
    MVAlertLayer* alert = MVAlertLayer::create(this, "Game Center",
                                               "Do you want to <cg>enable</c>\n<cy>Game Center</c>? You can change "
                                               "this anytime in the options menu.",
                                               "NO", "YES");
    if (!alert) return;
    alert->setTag(kGameCenterPromptTag);
    // On the first run this prompt comes from init, which runs from scene() before the director
    // has replaced the loading scene, so the running scene would be wrong; the stored scene is the
    // menu's own.
    alert->setTargetScene(parentSceneForPopups());
    alert->show();
}

void MenuLayer::keyBackClicked() {
    MVAlertLayer* alert =
        MVAlertLayer::create(this, "Quit Game", "Are you sure you want to <cr>Quit</c>?", "Cancel", "Yes");
    if (!alert) return;
    alert->setTag(kQuitPromptTag);
    // The back key only reaches this layer while the menu is on screen, so the running scene here
    // is the menu's.
    alert->setTargetScene(CCDirector::sharedDirector()->getRunningScene());
    alert->show();
}

void MenuLayer::MVAlert(MVAlertLayer* layer, bool btn2) {
    // btn2 false is the first button, NO or Cancel, and changes nothing.
    if (!btn2) return;
    if (layer->getTag() == kGameCenterPromptTag) {
        GameManager::sharedState()->setGameCenterEnabled(true);
        authenticateGameCenter();
        // Achievements open only if sign-in has finished by the time authenticateGameCenter
        // returns; if not, the player taps the icon again.
        if (isGameCenterAuthenticated()) onGameCenter(nullptr);
    } else if (layer->getTag() == kQuitPromptTag) {
        if (AppServices* app = AppServices::get()) {
            app->saveGameData();
            app->showLoadingCircle(true);
        }
        // The game is saved first; the half-second delay lets the loading circle show before the
        // director ends.
        CCDirector::sharedDirector()->getActionManager()->addAction(
            CCSequence::createWithTwoActions(CCDelayTime::create(0.5f),
                                             CCCallFunc::create(this, callfunc_selector(MenuLayer::endGame))),
            this, false);
    }
}

void MenuLayer::endGame() { CCDirector::sharedDirector()->end(); }
