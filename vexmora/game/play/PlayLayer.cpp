/*
 * Runs one level. initWithDefinition retains the definition, registers the layer with the game
 * manager and as the current PlayContext, and builds the background, the MemoryGrid and the
 * UILayer; the destructor undoes both registrations. The end of a level goes through
 * levelComplete, with an area-cleared banner first in some cases, or through levelFailed into
 * finishLevel. finishLevel logs the result and hands the time, or -1 for a failure, to a settable
 * handler or to recordResult. Pause and resume use the application object's paused flag, with
 * onExit and onEnter doing the stopping and restarting.
 */
#include "PlayLayer.h"

#include "AppServices.h"
#include "AreaClearedLayer.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "GameManager.h"
#include "GameMode.h"
#include "LevelDefinition.h"
#include "MemoryGrid.h"
#include "PauseLayer.h"
#include "PlatformBridge.h"
#include "SceneRoutes.h"
#include "TimeText.h"
#include "UILayer.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {
// Empty until set, and while empty finishLevel calls recordResult.
PlayLayer::EndLevelHandler endLevelHandler;

// The game-paused flag lives on the application object. Without one (tests of other programs)
// nothing can be paused, and the layer's exit simply runs.
bool gamePaused() {
    AppServices* app = AppServices::get();
    return app && app->getGamePaused();
}

void setGamePaused(bool paused) {
    if (AppServices* app = AppServices::get()) app->setGamePaused(paused);
}
}  // namespace

CCScene* PlayLayer::scene(int levelId, int mode) {
    CCScene* scene = CCScene::create();
    if (AppServices* app = AppServices::get()) app->setScenePointer(scene);
    if (PlayLayer* layer = PlayLayer::create(levelId, mode)) {
        scene->addChild(layer);
        return scene;
    }
    // An empty scene would leave the player with no way out, not even the back key.
    platform::logLine("PlayLayer: back to the level select");
    // The fallback is the level select for this mode, opened at the area that holds the level.
    return SceneRoutes::toLevelSelect(mode, LevelDefinition::areaIndexForLevel(levelId));
}

PlayLayer* PlayLayer::create(int levelId, int mode) {
    PlayLayer* layer = new PlayLayer();
    if (layer->init(levelId, mode)) {
        layer->autorelease();
        return layer;
    }
    platform::logLine("PlayLayer: level " + std::to_string(levelId) + " of mode " + std::to_string(mode) +
                      " could not be set up");
    delete layer;
    return nullptr;
}

PlayLayer* PlayLayer::createWithDefinition(LevelDefinition* level) {
    PlayLayer* layer = new PlayLayer();
    if (level && layer->initWithDefinition(level)) {
        layer->autorelease();
        return layer;
    }
    platform::logLine("PlayLayer: the level could not be set up");
    delete layer;
    return nullptr;
}

bool PlayLayer::init(int levelId, int mode) {
    // A level with no definition gives null, which initWithDefinition turns into false.
    return initWithDefinition(LevelDefinition::definitionForLevel(levelId, mode));
}

bool PlayLayer::initWithDefinition(LevelDefinition* level) {
    if (!level || !CCLayer::init()) return false;
    GameManager* manager = GameManager::sharedState();
    manager->setPlayLayer(this);
    // This is registered before the board is built, because cells read colour-blind state and the
    // picked colour through the current context while they are made.
    PlayContext::setCurrent(this);

    levelDefinition = level;
    levelDefinition->retain();
    const int type = levelDefinition->getLevelType();
    // Digits help only where colours tell the rows apart; the board reads this while it is built.
    manager->setColorBlindActive(manager->getColorBlindMode() && type != kGameModeArea && type != kGameModePattern);

    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("VX_BG.png")) {
        background->setPosition(CCPoint(win.width / 2, win.height / 2));
        background->setScale(director->getScreenScaleFactorMax());
        addChild(background, 0);
    }

    grid = MemoryGrid::create(levelDefinition->getGridSize());
    // On any false return, create deletes the layer, and the destructor releases the definition
    // and clears both registrations.
    if (!grid) return false;
    addChild(grid);
    uiLayer = UILayer::create(grid);
    if (!uiLayer) return false;
    addChild(uiLayer);
    return true;
}

PlayLayer::~PlayLayer() {
    if (levelDefinition) levelDefinition->release();
    // Nothing may reach a level that is gone through the game manager or the board.
    if (GameManager::sharedState()->getPlayLayer() == this) GameManager::sharedState()->setPlayLayer(nullptr);
    if (PlayContext::current() == this) PlayContext::setCurrent(nullptr);
}

// Before the UI layer exists, colour 1 counts as picked.
int PlayLayer::getSelectedColor() { return uiLayer ? uiLayer->getSelectedColor() : 1; }

bool PlayLayer::getColorBlindActive() { return GameManager::sharedState()->getColorBlindActive(); }

void PlayLayer::onEnterTransitionDidFinish() {
    setGamePaused(false);
    CCLayer::onEnterTransitionDidFinish();
}

void PlayLayer::onExit() {
    // Pausing has already run the exit; leaving the scene while paused must not run it twice.
    if (gamePaused()) return;
    setGamePaused(true);
    CCLayer::onExit();
}

void PlayLayer::setupTarget() { grid->setupTarget(levelDefinition); }

void PlayLayer::levelComplete() {
    const int id = levelDefinition->getLevelID();
    const int mode = levelDefinition->getLevelType();
    GameManager* manager = GameManager::sharedState();
    const int next = manager->getNextLevel(id, mode);
    // Read before the result is recorded, so only the first clear of an area's end shows the banner.
    if (manager->getHighestLevel(mode) < id && next != id + 1)
        showAreaCleared(id, mode);
    else
        showEndLayer();
}

const char* PlayLayer::modeName(int mode) {
    switch (mode) {
        case kGameModeArea: return "Normal";
        case kGameModeChallenge: return "Challenge";
        case kGameModeTwoColors: return "Color2";
        case kGameModeThreeColors: return "Color3";
        case kGameModeFourColors: return "Color4";
        default: return "Unknown";
    }
}

void PlayLayer::showAreaCleared(int levelId, int mode) {
    char event[64];
    // This gives names such as "Complete_Challenge_12". Modes that modeName does not list, Pattern
    // among them, give "Unknown".
    std::snprintf(event, sizeof event, "Complete_%s_%i", modeName(mode), levelId);
    logAnalyticsEvent(event);
    AreaClearedLayer* banner =
        AreaClearedLayer::create(LevelDefinition::colorForLevel(levelId), LevelDefinition::nameForLevel(levelId, mode));
    if (banner) {
        addChild(banner, 99);
        areaCleared = banner;
    }
    // The banner shows for 2 s, is hidden, and the end layer follows 0.3 s later.
    runAction(CCSequence::create(
        CCDelayTime::create(2.0f), CCCallFunc::create(this, callfunc_selector(PlayLayer::hideAreaCleared)),
        CCDelayTime::create(0.3f), CCCallFunc::create(this, callfunc_selector(PlayLayer::showEndLayer)), nullptr));
}

void PlayLayer::hideAreaCleared() {
    if (areaCleared) static_cast<AreaClearedLayer*>(areaCleared)->hideLayer();
    areaCleared = nullptr;
}

void PlayLayer::showEndLayer() {
    // The popup and the saved best time see the time as it is shown, in hundredths.
    finishLevel(roundedTime(uiLayer->getElapsedTime()));
}

void PlayLayer::levelFailed() { finishLevel(-1.0f); }

void PlayLayer::finishLevel(float time) {
    char line[96];
    if (time < 0)
        std::snprintf(line, sizeof line, "Level %i of mode %i failed: time is up", levelDefinition->getLevelID(),
                      levelDefinition->getLevelType());
    else
        std::snprintf(line, sizeof line, "Level %i of mode %i complete in %.2f s", levelDefinition->getLevelID(),
                      levelDefinition->getLevelType(), time);
    platform::logLine(line);
    // A set handler replaces recordResult entirely, so it must save the result itself if that is
    // wanted.
    if (endLevelHandler)
        endLevelHandler(this, time);
    else
        recordResult(this, time);
}

void PlayLayer::setEndLevelHandler(EndLevelHandler handler) { endLevelHandler = std::move(handler); }

void PlayLayer::recordResult(PlayLayer* layer, float time) {
    LevelDefinition* level = layer->getLevelDefinition();
    // Only successes are saved, and a failure's -1 is dropped.
    if (time >= 0) GameManager::sharedState()->completedLevel(level->getLevelID(), time, level->getLevelType());
}

void PlayLayer::pauseGame() {
    if (!AppServices::get()) {
        platform::logLine("PlayLayer: no application object to hold the pause; the level goes on");
        return;
    }
    if (gamePaused()) return;
    // The panel opens first, then onExit sets the paused flag and runs the layer's exit.
    showPausePanel();
    onExit();
}

void PlayLayer::showPausePanel() {
    // The panel calls resumeGame when the player goes back to the level.
    platform::logLine("PlayLayer: paused");
    // The panel opens on this layer's parent, the level's scene.
    SlideInLayer::openPanel(PauseLayer::create(), getParent());
}

void PlayLayer::resumeGame() {
    if (!gamePaused()) return;
    setGamePaused(false);
    // onEnter is the counterpart of the onExit that ran when the game was paused.
    onEnter();
}
