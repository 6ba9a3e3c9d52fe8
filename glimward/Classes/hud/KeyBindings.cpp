/*
 * Lays out the control layer's touch areas from a Layout and turns key settings into bindings on
 * them. bindingsFor splits each setting, or its default, with keyNames and pairs every name with
 * the centre of its control's area and a tap count. pressKeys splits the same way but keeps only
 * the names the input translator maps. Every rectangle starts at y 0, the bottom edge of GL space.
 */
#include "KeyBindings.h"

#include "platform/InputTranslator.h"
#include "platform/Settings.h"

namespace glimward {

namespace {

// The d-pad area is a fixed 240 by 100, whatever size the layout gives the d-pad; the dead zone is
// 10 wide.
constexpr float kDpadWidth = 240, kDpadHeight = 100, kDeadZoneWidth = 10;

CGPoint centreOf(CGRect r) { return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

// Only spaces and tabs are stripped; an all-blank name comes back empty, and keyNames then drops
// it.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Flush with the right edge: screen width 480 and a 40-wide button give x 410, width 70 and a
// height of twice the button's.
CGRect KeyBindings::jumpRect(const Layout& l) {
    const float w = l.jumpButton.width, h = l.jumpButton.height;
    return CGRectMake(l.screen.width - 1.75f * w, 0, 1.75f * w, 2 * h);
}

// One more 1.75-width step to the left: with screen 480 and both buttons 40 wide, this spans 340
// to 410, just left of the jump area.
CGRect KeyBindings::attackRect(const Layout& l) {
    const float w = l.attackButton.width, h = l.attackButton.height;
    return CGRectMake(l.screen.width - 3.5f * w, 0, 1.75f * w, 2 * h);
}

CGRect KeyBindings::dpadRect() { return CGRectMake(0, 0, kDpadWidth, kDpadHeight); }

// Centred at half the d-pad and jump button widths added together: 200 and 40 give 120, so the
// zone spans 115 to 125.
CGRect KeyBindings::dpadDeadRect(const Layout& l) {
    const float x = (l.dpad.width + l.jumpButton.width) / 2;
    return CGRectMake(x - kDeadZoneWidth / 2, 0, kDeadZoneWidth, kDpadHeight);
}

CGRect KeyBindings::dpadLeftRect(const Layout& l) {
    return CGRectMake(0, 0, dpadDeadRect(l).origin.x, kDpadHeight);
}

// With the zone at 115 to 125, this half spans 125 to 240.
CGRect KeyBindings::dpadRightRect(const Layout& l) {
    const float from = dpadDeadRect(l).origin.x + kDeadZoneWidth;
    return CGRectMake(from, 0, kDpadWidth - from, kDpadHeight);
}

CGPoint KeyBindings::itemPoint(const Layout& l) { return CGPointMake(l.screen.width - 23, l.screen.height - 25); }

CGPoint KeyBindings::stancePoint(const Layout& l) { return CGPointMake(l.screen.width / 6, l.screen.height / 2); }

// Because the loop runs while start may equal the size, it also visits the piece after the last
// comma, even an empty one: "A,,B," yields "A", "", "B", "" and keeps only A and B, and an empty
// list yields nothing.
std::vector<std::string> KeyBindings::keyNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string name = trimmed(list.substr(start, comma - start));
        if (!name.empty()) names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

std::vector<KeyBinding> KeyBindings::bindingsFor(const platform::Settings& settings, const Layout& l) {
    struct Control {
        const char* setting;
        const char* defaults;
        CGPoint point;
        int taps;
    };
    // The dodges reuse these walking points with two taps, so a dodge key double-taps the same
    // d-pad half that walks.
    const CGPoint left = centreOf(dpadLeftRect(l)), right = centreOf(dpadRightRect(l));
    const Control controls[] = {
        {"keysLeft", "Left,A", left, 1},
        {"keysRight", "Right,D", right, 1},
        {"keysJump", "Space,Up,W", centreOf(jumpRect(l)), 1},
        {"keysAttack", "X,J", centreOf(attackRect(l)), 1},
        {"keysStance", "S,Down,K", stancePoint(l), 1},
        {"keysDodgeLeft", "Q", left, 2},
        {"keysDodgeRight", "E", right, 2},
    };
    std::vector<KeyBinding> bindings;
    // Bindings follow the table's order, then each setting's own order; a key listed under two
    // settings gets two bindings.
    for (const Control& c : controls)
        for (const std::string& key : keyNames(settings.get(c.setting, c.defaults)))
            bindings.push_back(KeyBinding{key, c.point, c.taps});
    return bindings;
}

std::vector<std::string> KeyBindings::itemKeys(const platform::Settings& settings) {
    return pressKeys(settings, "keysItem", "C");
}

std::vector<std::string> KeyBindings::actionKeys(const platform::Settings& settings) {
    return pressKeys(settings, "keysAction", "Return,F");
}

std::vector<std::string> KeyBindings::pressKeys(const platform::Settings& settings, const char* setting,
                                                const char* defaults) {
    std::vector<std::string> keys;
    for (const std::string& name : keyNames(settings.get(setting, defaults))) {
        // Unlike bindingsFor, names here are made canonical, and names the translator cannot map
        // are dropped.
        const std::string key = platform::InputTranslator::canonicalKeyName(name);
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

}  // namespace glimward
