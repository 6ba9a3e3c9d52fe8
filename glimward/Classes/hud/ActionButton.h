#pragma once
// The context button shown over the player near a dialog, shop, tutorial or teleport. A stand-in
// until the HUD is built: it only remembers its kind, whether it shows and for which trigger.
#include "CCNode.h"

namespace glimward {

class ActionButton : public CCNode {
public:
    // Autoreleased.
    static ActionButton* createActionButtonWithType(int type);

    int type() const { return type_; }
    bool buttonActive() const { return buttonActive_; }
    void setButtonActive(bool active) { buttonActive_ = active; }
    void fadeActionButton() { buttonActive_ = false; }
    // Kinds: 1 teleport, 2 dialog, 3 shop, 4 tutorial.
    int activeType() const { return type_; }
    void updateABType(int type) { type_ = type; }
    void showActionButton(CCNode* trigger) { buttonActive_ = true; }
    void hideActionButton() { buttonActive_ = false; }

private:
    int type_ = 1;
    bool buttonActive_ = false;
};

}  // namespace glimward
