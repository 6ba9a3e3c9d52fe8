/*
 * The pause panel over a running level. customSetup builds three text entries and the shared
 * volume controls, and each entry finds the level through PlayContext::current. Closing through
 * hideLayer resumes the level. Main Menu and Restart instead replace the scene through leaveFor,
 * so the level is not resumed on those paths. disableUI and enableUI extend the base behaviour to
 * the entries and the sliders.
 */
#include "PauseLayer.h"

#include "ButtonSprite.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScene.h"
#include "CCTransitionFade.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "LevelDefinition.h"
#include "PlayContext.h"
#include "SceneRoutes.h"

using namespace engine;

PauseLayer* PauseLayer::create() { return createPanel<PauseLayer>("PauseLayer"); }

void PauseLayer::customSetup() {
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    CCLayer* inner = getInternalLayer();
    PanelVolumeControls::addFrame(inner);

    m_menu = CCMenu::create();
    struct Entry {
        const char* text;
        SEL_MenuHandler selector;
    };
    // The entries stack top to bottom in this order; an entry whose sprite fails is left out.
    for (const Entry& entry : {Entry{"Main Menu", menu_selector(PauseLayer::onMainMenu)},
                               Entry{"Restart Level", menu_selector(PauseLayer::onRestart)},
                               Entry{"Help", menu_selector(PauseLayer::onHelp)}}) {
        if (ButtonSprite* sprite = ButtonSprite::create(entry.text, static_cast<int>(200 * f), 0, 1.0f, true))
            m_menu->addChild(CCMenuItemSpriteExtra::create(sprite, nullptr, this, entry.selector));
    }
    // The items are aligned first, then the whole menu moves to 55 points times the factor above
    // centre.
    m_menu->alignItemsVerticallyWithPadding(20 * f);
    m_menu->setPosition(CCPoint(win.width / 2, win.height / 2 + 55 * f));
    inner->addChild(m_menu, 1);

    // The music slider sits 70 points below centre and the effects slider 60 below that. For
    // example, at height 320 and factor 1 they sit at y 90 and y 30.
    const float musicY = win.height / 2 - 70 * f;
    m_volumes.build(inner, this, menu_selector(PauseLayer::onMusicVolume), menu_selector(PauseLayer::onEffectsVolume),
                    musicY, musicY - 60 * f);
}

PlayContext* PauseLayer::levelInPlay() {
    PlayContext* layer = PlayContext::current();
    // A context without a level definition counts as no level, since the entries read the level's
    // ID and type.
    if (!layer || !layer->getLevelDefinition()) {
        CCLog("Pause: no level in play");
        return nullptr;
    }
    return layer;
}

void PauseLayer::hideLayer(CCObject* sender) {
    // The base call runs first, so the slide-out and the release of touch priority start before
    // the level resumes.
    SlideInLayer::hideLayer(sender);
    if (PlayContext* layer = levelInPlay()) layer->resumeGame();
}

void PauseLayer::disableUI() {
    SlideInLayer::disableUI();
    m_menu->setTouchEnabled(false);
    m_volumes.setTouchEnabled(false);
}

void PauseLayer::enableUI() {
    SlideInLayer::enableUI();
    m_menu->setTouchEnabled(true);
    m_volumes.setTouchEnabled(true);
}

// Back goes to the level select instead of doing the base class's close.
void PauseLayer::keyBackClicked() { onMainMenu(nullptr); }

void PauseLayer::leaveFor(CCScene* scene) {
    // The panel goes with this scene without closing: the next screen must not inherit the cap.
    releaseForcePriority();
    // The keypad is turned off so that a back press during the fade cannot start a second scene
    // change.
    setKeypadEnabled(false);
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, scene));
}

void PauseLayer::onMainMenu(CCObject*) {
    // All input is disabled first, so a second press cannot queue another scene.
    disableUI();
    GameSoundManager::sharedManager()->resumeAllLoopedSounds();
    PlayContext* layer = levelInPlay();
    if (!layer) return;
    LevelDefinition* level = layer->getLevelDefinition();
    if (CCScene* select =
            SceneRoutes::toLevelSelect(level->getLevelType(), LevelDefinition::areaIndexForLevel(level->getLevelID())))
        leaveFor(select);
}

void PauseLayer::onRestart(CCObject*) {
    // Only the entries are disabled here; the sliders stay usable.
    m_menu->setEnabled(false);
    PlayContext* layer = levelInPlay();
    if (!layer) return;
    LevelDefinition* level = layer->getLevelDefinition();
    // Restart loads the same level ID and type as a new scene.
    if (CCScene* replay = SceneRoutes::toLevel(level->getLevelID(), level->getLevelType())) leaveFor(replay);
}

void PauseLayer::onHelp(CCObject*) { GameManager::sharedState()->showHelpTutorial(); }

void PauseLayer::onMusicVolume(CCObject* sender) { m_volumes.musicChanged(sender); }

void PauseLayer::onEffectsVolume(CCObject* sender) { m_volumes.effectsChanged(sender); }
