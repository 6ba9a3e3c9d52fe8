#pragma once
// The context button shown over the player near a dialog, shop, tutorial or teleport. A stand-in
// until the HUD is built: it only remembers whether it shows.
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

private:
    int type_ = 1;
    bool buttonActive_ = false;
};

}  // namespace glimward
