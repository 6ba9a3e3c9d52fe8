// A new player's whole campaign in one run of the game, as a keyboard player plays it: a slot made
// with a typed name, levels 1 to 5 entered from the map in order and played with the keys their walks
// recorded, each level's lesson picture read and closed with the back key; in level 4 the hero stops at the trader, buys a health potion, puts it in the item button
// with the items screen's keys and drinks it with the item key once the bats have taken a heart; in
// level 2 the hero runs into the lava past the checkpoint until he dies and goes on from the
// checkpoint; level 5's knight and boss are beaten with the hearts a new slot has. Touches
// go only where a player clicks: the title, the slots, the map, "touch to continue", the trader's
// button, the shop and the end panels. A second launch finds the slot as the campaign left it.
#include <set>

#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

// The trader's button over the hero stopped beside him, the shop's potion, Buy, the confirmation's
// Buy and the shop's close button.
constexpr ScreenPoint kTraderButton{269, 125}, kShopPotion{105, 228}, kShopBuy{365, 62}, kShopYes{300, 120},
                      kShopClose{26, 291};
// The HUD's item button and its third heart.
constexpr ScreenPoint kItemButtonA{445, 285}, kItemButtonB{469, 309};
constexpr ScreenPoint kThirdHeartA{90, 300}, kThirdHeartB{102, 312};
// A point of the lesson popup's close button's red, inside its panel.
constexpr ScreenPoint kLessonCloseRed{40, 261};
// The slots screen's top slot and the one below it.
constexpr ScreenPoint kTopSlotA{100, 195}, kTopSlotB{380, 235}, kSecondSlotA{100, 120}, kSecondSlotB{380, 160};

constexpr const char* kName = "Ab1";
// A new slot's gold and its time warps and bombs, and the trader's price of a health potion.
constexpr int kNewSlotGold = 1000, kStartingStock = 10, kPotionPrice = 50;
// Level 4's walk runs from its first Right; kTraderFrames later the hero is at the trader. The stop
// lasts kShopStopFrames: its taps and keys are at these frames from the stop.
constexpr int kShopLevel = 4, kTraderFrames = 95, kShopStopFrames = 460;
constexpr int kTapTrader = 40, kTapPotion = 140, kTapBuy = 170, kTapYes = 220, kTapClose = 265, kItemsOpen = 290,
              kPickItem = 330, kPickSlot = 350, kPlace = 360, kItemsClose = 400;
// The item key, this long after the stop, when the bats have taken a heart.
constexpr int kDrink = kShopStopFrames + 1200;

bool isPotionRed(const std::uint8_t* p) { return p[0] > 180 && p[1] < 110 && p[2] < 120; }
bool isFullHeart(const std::uint8_t* p) { return p[0] > 240 && p[1] < 110; }

// The frame of the level's first key press.
int firstPress(const fs::path& keys) {
    std::ifstream in(keys);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int frame = -1;
        std::string what;
        if (words >> frame >> what && what == "press") return frame;
    }
    return -1;
}

// The stop at the trader from `stop`: the shop, the potion bought, the items screen's keys that put
// the first item after the bombs into the quick slot below the marked one, play again.
void shopStop(Script& script, int stop) {
    script.release(stop, "Right");
    script.tap(stop + kTapTrader, kTraderButton).tap(stop + kTapPotion, kShopPotion).tap(stop + kTapBuy, kShopBuy);
    script.tap(stop + kTapYes, kShopYes).tap(stop + kTapClose, kShopClose).back(stop + kItemsOpen);
    script.hold(stop + kPickItem, "Right", 2).hold(stop + kPickItem + 10, "Right", 2);
    script.hold(stop + kPickSlot, "Down", 2).enter(stop + kPlace).back(stop + kItemsClose);
    script.press(stop + kShopStopFrames, "Right");
    script.hold(stop + kDrink, "C", 4);
}

// The frame of the first back key in a level's keys: the one that closes its lesson.
int firstBack(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.find(" key back") != std::string::npos) return std::atoi(line.c_str());
    return -1;
}

// Moves shots that fall on a frame another shot already takes (a frame keeps one picture) a frame on.
void spreadShots(std::vector<Shot>& shots) {
    std::set<int> taken;
    for (Shot& shot : shots) {
        while (taken.count(shot.frame)) ++shot.frame;
        taken.insert(shot.frame);
    }
}

// Renames the shots from `from` on as the level's.
void nameShots(std::vector<Shot>& shots, size_t from, int level) {
    for (size_t i = from; i < shots.size(); ++i) shots[i].name = "L" + std::to_string(level) + "_" + shots[i].name;
}

TEST_F(CampaignPlayer, AFreshSlotPlaysTheWholeCampaignWithKeys) {
    maxSeconds_ = 2300;  // five levels of play on a loaded machine, inside the test's ctest timeout
    Script script;
    std::vector<Shot> shots{{300, "start"}, {kSlotTap - 10, "slots"}, {640, "L1_map"}};
    script.tap(kPlayTap, kPlay, kTapHold).tap(kSlotTap, kTopSlot, kTapHold).type(545, kName).enter(560);
    int mapFrame = kLevelTap;
    int shopStopAt = -1;
    for (int level = 1; level <= kLevels; ++level) {
        const size_t first = shots.size();
        if (level > 1) shots.push_back({mapFrame - 20, "map"});
        const int zero = enterLevel(script, shots, level, mapFrame);
        if (level == kDeathLevel) addDeathShots(shots, zero);
        Keys keys;
        if (level == kShopLevel) {
            const int stop = firstPress(keysFile(level)) + kTraderFrames;
            ASSERT_GT(stop, kTraderFrames) << "no key pressed in " << keysFile(level);
            keys = readKeys(level, zero, stop, kShopStopFrames);
            shopStopAt = zero + stop;
            shopStop(script, shopStopAt);
            for (const auto& [at, name] : std::vector<std::pair<int, const char*>>{
                     {kTapTrader - 5, "trader"}, {kTapClose - 5, "bought"}, {kPickSlot - 5, "picked"},
                     {kPlace + 30, "placed"}, {kItemsClose + 30, "armed"}, {kDrink - 5, "hurt"},
                     {kDrink + 30, "drunk"}})
                shots.push_back({shopStopAt + at, name});
        } else {
            keys = readKeys(level, zero);
        }
        const int lesson = firstBack(keys.lines);
        ASSERT_GT(lesson, zero) << "level " << level << "'s keys close no lesson";
        shots.push_back({lesson - 2, "lesson"});
        const int end = playToMap(script, shots, level, zero, keys);
        nameShots(shots, first, level);
        mapFrame = end + kMapBack;
    }
    script.back(mapFrame);
    shots.push_back({mapFrame + kTitleShot - kMapBack, "title"});
    spreadShots(shots);
    const PlayerRun campaign = run("campaign", script, mapFrame + kRunOut - kMapBack, shots, {kFixedStep});
    ASSERT_EQ(campaign.exitCode, 0);
    EXPECT_EQ(campaign.log.find("unreadable"), std::string::npos) << campaign.log;
    // Every level loaded in time, its end panel came up and the map after it showed the next level.
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        checkLoadTimeLine(campaign.log, level);
        checkLevelPictures("campaign_L" + std::to_string(level), level);
        // The level's lesson is up on its panel when the back key closes it.
        const std::string lesson = "L" + std::to_string(level) + "_lesson";
        EXPECT_TRUE(isRed(pixel("campaign", lesson, kLessonCloseRed))) << "no lesson";
        EXPECT_TRUE(isBlue(pixel("campaign", lesson, {120, 280})));
        if (level > 1)
            EXPECT_GT(difference("campaign", "L1_lesson", "campaign", lesson, {130, 95}, {350, 240}), 10.0)
                << "level 1's picture again";
    }

    // Level 2's lava took every heart once and the checkpoint brought the hero back.
    checkDeathAtCheckpoint("campaign", "L" + std::to_string(kDeathLevel) + "_");

    // The trader's potion went into the item button, and the item key drank it: a heart back, the
    // button empty.
    EXPECT_FALSE(anyPixel("campaign", "L4_trader", kItemButtonA, kItemButtonB, isPotionRed)) << "a potion before the shop";
    EXPECT_TRUE(anyPixel("campaign", "L4_armed", kItemButtonA, kItemButtonB, isPotionRed)) << "no potion in the item button";
    EXPECT_TRUE(anyPixel("campaign", "L4_hurt", kItemButtonA, kItemButtonB, isPotionRed));
    EXPECT_FALSE(anyPixel("campaign", "L4_drunk", kItemButtonA, kItemButtonB, isPotionRed)) << "the potion was not drunk";
    EXPECT_FALSE(anyPixel("campaign", "L4_hurt", kThirdHeartA, kThirdHeartB, isFullHeart)) << "no heart lost before the potion";
    EXPECT_TRUE(anyPixel("campaign", "L4_drunk", kThirdHeartA, kThirdHeartB, isFullHeart)) << "the potion gave no heart back";

    // The slot: the typed name, every level completed, the potion's price paid and the potion used,
    // the starting time warps and bombs.
    const platform::PlistValue left = slot(1);
    const platform::PlistValue values = slotValues(1);
    EXPECT_EQ(values.getInt("lastLevelCompleted", -1), kLevels);
    EXPECT_EQ(values.getString("saveName"), kName);
    EXPECT_EQ(values.getInt("playerCoins", -1), kNewSlotGold - kPotionPrice);
    auto count = [&values](const char* item) { return values.get("inventory").get(item).getInt("count", -1); };
    EXPECT_EQ(count("kItemHealthPotion"), 0);
    EXPECT_EQ(count("kItemTimeWarp"), kStartingStock);
    EXPECT_EQ(count("kItemElementalBomb"), kStartingStock);
    EXPECT_EQ(values.getString("quickSlot2"), "kItemHealthPotion");

    // A second launch: the top slot shows the player's slot, and picking it opens the map as the
    // campaign left it; the slot file is as it was.
    Script again;
    again.tap(kPlayTap, kPlay, kTapHold).tap(kSlotTap, kTopSlot, kTapHold).back(kLevelTap + 40).back(kLevelTap + 130);
    const PlayerRun relaunch = run("relaunch", again, kLevelTap + 200, {{kSlotTap - 10, "slots"}, {kLevelTap - 20, "map"}}, {kFixedStep});
    ASSERT_EQ(relaunch.exitCode, 0);
    EXPECT_GT(difference("campaign", "slots", "relaunch", "slots", kTopSlotA, kTopSlotB), 5.0) << "the slot is not shown";
    EXPECT_LT(difference("campaign", "slots", "relaunch", "slots", kSecondSlotA, kSecondSlotB), 2.0);
    EXPECT_LT(difference("campaign", "L5_mapAfter", "relaunch", "map", {0, 0}, {480, 320}), 4.0) << "another map";
    EXPECT_TRUE(slot(1) == left) << "the slot changed on a second launch";
}

}  // namespace
}  // namespace glimward::e2e
