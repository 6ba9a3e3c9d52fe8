#pragma once
// The menu shown while a level is paused, on the play scene above the stopped play layer: resume,
// restart and quit (the last two after a confirmation), the volume panel, a switch for the HUD, and
// three tabs of which the items tab holds the item select screen. Every way out writes the quick
// slots chosen on the items tab first. The back key resumes (a panel or alert above closes first).
#include "nodes/CCLayer.h"
#include "MVAlertLayer.h"

namespace glimward {

class CCMenu;
class CCSprite;
class ItemSelectLayer;
class PlayLayer;

class PauseLayer : public CCLayerColor, public MVAlertLayerProtocol {
public:
    enum Tab { kTabItems = 1, kTabCharacter = 2, kTabQuests = 3 };
    static constexpr int kQuitAlertTag = 104, kRestartAlertTag = 105;
    // The options panel opens over the items tab, so it sits above the item screen.
    static constexpr int kZItemSelect = 10, kZOptions = kZItemSelect + 1;

    // Autoreleased.
    static PauseLayer* node();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // False when the tab is already shown.
    bool activateTab(int tab);
    void showTab(int tab);
    // The first touch on another tab changes it; while that touch is down no other touch does.
    void ccTouchesBegan(const NSSet& touches, UIEvent* event) override;
    void ccTouchesEnded(const NSSet& touches, UIEvent* event) override;
    // A cancel frees the tabs as an end does.
    void ccTouchesCancelled(const NSSet& touches, UIEvent* event) override;

    void onResume(NSObject* sender);
    void onQuit();
    void onRestart();
    void preClose();
    void removeMe();
    void showQuitConfirmation();
    void showRestartConfirmation();
    // "Yes" (the second button) quits or restarts by the alert's tag; "Cancel" only closes it.
    void MVAlert(MVAlertLayer* alert, bool clicked) override;
    void onSound();
    // Shows the HUD when hidden, hides it when shown.
    void hideUI();
    void onSwitch(NSObject* sender);
    void activateTrail();

    float bgWidth() const { return bgWidth_; }
    float bgHeight() const { return bgHeight_; }
    int activePauseTab() const { return activePauseTab_; }
    UITouch* touchHash() const { return touchHash_; }
    ItemSelectLayer* itemSelectLayer() const { return itemSelectLayer_; }
    CCMenu* menu() const { return menu_; }
    CCSprite* tab(int number) const;

private:
    static PlayLayer* playLayer();
    void setupButtons(CGSize win);
    void setupTabs(CGSize win);
    void leaveWithSound(const char* sound);

    CCMenu* menu_ = nullptr;  // children
    CCSprite* tab1Img_ = nullptr;
    CCSprite* tab2Img_ = nullptr;
    CCSprite* tab3Img_ = nullptr;
    ItemSelectLayer* itemSelectLayer_ = nullptr;
    float bgWidth_ = 0, bgHeight_ = 0;
    UITouch* touchHash_ = nullptr;  // identity only
    int32_t activePauseTab_ = 0;
};

}  // namespace glimward
