#pragma once
// The first-time tutorial of a challenge type: its name, its icon flying into place and the
// challenge played on a small demo board; Replay plays it again, Next hands back to the HUD.
#include "MVAlertLayer.h"

class TutorialGrid;

class ChallengeTutPopup : public MVAlertLayer {
public:
    static ChallengeTutPopup* create(int type);
    virtual bool init(int type);
    // "Unknown" for types without a tutorial of their own.
    static const char* titleForType(int type);

    void registerForCallback(engine::SEL_CallFuncO selector, engine::CCObject* target);
    void startDemo();
    void playDemo();
    void showButtons();
    void onNext(engine::CCObject* sender);
    void onReplay(engine::CCObject* sender);
    void keyBackClicked() override;

    TutorialGrid* getTutorialGrid() { return tutorialGrid; }
    engine::CCMenu* getButtonMenu() { return m_menu; }
    int getChallengeType() const { return challengeType; }

protected:
    ChallengeTutPopup() = default;

private:
    TutorialGrid* tutorialGrid = nullptr;
    engine::CCPoint panelPosition;
    int challengeType = 0;
    bool hasCallback = false;
    engine::CCObject* callbackTarget = nullptr;
    engine::SEL_CallFuncO callbackSelector = nullptr;
};
