#pragma once
// The save-slot screen: three slots, each with its summary (hero, heart pieces, name) or
// "New Game". A used slot loads and opens the level map; an empty one opens the name screen.
// The delete switch turns every slot into a "Delete" button that asks before it deletes.
#include "nodes/CCLayer.h"
#include "MVAlertLayer.h"

namespace glimward {

class CCMenu;
class CCScene;

class SaveSelectScene : public CCLayer, public MVAlertLayerProtocol {
public:
    static constexpr int kSlots = 3;
    static constexpr float kNameWidth = 100;
    static constexpr float kLeaveFadeSeconds = 0.5f;
    static constexpr const char* kSelectSound = "MV_Select.caf";

    // ---- the summaries' rules ----
    // One heart piece per four units of health.
    static int heartPieces(int health);
    // A name wider than the slot's 100 points is shrunk to fit.
    static float nameScale(float width);

    static CCScene* scene();
    static SaveSelectScene* node();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setupMenus();
    void presentSaves();
    void onPlay(NSObject* sender);
    void createNewSave(int slot);
    void onBack(NSObject* sender);
    void onDelete(NSObject* sender);
    void showDeleteConfirmation();
    void MVAlert(MVAlertLayer* alert, bool clicked) override;
    void toggleDelete(NSObject* sender);

    bool inDeleteMode() const { return inDeleteMode_; }
    int activeSave() const { return activeSave_; }
    CCLayer* infoContainer() const { return infoContainer_; }
    CCLayer* deleteContainer() const { return deleteContainer_; }
    CCMenu* normalMenu() const { return normalMenu_; }
    CCMenu* deleteMenu() const { return deleteMenu_; }
    CGPoint savePos(int slot) const { return savePos_[slot - 1]; }

private:
    CCMenu* slotMenu(const char* frame, void (SaveSelectScene::*action)(NSObject*));
    CCMenu* cornerMenu(const char* frame, void (SaveSelectScene::*action)(NSObject*), bool right);
    void presentSlot(int slot);
    void showMode();
    void leaveTo(CCScene* scene);

    CCLayer* infoContainer_ = nullptr;
    CCLayer* deleteContainer_ = nullptr;
    CCMenu* normalMenu_ = nullptr;
    CCMenu* deleteMenu_ = nullptr;
    CCMenu* toggleMenu1_ = nullptr;
    CCMenu* toggleMenu2_ = nullptr;
    CGPoint savePos_[kSlots] = {};
    bool inDeleteMode_ = false;
    int activeSave_ = 0;
    bool leaving_ = false;
};

}  // namespace glimward
