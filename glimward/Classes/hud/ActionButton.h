#pragma once
// The context button that pops up over an action trigger (teleport, dialog, shop, tutorial) while
// the hero stands in it. It lives in the play layer's action layer and keeps its on-screen size
// however the camera zooms that layer; it only shows, moves and hides: the play layer acts on it.
#include "sprites/CCSprite.h"

namespace glimward {

class Block;
class CCSpriteFrame;
class PlayLayer;

class ActionButton : public CCSprite {
public:
    // Kinds, which pick the icon: teleport, dialog, shop; a tutorial shows the shop icon.
    enum Kind { kKindTeleport = 1, kKindDialog = 2, kKindShop = 3, kKindTutorial = 4 };

    // Autoreleased; the type is not used (the button starts at 0). Null when the UI sheet's
    // action-button frames are missing.
    static ActionButton* createActionButtonWithType(int type);
    bool initActionButtonWithType(int type);
    ~ActionButton() override;

    bool buttonActive() const { return buttonActive_; }
    void setButtonActive(bool active) { buttonActive_ = active; }
    int activeType() const { return activeType_; }
    void updateABType(int type);

    // Pops up for the trigger: at its "buttonPosition", else just above its box.
    void showActionButton(Block* trigger);
    void fadeActionButton();
    void hideActionButton();

    // The value divided by the parent's scale, so that a zoom of the action layer leaves the
    // button's size on screen; with no parent, or a parent at scale 0, the value as it is.
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;

    PlayLayer* playLayer() const { return playLayer_; }

private:
    PlayLayer* playLayer_ = nullptr;
    CCSpriteFrame* teleportFrame_ = nullptr;
    CCSpriteFrame* chatFrame_ = nullptr;
    CCSpriteFrame* shopFrame_ = nullptr;
    int activeType_ = 0;
    bool buttonActive_ = false;
};

}  // namespace glimward
