/*
 * Checks how keyboard keys map onto simulated touches. Each default key must land on the control
 * it stands for at two screen widths, setting lists must replace the defaults, and key-name lists
 * must be split, trimmed and filtered. One layout feeds both the bindings and the rectangle
 * checks, so each point is judged against the same control geometry it was made from.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>

#include "KeyBindings.h"
#include "platform/Plist.h"
#include "platform/Settings.h"

namespace glimward::test {
namespace {

// Edges count as inside, so a point on a control's border passes.
bool inside(CGRect r, CGPoint p) {
    return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
           p.y <= r.origin.y + r.size.height;
}

KeyBindings::Layout layoutFor(float width) {
    // Only the width varies between cases, and the height of 320 is what puts the stance key's y
    // at 160 below.
    return {CGSizeMake(width, 320), CGSizeMake(64, 64), CGSizeMake(60, 60), CGSizeMake(120, 80)};
}

TEST(KeyBindings, DefaultKeysPressTheCentresOfTheControls) {
    platform::Settings none;  // nothing loaded: every setting takes its default
    for (float width : {480.0f, 568.0f}) {
        const KeyBindings::Layout l = layoutFor(width);
        std::map<std::string, KeyBinding> byKey;
        // Keyed by name, so a duplicate key would shrink the map below the fourteen expected.
        for (const KeyBinding& b : KeyBindings::bindingsFor(none, l)) byKey[b.key] = b;
        ASSERT_EQ(byKey.size(), 14u) << width;
        for (const char* key : {"Left", "A"}) EXPECT_TRUE(inside(KeyBindings::dpadLeftRect(l), byKey[key].point));
        for (const char* key : {"Right", "D"}) EXPECT_TRUE(inside(KeyBindings::dpadRightRect(l), byKey[key].point));
        for (const char* key : {"Left", "Right", "Q", "E"}) {
            EXPECT_TRUE(inside(KeyBindings::dpadRect(), byKey[key].point)) << key;
            EXPECT_FALSE(inside(KeyBindings::dpadDeadRect(l), byKey[key].point)) << key;
        }
        for (const char* key : {"Space", "Up", "W"}) EXPECT_TRUE(inside(KeyBindings::jumpRect(l), byKey[key].point));
        for (const char* key : {"X", "J"}) EXPECT_TRUE(inside(KeyBindings::attackRect(l), byKey[key].point));
        EXPECT_FALSE(inside(KeyBindings::jumpRect(l), byKey["X"].point)) << "attack and jump do not overlap";
        for (const char* key : {"S", "Down", "K"}) {
            // The stance keys sit at a sixth of the width and half the height: 80 across on the
            // 480 screen, about 94.7 on the 568 one.
            EXPECT_FLOAT_EQ(byKey[key].point.x, width / 6);
            EXPECT_FLOAT_EQ(byKey[key].point.y, 160);
            EXPECT_FALSE(inside(KeyBindings::dpadRect(), byKey[key].point)) << "the stance key touches no control";
        }
        // Q and E press inside the left and right halves of the pad with two taps, where Left
        // presses once.
        EXPECT_EQ(byKey["Q"].taps, 2);
        EXPECT_EQ(byKey["E"].taps, 2);
        EXPECT_EQ(byKey["Left"].taps, 1);
        EXPECT_TRUE(inside(KeyBindings::dpadLeftRect(l), byKey["Q"].point));
        EXPECT_TRUE(inside(KeyBindings::dpadRightRect(l), byKey["E"].point));
        EXPECT_EQ(byKey.count("C"), 0u) << "the item key holds no touch: a held one would open the fan";
    }
    EXPECT_EQ(KeyBindings::itemKeys(none), std::vector<std::string>{"C"});
    EXPECT_EQ(KeyBindings::actionKeys(none), (std::vector<std::string>{"Return", "F"}));
}

TEST(KeyBindings, SettingsReplaceTheDefaultsAndBlankNamesAreDropped) {
    struct Case {
        const char* list;
        std::vector<std::string> names;
    };
    // Names are split on commas and trimmed at both ends, empty pieces are dropped and inner
    // spaces are kept, so " Z , ,Return " gives Z and Return.
    for (const Case& c : {Case{"Space,Up,W", {"Space", "Up", "W"}}, {" Z , ,Return ", {"Z", "Return"}}, {"", {}},
                          {",,", {}}, {"Left Shift", {"Left Shift"}}})
        EXPECT_EQ(KeyBindings::keyNames(c.list), c.names) << c.list;

    const std::string dir = std::string(TEST_BINARY_DIR) + "/keybindings-bundle";
    ::mkdir(dir.c_str(), 0700);
    platform::PlistValue file = platform::PlistValue::dict();
    file.set("keysJump", platform::PlistValue::string("Z"));
    file.set("keysItem", platform::PlistValue::string("v, Left Shift,No Such Key"));
    ASSERT_TRUE(platform::Plist::writeFile(dir + "/settings.plist", file));
    platform::Settings settings;
    ASSERT_TRUE(settings.load(dir, "GLIMWARD"));
    int jumps = 0;
    for (const KeyBinding& b : KeyBindings::bindingsFor(settings, layoutFor(480))) {
        EXPECT_NE(b.key, "Space") << "the setting replaces the default list";
        if (b.key == "Z") ++jumps;
    }
    // Z appears once and Space not at all: the jump setting replaces the default list instead of
    // adding to it.
    EXPECT_EQ(jumps, 1);
    // Item keys are named as key presses name them; a name no keyboard has is left out.
    EXPECT_EQ(KeyBindings::itemKeys(settings), (std::vector<std::string>{"V", "Left Shift"}));
}

}  // namespace
}  // namespace glimward::test
