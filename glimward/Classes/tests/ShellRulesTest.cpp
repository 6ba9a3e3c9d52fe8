// The shell screens' rules, as numbers: heart pieces, name fitting and the name rule of the save
// screens, the level map's buttons, the end panel's buttons, statues and progress, the backdrop's
// z layers and colours.
#include <gtest/gtest.h>

#include "CreateSaveScene.h"
#include "EndLevelLayer.h"
#include "LevelScene.h"
#include "LevelValues.h"
#include "MenuSceneBackground.h"
#include "SaveSelectScene.h"

namespace glimward::test {
namespace {

// The heart cases fit health / 4 with negatives giving 0: 12 gives 3, 3 gives 0. The scale cases
// fit min(1, 100 / width), so widths up to 100 keep scale 1 and 200 halves it.
TEST(SaveSelectRules, HeartPiecesAndNameScale) {
    struct Hearts { int health, pieces; };
    for (const Hearts& c : {Hearts{12, 3}, {3, 0}, {4, 1}, {40, 10}, {0, 0}, {-8, 0}})
        EXPECT_EQ(SaveSelectScene::heartPieces(c.health), c.pieces) << "health " << c.health;
    struct Scale { float width, scale; };
    for (const Scale& c : {Scale{140, 100.0f / 140}, {100, 1}, {60, 1}, {200, 0.5f}})
        EXPECT_FLOAT_EQ(SaveSelectScene::nameScale(c.width), c.scale) << "width " << c.width;
}

TEST(CreateSaveRules, LettersAndDigitsUpToTen) {
    struct Case { std::size_t length; TextRange range; const char* replacement; bool accepted; };
    // The length after a change is length - range.length + replacement length, and it must stay at
    // most 10: 10 - 2 + 2 = 10 is accepted and 10 - 1 + 2 = 11 is not. Only ASCII letters and
    // digits pass, so the two-byte é, a space or a hyphen refuses the whole change. A range ending
    // past the text, 2 + 5 > 3, is refused.
    const Case cases[] = {
        {9, {9, 0}, "a", true},          // the 10th character
        {10, {10, 0}, "a", false},       // the 11th
        {10, {3, 2}, "Zq", true},        // same-length replacement at 10
        {10, {3, 1}, "Zq", false},       // one longer
        {0, {0, 0}, "ab-c", false},      // a hyphen refuses the whole paste
        {0, {0, 0}, "Ab1", true},
        {2, {1, 1}, "", true},           // a deletion
        {0, {0, 0}, "\xc3\xa9", false},  // letters outside a-z
        {3, {0, 0}, " ", false},
        {3, {2, 5}, "", false},          // a range past the end is refused, not trusted
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateSaveScene::acceptsChange(c.length, c.range, c.replacement), c.accepted)
            << c.length << " [" << c.range.location << "," << c.range.length << "] '" << c.replacement << "'";
}

TEST(LevelMapRules, LevelsButtonsAndDeveloperButtons) {
    struct Shown { int requested, entries, shown; };
    // The cases fit the smallest of the requested count, the entry count and 5: 6 of 8 shows 5.
    for (const Shown& c : {Shown{6, 3, 3}, {6, 8, 5}, {6, 0, 0}, {2, 8, 2}, {6, 5, 5}})
        EXPECT_EQ(LevelScene::levelsShown(c.requested, c.entries), c.shown) << c.requested << "/" << c.entries;
    struct Frame { int level; const char* frame; };
    // Levels past 3 reuse level 3's button frame.
    for (const Frame& c : {Frame{1, "LevelBtn1_001.png"}, {2, "LevelBtn2_001.png"}, {3, "LevelBtn3_001.png"},
                           {4, "LevelBtn3_001.png"}, {5, "LevelBtn3_001.png"}})
        EXPECT_EQ(LevelScene::buttonFrame(c.level), c.frame) << c.level;
    struct Developer { bool setting; const char* name; bool shown; };
    // The setting off hides the buttons for any name. With it on, an empty name or one holding the
    // listed developer name with matching case shows them.
    for (const Developer& c : {Developer{true, "", true}, {true, "xTavikx", true}, {true, "Tavik", true},
                               {true, "Ansa", false}, {true, "tavik", false}, {false, "", false},
                               {false, "Tavik", false}})
        EXPECT_EQ(LevelScene::showsDeveloperButtons(c.setting, c.name), c.shown) << c.setting << " " << c.name;
    struct Name { int tag; const char* name; };
    // Tags are zero-padded to three digits. Only 100 to 102 map to the literal "URL", and 103 is a
    // level again.
    for (const Name& c : {Name{1, "Level001.plist"}, {12, "Level012.plist"}, {100, "URL"}, {101, "URL"},
                          {102, "URL"}, {103, "Level103.plist"}})
        EXPECT_EQ(LevelScene::levelNameForTag(c.tag), c.name) << c.tag;
}

TEST(EndLevelRules, ButtonsStatuesAndProgress) {
    // Only levels 1 and 2 offer a next level.
    for (int level : {1, 2}) EXPECT_TRUE(EndLevelLayer::offersNextLevel(level)) << level;
    for (int level : {3, 4, 101}) EXPECT_FALSE(EndLevelLayer::offersNextLevel(level)) << level;

    // A frame 430 wide from x 25 and statues 40 wide: 20 inside each edge.
    EXPECT_TRUE(EndLevelLayer::statueXs(25, 430, 0, 40).empty());
    const std::vector<float> one = EndLevelLayer::statueXs(25, 430, 1, 40);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0], 25 + 20 + 20);
    const std::vector<float> two = EndLevelLayer::statueXs(25, 430, 2, 40);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0], 65);
    EXPECT_FLOAT_EQ(two[1], 25 + 430 - 20 - 20);
    const std::vector<float> three = EndLevelLayer::statueXs(25, 430, 3, 40);
    ASSERT_EQ(three.size(), 3u);
    // Three statues lie evenly from 65 to 415, the middle one at the frame's centre, 25 + 430 / 2
    // = 240.
    EXPECT_FLOAT_EQ(three[0], 65);
    EXPECT_FLOAT_EQ(three[1], 25 + 215);
    EXPECT_FLOAT_EQ(three[2], 415);

    struct Progress { int last, level, after; };
    // The cases fit the larger of the last completed level and the one just finished.
    for (const Progress& c : {Progress{4, 2, 4}, {1, 2, 2}, {0, 1, 1}, {3, 3, 3}})
        EXPECT_EQ(EndLevelLayer::lastCompletedAfter(c.last, c.level), c.after) << c.last << " " << c.level;
}

TEST(MenuBackdropRules, ZLayersAndColours) {
    struct Z { const char* type; int z; };
    // Names must match exactly: F1 to F4 step down by 10 from 160, B1 to B4 from 50, and anything
    // else, "F1+" included, gives 0.
    for (const Z& c : {Z{"F1", 160}, {"F2", 150}, {"F3", 140}, {"F4", 130}, {"NPC", 90}, {"B1", 50}, {"B2", 40},
                       {"B3", 30}, {"B4", 20}, {"P1", 0}, {"F1+", 0}, {"mg", 0}, {"", 0}})
        EXPECT_EQ(MenuSceneBackground::getZValueForType(c.type), c.z) << c.type;

    // Red sits in the low byte, then green, then blue. A red of 300 comes out as 300 - 256 = 44.
    const uint32_t colour = packedStartColour("300 20 5");
    EXPECT_EQ(colour & 0xFF, 44u);
    EXPECT_EQ((colour >> 8) & 0xFF, 20u);
    EXPECT_EQ((colour >> 16) & 0xFF, 5u);

    // Values are scaled by 255 and clamped: an opacity of 1.5 and a green of 2.0 both give 255,
    // and a red of 0.5 truncates 127.5 to 127. A missing blue key reads as 0.
    platform::PlistValue light = platform::PlistValue::dict();
    light.set("opacity", platform::PlistValue::real(1.5));
    light.set("red", platform::PlistValue::real(0.5));
    light.set("green", platform::PlistValue::real(2.0));
    EXPECT_FLOAT_EQ(levelLightOpacity(light), 255);
    EXPECT_EQ(levelColourByte(light, "red"), 127);
    EXPECT_EQ(levelColourByte(light, "green"), 255);
    EXPECT_EQ(levelColourByte(light, "blue"), 0);
}

}  // namespace
}  // namespace glimward::test
