#pragma once
// The keyboard's share of the in-play controls: each key setting lists key names (comma-separated)
// that hold a touch at the centre of one control's touch area while held, so that a keyboard plays
// like the touch screen. The item key is a key of its own: a press uses what the item button holds
// at once (a touch held there would open the quick-slot fan, which only a drag can work). Points are in the play screen's GL space (origin bottom-left); the control
// layer turns them into view points for the GL view, whose platform layer installs them and logs
// and skips key names it does not know.
#include <string>
#include <vector>

#include "base/CGGeometry.h"

namespace platform {
class Settings;
}

namespace glimward {

struct KeyBinding {
    std::string key;  // a key name: "Left", "Space", "X", ...
    CGPoint point;    // GL-space point pressed while the key is held
    int taps = 1;     // 2: the press is a double tap (the d-pad's dodge)
};

class KeyBindings {
public:
    // The control layer's sizes: the screen and the texture rectangles of the jump button, the
    // attack button and the d-pad.
    struct Layout {
        CGSize screen;
        CGSize jumpButton;
        CGSize attackButton;
        CGSize dpad;
    };

    // Touch areas of the controls, as the control layer lays them out.
    static CGRect jumpRect(const Layout& layout);
    static CGRect attackRect(const Layout& layout);
    static CGRect dpadRect();
    static CGRect dpadDeadRect(const Layout& layout);
    // The d-pad's halves on either side of its dead zone.
    static CGRect dpadLeftRect(const Layout& layout);
    static CGRect dpadRightRect(const Layout& layout);
    // Centre of the item button.
    static CGPoint itemPoint(const Layout& layout);
    // A touch on no control: the stance switch.
    static CGPoint stancePoint(const Layout& layout);

    // Every binding of the key settings (keysLeft, keysRight, keysJump, keysAttack, keysStance,
    // keysDodgeLeft, keysDodgeRight); a missing setting takes its default.
    static std::vector<KeyBinding> bindingsFor(const platform::Settings& settings, const Layout& layout);
    // The item keys (keysItem, default "C") as key presses name them; unknown names are left out.
    static std::vector<std::string> itemKeys(const platform::Settings& settings);
    // The action keys (keysAction, default "Return,F"): a press works the context button (talk, shop,
    // teleport, read) while it shows, as a tap on it does; it moves with its trigger, so no touch is held.
    static std::vector<std::string> actionKeys(const platform::Settings& settings);
    // "Space, Up,W" -> {"Space", "Up", "W"}; blanks around names and empty names are dropped.
    static std::vector<std::string> keyNames(const std::string& list);

private:
    static std::vector<std::string> pressKeys(const platform::Settings& settings, const char* setting,
                                              const char* defaults);
};

}  // namespace glimward
