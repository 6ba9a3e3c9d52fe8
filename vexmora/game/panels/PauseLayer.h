#pragma once
// The pause panel over a level in play: back to the level select, restart, help pages and the
// volumes. Closing it resumes the level at once, while the panel still slides out.
#include "MVAlertLayer.h"
#include "PanelVolumeControls.h"
#include "SlideInLayer.h"

namespace engine {
class CCScene;
}

class PlayContext;

class PauseLayer : public SlideInLayer, public MVAlertLayerProtocol {
public:
    static PauseLayer* create();

    void customSetup() override;
    void hideLayer(engine::CCObject* sender) override;
    void disableUI() override;
    void enableUI() override;
    // Leaves the level for its level select, like "Main Menu".
    void keyBackClicked() override;
    // The pause panel opens no alert.
    void MVAlert(MVAlertLayer*, bool) override {}

    void onMainMenu(engine::CCObject* sender);
    void onRestart(engine::CCObject* sender);
    void onHelp(engine::CCObject* sender);
    void onMusicVolume(engine::CCObject* sender);
    void onEffectsVolume(engine::CCObject* sender);

    engine::CCMenu* getMenu() { return m_menu; }
    const PanelVolumeControls& getVolumes() const { return m_volumes; }

private:
    // The level in play; null (logged) when there is none, so the entries do nothing.
    PlayContext* levelInPlay();
    void leaveFor(engine::CCScene* scene);

    engine::CCMenu* m_menu = nullptr;
    PanelVolumeControls m_volumes;
};
