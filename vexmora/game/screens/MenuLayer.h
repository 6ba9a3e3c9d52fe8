#pragma once
// The title screen: background and logo, a left-aligned column of the game's modes and options,
// and a bottom row with the maker's logo, more games, achievements and the game service. It asks
// once whether the game service should be used, and on the back key whether to quit.
#include "CCLayer.h"
#include "MVAlertLayer.h"

namespace engine {
class CCMenu;
class CCScene;
}  // namespace engine

class CCMenuItemSpriteExtra;

class MenuLayer : public engine::CCLayer, public MVAlertLayerProtocol {
public:
    static constexpr int kQuitPromptTag = 0;
    static constexpr int kGameCenterPromptTag = 1;

    static engine::CCScene* scene();
    static MenuLayer* create();
    ~MenuLayer() override;
    bool init() override;

    void onArcade(engine::CCObject* sender);
    void onColor(engine::CCObject* sender);
    void onChallenge(engine::CCObject* sender);
    void onBonus(engine::CCObject* sender);
    void onOptions(engine::CCObject* sender);
    void onLogo(engine::CCObject* sender);
    void onMoreGames(engine::CCObject* sender);
    void onAchievements(engine::CCObject* sender);
    void onGameCenter(engine::CCObject* sender);
    void showGameCenterPrompt();

    void keyBackClicked() override;
    void MVAlert(MVAlertLayer* layer, bool btn2) override;

private:
    CCMenuItemSpriteExtra* frameButton(const char* frameName, engine::SEL_MenuHandler selector);
    void addMainColumn(const engine::CCSize& win, float f);
    void addBottomRow(float f);
    // Replaces the running scene through the game's half-second fade.
    void openScene(engine::CCScene* scene);
    void endGame();
};
