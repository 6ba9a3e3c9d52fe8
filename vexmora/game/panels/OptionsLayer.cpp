/*
 * Builds the options panel on top of SlideInLayer. customSetup lays out a centred menu of text
 * buttons and a colour-blind toggler, adds a game-service pair on platform 1 or when no
 * application object runs, and then adds the shared volume sliders. Each handler writes straight
 * to GameManager or, through m_volumes, to the sound manager and audio engine. The Support button
 * does not open its panel at once: it sets m_openSupport and closes this panel, and layerHidden
 * opens the support panel once the slide-out ends.
 */
#include "OptionsLayer.h"

#include "AppServices.h"
#include "ButtonSprite.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "GameManager.h"
#include "PlatformBridge.h"
#include "SupportLayer.h"

using namespace engine;

namespace {

// Every text entry uses these ButtonSprite settings, with 200 scaled by the iPad factor as the
// integer argument (400 at factor 2). The result may be null.
ButtonSprite* textSprite(const char* text) {
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    return ButtonSprite::create(text, static_cast<int>(200 * f), 0, 1.0f, true);
}

}  // namespace

OptionsLayer* OptionsLayer::create() { return createPanel<OptionsLayer>("OptionsLayer"); }

// Returns null when the sprite could not be made, so callers add the item only when it exists.
CCMenuItemSpriteExtra* OptionsLayer::textButton(const char* text, SEL_MenuHandler selector) {
    ButtonSprite* sprite = textSprite(text);
    return sprite ? CCMenuItemSpriteExtra::create(sprite, nullptr, this, selector) : nullptr;
}

void OptionsLayer::customSetup() {
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    CCLayer* inner = getInternalLayer();
    PanelVolumeControls::addFrame(inner);

    m_menu = CCMenu::create();
    // The menu is placed before its items are aligned, and alignItemsVerticallyWithPadding stacks
    // them around this point, 50 points times the factor above the window centre.
    m_menu->setPosition(CCPoint(win.width / 2, win.height / 2 + 50 * f));
    inner->addChild(m_menu, 1);
    if (CCMenuItemSpriteExtra* reset = textButton("Reset Tutorial", menu_selector(OptionsLayer::onResetTutorial)))
        m_menu->addChild(reset);
    ButtonSprite* off = textSprite("Colorblind mode off");
    ButtonSprite* on = textSprite("Colorblind mode on");
    if (off && on) {
        m_colorBlindToggle =
            CCMenuItemToggler::itemFromNormalSprite(off, on, this, menu_selector(OptionsLayer::onColorBlindToggle));
        // Starts the toggler on the saved setting, so its face matches GameManager.
        m_colorBlindToggle->toggle(GameManager::sharedState()->getColorBlindMode());
        m_menu->addChild(m_colorBlindToggle);
    }
    if (CCMenuItemSpriteExtra* support = textButton("Support", menu_selector(OptionsLayer::onSupport)))
        m_menu->addChild(support);
    // Platform 1 also when no application object runs (tests).
    AppServices* app = AppServices::get();
    const bool gameService = !app || app->getPlatform() == 1;
    if (gameService) {
        m_enableGameCenter = textButton("Enable GameCenter", menu_selector(OptionsLayer::onGameCenterToggle));
        if (m_enableGameCenter) m_menu->addChild(m_enableGameCenter);
    }
    // Alignment runs before the disable item is added, so that item takes no slot of its own and
    // instead reuses the enable item's position below.
    m_menu->alignItemsVerticallyWithPadding(20 * f);
    if (m_enableGameCenter) {
        // Shares the enable item's place; only one of the two shows at a time.
        m_disableGameCenter = textButton("Disable GameCenter", menu_selector(OptionsLayer::onGameCenterToggle));
        if (m_disableGameCenter) {
            m_disableGameCenter->setPosition(m_enableGameCenter->getPosition());
            m_menu->addChild(m_disableGameCenter);
        }
        // This must follow the addChild above, so both items exist when their visibility is set.
        updateGameCenterButtons();
    }

    // The music slider sits 100 points below centre and the effects slider 50 below that. For
    // example, at height 320 and factor 1 they sit at y 60 and y 10.
    const float musicY = win.height / 2 - 100 * f;
    m_volumes.build(inner, this, menu_selector(OptionsLayer::onMusicVolume),
                    menu_selector(OptionsLayer::onEffectsVolume), musicY, musicY - 50 * f);
}

void OptionsLayer::layerHidden() {
    // Only onSupport sets m_openSupport, so a plain close, or the instant hide during init, opens
    // nothing. The flag is cleared first so a later hide does not reopen the panel. The support
    // panel is attached before the base call, which may remove this panel from its parent.
    if (m_openSupport) {
        m_openSupport = false;
        SlideInLayer::openPanel(SupportLayer::create(), getParent());
    }
    SlideInLayer::layerHidden();
}

void OptionsLayer::onResetTutorial(CCObject*) {
    MVAlertLayer* alert = MVAlertLayer::create(
        this, "Reset Tutorial",
        "Do you want to <cg>reset</c> the <cy>Tutorial</c>? All guides and hints will be reset.", "Cancel", "Yes");
    if (!alert) return;
    alert->setTag(kResetAlertTag);
    alert->show();
}

void OptionsLayer::MVAlert(MVAlertLayer* layer, bool btn2) {
    // Only the second button ("Yes") of the tagged reset alert resets the tutorials; Cancel does
    // nothing.
    if (btn2 && layer->getTag() == kResetAlertTag) GameManager::sharedState()->resetTutorials();
}

void OptionsLayer::onColorBlindToggle(CCObject*) {
    GameManager* game = GameManager::sharedState();
    // The new value is the inverse of what GameManager holds; it is not read from the sender.
    game->setColorBlindMode(!game->getColorBlindMode());
    CCLog("Color blind mode is now: %i", game->getColorBlindMode() ? 1 : 0);
}

void OptionsLayer::onSupport(CCObject*) {
    // Only records the request and closes; layerHidden opens the support panel after the
    // slide-out.
    m_openSupport = true;
    hideLayer(nullptr);
}

void OptionsLayer::onGameCenterToggle(CCObject*) {
    GameManager* game = GameManager::sharedState();
    // Both game-service items share this handler, so a press on either inverts the setting.
    // Authentication runs only when the setting turns on.
    game->setGameCenterEnabled(!game->getGameCenterEnabled());
    if (game->getGameCenterEnabled()) authenticateGameCenter();
    updateGameCenterButtons();
}

void OptionsLayer::updateGameCenterButtons() {
    const bool on = GameManager::sharedState()->getGameCenterEnabled();
    if (m_enableGameCenter) {
        m_enableGameCenter->setVisible(!on);
        m_enableGameCenter->setEnabled(!on);
    }
    if (m_disableGameCenter) {
        m_disableGameCenter->setVisible(on);
        m_disableGameCenter->setEnabled(on);
    }
}

// The volume handlers pass the slider thumb on to the shared controls.
void OptionsLayer::onMusicVolume(CCObject* sender) { m_volumes.musicChanged(sender); }

void OptionsLayer::onEffectsVolume(CCObject* sender) { m_volumes.effectsChanged(sender); }
