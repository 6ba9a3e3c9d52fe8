#pragma once
// The options panel of the main menu: tutorial reset, colour-blind mode, support, the game
// service switch and the music and effects volumes. Every choice is written at once to the game
// manager, the sound manager or the audio engine; the game manager saves them with the game.
#include "MVAlertLayer.h"
#include "PanelVolumeControls.h"
#include "SlideInLayer.h"

class CCMenuItemSpriteExtra;
class CCMenuItemToggler;

class OptionsLayer : public SlideInLayer, public MVAlertLayerProtocol {
public:
    static constexpr int kResetAlertTag = 0;

    static OptionsLayer* create();

    void customSetup() override;
    // After a Support press, hands over to a new support panel on the same parent.
    void layerHidden() override;
    void MVAlert(MVAlertLayer* layer, bool btn2) override;

    void onResetTutorial(engine::CCObject* sender);
    void onColorBlindToggle(engine::CCObject* sender);
    void onSupport(engine::CCObject* sender);
    void onGameCenterToggle(engine::CCObject* sender);
    void onMusicVolume(engine::CCObject* sender);
    void onEffectsVolume(engine::CCObject* sender);
    // Exactly one of the two game-service items is shown and enabled, after the setting.
    void updateGameCenterButtons();

    engine::CCMenu* getMenu() { return m_menu; }
    CCMenuItemToggler* getColorBlindToggle() { return m_colorBlindToggle; }
    CCMenuItemSpriteExtra* getEnableGameCenterItem() { return m_enableGameCenter; }
    CCMenuItemSpriteExtra* getDisableGameCenterItem() { return m_disableGameCenter; }
    const PanelVolumeControls& getVolumes() const { return m_volumes; }

private:
    CCMenuItemSpriteExtra* textButton(const char* text, engine::SEL_MenuHandler selector);

    engine::CCMenu* m_menu = nullptr;
    PanelVolumeControls m_volumes;
    CCMenuItemToggler* m_colorBlindToggle = nullptr;
    CCMenuItemSpriteExtra* m_enableGameCenter = nullptr;
    CCMenuItemSpriteExtra* m_disableGameCenter = nullptr;
    bool m_openSupport = false;
};
