// A first-time player: boot, title, a new save slot named "Ab1", the map, the campaign's level 1
// played to its exit with the keyboard (the keys of fixtures/walks/Level001.keys), the end panel,
// back on the map with level 2 open, then a quit; a second start finds the slot with its gold,
// hearts and progress.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

// The slot archive's values a player keeps.
struct Kept {
    std::string name;
    int coins = -1, health = -1, lastCompleted = -1;
};

class FreshInstall : public CampaignPlayer {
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
    Script first;
    first.tap(kPlayTap, kPlay, kTapHold).tap(kSlotTap, kTopSlot, kTapHold).type(545, "Ab1").enter(560);
    std::vector<Shot> shots{{kSlotTap - 10, "slots"}, {550, "name"}, {kLevelTap - 20, "map"}};
    const int zero = enterLevel(first, shots, 1, kLevelTap);
    const int frames = playAndLeave(first, shots, 1, zero);
    // The title is left with the back key, which quits.
    first.back(frames - 20);
    const PlayerRun one = run("first", first, frames, shots, {kFixedStep});
    ASSERT_EQ(one.exitCode, 0);

    // The name typed on its screen, the map with level 1 green and level 2's button beside it.
    EXPECT_TRUE(anyPixel("first", "name", {220, 230}, {280, 250}, isWhite));
    EXPECT_TRUE(isGreen(pixel("first", "map", {110, 140})));
    // In play: the HUD's pause button top left and the green jump button bottom right.
    EXPECT_TRUE(isBlue(pixel("first", "play300", {16, 304})));
    EXPECT_TRUE(isGreen(pixel("first", "play300", {395, 50})));
    checkLevelPictures("first", 1);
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
