// A first-time player: boot, title, a new save slot named "Ab1", the map, level 1 walked and jumped
// to its exit with the keyboard, the end panel, back on the map with level 2 open, then a quit; a
// second start finds the slot with its gold, hearts and progress. Level 1 is a short fixture level
// (fixtures/LevelShortWalk.plist) in the real bundle's place, so the walk stays within CI's time.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// Screen points of the shell's buttons.
constexpr ScreenPoint kEndMap{344, 34};

// The slot archive's values a player keeps.
struct Kept {
    std::string name;
    int coins = -1, health = -1, lastCompleted = -1;
};

class FreshInstall : public ScriptedPlayer {
protected:
    Kept kept(int number) const {
        const platform::PlistValue archive = slot(number);
        const platform::PlistValue* top = archive.isDict() ? archive.find("$top") : nullptr;
        Kept k;
        if (!top || !top->isDict()) return k;
        auto value = [top](const char* key) {
            const platform::PlistValue* v = top->find(key);
            return v ? v->asInt(-1) : -1;
        };
        if (const platform::PlistValue* name = top->find("saveName")) k.name = name->asString();
        k.coins = value("playerCoins");
        k.health = value("health");
        k.lastCompleted = value("lastLevelCompleted");
        return k;
    }
};

TEST_F(FreshInstall, PlaysLevelOneToItsExitAndASecondStartFindsTheSlot) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist"}});
    Script first;
    first.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    // The walk in is over by 1100; the keys hold the d-pad and the jump button.
    first.hold(1100, "Right", 600).hold(1300, "Space", 12);
    first.tap(1720, kEndMap).back(1900).back(1990);
    const PlayerRun one = run("first", first, 2300,
                        {{440, "slots"}, {550, "name"}, {640, "map"}, {890, "loading"}, {1200, "play"},
                         {1710, "end"}, {1850, "mapAfter"}, {1950, "title"}});
    ASSERT_EQ(one.exitCode, 0);

    // The name typed on its screen, the map with level 1 green and level 2's button beside it.
    EXPECT_TRUE(anyPixel("first", "name", {220, 230}, {280, 250}, isWhite));
    EXPECT_TRUE(isGreen(pixel("first", "map", {110, 140})));
    // In play: the HUD's pause button top left and the green jump button bottom right.
    EXPECT_TRUE(isBlue(pixel("first", "play", {16, 304})));
    EXPECT_TRUE(isGreen(pixel("first", "play", {395, 50})));
    // The end panel's three buttons: next (green), replay (orange), map (blue).
    EXPECT_TRUE(isGreen(pixel("first", "end", {120, 34})));
    EXPECT_TRUE(isRed(pixel("first", "end", {220, 34})));
    EXPECT_TRUE(isBlue(pixel("first", "end", {325, 34})));
    // Back on the map: level 2's orange button is there to press, the map as it was.
    EXPECT_TRUE(isRed(pixel("first", "mapAfter", {240, 211})));
    EXPECT_LT(difference("first", "map", "first", "mapAfter", {0, 0}, {480, 320}), 4.0);
    // The back keys walked to the title, whose play button is green.
    EXPECT_TRUE(isGreen(pixel("first", "title", {200, 85})));

    const Kept after = kept(1);
    EXPECT_EQ(after.name, "Ab1");
    EXPECT_EQ(after.lastCompleted, 1);
    EXPECT_GT(after.coins, 0);
    EXPECT_GT(after.health, 0);

    Script second;
    second.tap(360, kPlay).tap(450, kTopSlot).back(700).back(790);
    const PlayerRun two = run("second", second, 1000, {{440, "slots"}, {640, "map"}});
    ASSERT_EQ(two.exitCode, 0);
    EXPECT_EQ(two.log.find("unreadable"), std::string::npos) << two.log;
    // The top slot shows its name now; the map it opens is the one the first run left.
    EXPECT_GT(difference("first", "slots", "second", "slots", {120, 190}, {360, 240}), 1.0);
    EXPECT_LT(difference("first", "mapAfter", "second", "map", {0, 0}, {480, 320}), 4.0);
    const Kept again = kept(1);
    EXPECT_EQ(again.name, "Ab1");
    EXPECT_EQ(again.coins, after.coins);
    EXPECT_EQ(again.health, after.health);
    EXPECT_EQ(again.lastCompleted, 1);
    for (int number : {2, 3}) EXPECT_FALSE(fs::exists(documents() / ("GameSave_00" + std::to_string(number) + ".dat")));
}

}  // namespace
}  // namespace glimward::e2e
