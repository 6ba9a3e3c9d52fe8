// A player opens the gold shop of a small fixture level (fixtures/LevelMarketStall.plist) with the
// fresh slot's 1000 gold: buys the one-gold pebble and is told "Maxed Out" on a second, buys the
// 949-gold charm, which then shows sold out, buys the 50-gold health potion with exactly the 50 left,
// and is refused the one-gold feather one gold short. Out of the shop the hero steps on spikes, finds
// the potion on the items screen, drags another item onto its quick slot and the potion back, and
// drinks it from the HUD. The slot keeps no gold, the pebble and the charm, and no potion.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// The shop's action button over the hero; the wares, the Buy button, the alerts' buttons, the exit.
constexpr ScreenPoint kShopButton{200, 188};
constexpr ScreenPoint kPotion{105, 228}, kCharm{240, 228}, kPebble{375, 228}, kFeather{105, 147}, kBuy{365, 61};
constexpr ScreenPoint kAlertOk{240, 120}, kAlertYes{300, 120}, kShopClose{26, 291};
// The pause button and the pause menu's resume; the items screen's list and its first quick slot;
// the HUD's item button.
constexpr ScreenPoint kPause{16, 304}, kResume{126, 23}, kPotionInList{167, 173}, kOtherInList{95, 173};
constexpr ScreenPoint kQuickSlotOne{100, 242}, kItemButton{456, 296};

TEST_F(ScriptedPlayer, BuysWithExactGoldAndIsRefusedOneGoldShort) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelMarketStall.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.tap(1160, kShopButton).tap(1230, kPebble).tap(1260, kBuy).tap(1300, kBuy).tap(1360, kAlertOk);
    script.tap(1400, kCharm).tap(1430, kBuy).tap(1480, kAlertYes);
    script.tap(1560, kPotion).tap(1590, kBuy).tap(1630, kAlertYes);
    script.tap(1700, kFeather).tap(1730, kBuy).tap(1780, kAlertOk).tap(1840, kShopClose).hold(1880, "Right", 40);
    script.tap(1950, kPause).drag(2000, kOtherInList, kQuickSlotOne).drag(2060, kPotionInList, kQuickSlotOne);
    script.tap(2110, kResume).tap(2150, kItemButton);
    const std::vector<Shot> shots{
        {1150, "play"},      {1220, "shop"},   {1290, "pebble"}, {1340, "maxed"},        {1470, "askCharm"},
        {1540, "charm"},     {1620, "askPotion"}, {1690, "potion"}, {1770, "poverty"},   {1870, "closed"},
        {1990, "items"},     {2050, "otherSlotted"}, {2100, "slotted"}, {2140, "resumed"}, {2250, "used"}};
    const PlayerRun run = ScriptedPlayer::run("shop", script, 2300, shots);
    ASSERT_EQ(run.exitCode, 0);

    // The shop's answers: "Maxed Out" with its OK, the confirmations with their Buy, "Poverty" with its OK.
    EXPECT_TRUE(isGreen(pixel("shop", "maxed", kAlertOk)));
    EXPECT_TRUE(anyPixel("shop", "askCharm", {285, 112}, {315, 126}, isGreen));
    EXPECT_TRUE(anyPixel("shop", "askPotion", {285, 112}, {315, 126}, isGreen));
    EXPECT_TRUE(isGreen(pixel("shop", "poverty", kAlertOk)));
    EXPECT_GT(difference("shop", "maxed", "shop", "poverty", {180, 140}, {300, 175}), 5.0) << "another message";
    // The charm shows sold out once bought.
    EXPECT_GT(difference("shop", "pebble", "shop", "charm", {215, 215}, {265, 245}), 10.0);
    // The potion sits in the first quick slot of the items screen; another item dragged there takes
    // its place, and the potion dragged back from the list takes it again.
    EXPECT_TRUE(anyPixel("shop", "items", {88, 232}, {112, 254}, isRed));
    EXPECT_GT(difference("shop", "items", "shop", "otherSlotted", {88, 232}, {112, 254}), 8.0);
    EXPECT_LT(difference("shop", "items", "shop", "slotted", {88, 232}, {112, 254}), 3.0);
    // The spikes took a heart, so the potion could be used from the HUD: its button empties.
    EXPECT_TRUE(anyPixel("shop", "resumed", {444, 286}, {468, 306}, isRed));
    EXPECT_FALSE(anyPixel("shop", "used", {444, 286}, {468, 306}, isRed));

    // The slot kept: no gold left, the pebble and the charm (one entry of custom wares), no feather,
    // and the potion used up.
    const platform::PlistValue archive = slot(1);
    const platform::PlistValue* top = archive.isDict() ? archive.find("$top") : nullptr;
    ASSERT_TRUE(top && top->isDict());
    EXPECT_EQ(top->getInt("playerCoins", -1), 0);
    std::string slotText;
    ASSERT_TRUE(platform::readFile((documents() / "GameSave_001.dat").string(), slotText, platform::kMaxSaveFileBytes));
    auto countOf = [&slotText](const std::string& item) {
        const std::size_t at = slotText.find("<key>" + item + "</key>");
        if (at == std::string::npos) return -1;
        const std::size_t count = slotText.find("<key>count</key>", at);
        const std::size_t value = slotText.find("<integer>", count);
        return count == std::string::npos || value == std::string::npos ? -1 : std::atoi(slotText.c_str() + value + 9);
    };
    EXPECT_EQ(countOf("custom"), 2);
    EXPECT_EQ(countOf("kItemHealthPotion"), 0);
}

}  // namespace
}  // namespace glimward::e2e
