// A keyboard player puts an item into a quick slot and uses it without a drag: in level 1, Escape
// pauses on the items screen, Right twice picks the time warp, Down picks the second quick slot and
// Return places it there; Escape resumes with the time warp in the item button, and the item key (C)
// uses it at once.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// The items screen's second quick slot, and the HUD's item button.
constexpr ScreenPoint kItemButton{457, 297};

bool isTimeWarpBlue(const std::uint8_t* p) { return p[2] > 200 && p[1] > 150 && p[0] < 150; }

TEST_F(ScriptedPlayer, ArrowsAndReturnPlaceTheTimeWarpAndTheItemKeyUsesIt) {
    Script script;
    script.tap(3, kPlay, 2).tap(60, kTopSlot, 2).type(110, "Ab1").enter(115);
    script.tap(170, kLevelOne, 2).tap(205, kContinue, 2);
    script.back(400).press(440, "Right").release(442, "Right").press(450, "Right").release(452, "Right");
    script.press(460, "Down").release(462, "Down").enter(470);
    script.back(520).press(580, "C").release(584, "C");
    const PlayerRun run = ScriptedPlayer::run(
        "keys", script, 700, {{430, "paused"}, {465, "picked"}, {490, "placed"}, {560, "resumed"}}, {"--fixed-step"});
    ASSERT_EQ(run.exitCode, 0);

    // The ring marks the second slot once the keys are used; Return puts the time warp in it.
    EXPECT_TRUE(anyPixel("keys", "picked", {210, 215}, {270, 270}, isGold));
    EXPECT_FALSE(anyPixel("keys", "paused", {210, 215}, {270, 270}, isGold)) << "no ring before a key";
    EXPECT_FALSE(anyPixel("keys", "picked", {228, 230}, {252, 254}, isTimeWarpBlue));
    EXPECT_TRUE(anyPixel("keys", "placed", {228, 230}, {252, 254}, isTimeWarpBlue));
    // Back in play the item button holds it.
    EXPECT_TRUE(anyPixel("keys", "resumed", {kItemButton.x - 12, kItemButton.y - 12},
                         {kItemButton.x + 12, kItemButton.y + 12}, isTimeWarpBlue));

    // The save: the time warp in the second slot, which the item button uses; one of the ten used.
    std::string text;
    ASSERT_TRUE(platform::readFile((documents() / "GameSave_001.dat").string(), text, platform::kMaxSaveFileBytes));
    auto integerAfter = [&text](const std::string& key, std::size_t from = 0) {
        const std::size_t at = text.find("<key>" + key + "</key>", from);
        if (at == std::string::npos) return -1;
        return std::atoi(text.c_str() + text.find("<integer>", at) + 9);
    };
    EXPECT_EQ(integerAfter("activeQuickSlotNum"), 2);
    const std::size_t slotTwo = text.find("<key>quickSlot2</key>");
    ASSERT_NE(slotTwo, std::string::npos) << "no second quick slot saved";
    EXPECT_EQ(text.compare(text.find("<string>", slotTwo) + 8, 13, "kItemTimeWarp"), 0);
    EXPECT_EQ(integerAfter("count", text.find("<key>kItemTimeWarp</key>")), 9);
}

}  // namespace
}  // namespace glimward::e2e
