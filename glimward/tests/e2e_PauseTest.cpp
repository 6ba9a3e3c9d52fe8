// A player in level 1 pauses: the items screen shows first and the time warp is dragged onto the
// first quick slot; the options panel opens, its effects slider is dragged down and Escape closes
// it; play resumes and the hero walks on the keys; a second pause quits to the map after the
// confirmation, and level 1 is entered again. Level 1 is the short fixture level.
#include "ScriptedPlayer.h"

#include <signal.h>

namespace glimward::e2e {
namespace {

// The HUD's pause button; the pause menu's options, resume and quit buttons; the quit alert's "Yes".
constexpr ScreenPoint kPause{16, 304}, kOptions{26, 16}, kResume{126, 23}, kQuit{354, 23}, kQuitYes{300, 120};
// The items screen: the time warp in the item list and the first quick slot above it.
constexpr ScreenPoint kTimeWarp{167, 173}, kQuickSlotOne{100, 242};
// The effects volume slider's knob at 100 %, and half way.
constexpr ScreenPoint kEffectsKnob{340, 242}, kEffectsHalf{235, 242};

bool isBrightGold(const std::uint8_t* p) { return p[0] > 220 && p[1] > 170 && p[2] < 110; }
// The chosen tab's orange.
bool isTabOrange(const std::uint8_t* p) { return p[0] > 150 && p[1] > 90 && p[2] < 60; }

TEST_F(ScriptedPlayer, PausesChangesOptionsAndItemsQuitsToTheMapAndPlaysAgain) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.tap(1150, kPause)
        .drag(1240, kTimeWarp, kQuickSlotOne)
        .tap(1300, kOptions)
        .drag(1360, kEffectsKnob, kEffectsHalf)
        .back(1420)
        .tap(1480, kResume)
        .hold(1540, "Right", 60)
        .tap(1640, kPause)
        .tap(1700, kQuit)
        .tap(1760, kQuitYes)
        .tap(1900, kLevelOne)
        .tap(2140, kContinue)
        .back(2400)  // play pauses (the level's opening is over on a loaded machine too)
        .tap(2460, kQuit)
        .tap(2520, kQuitYes)
        .back(2660)  // the map goes back to the title
        .back(2750);  // which ends the game
    const PlayerRun run = ScriptedPlayer::run(
        "pause", script, 3000,
        {{1230, "paused"}, {1290, "slotted"}, {1350, "options"}, {1410, "slid"}, {1470, "closed"},
         {1530, "resumed"}, {1620, "walked"}, {1740, "quitAlert"}, {1880, "map"}, {2390, "again"},
         {2440, "pausedByKey"}});
    ASSERT_EQ(run.exitCode, 0);

    // The items tab is up first, its quick slots empty; the time warp lands in the first one.
    EXPECT_TRUE(isTabOrange(pixel("pause", "paused", {90, 298})));
    EXPECT_GT(difference("pause", "paused", "pause", "slotted", {84, 228}, {116, 258}), 8.0);
    // The options panel's caption in gold; the slider's knob moved; Escape took the panel away.
    EXPECT_TRUE(anyPixel("pause", "options", {100, 255}, {380, 268}, isBrightGold));
    EXPECT_GT(difference("pause", "options", "pause", "slid", {240, 235}, {350, 250}), 4.0);
    EXPECT_FALSE(anyPixel("pause", "closed", {240, 255}, {380, 268}, isBrightGold));
    EXPECT_LT(difference("pause", "slotted", "pause", "closed", {84, 228}, {116, 258}), 4.0);
    // Resumed: the HUD again, no pause menu; the hero walked, so the picture moved.
    EXPECT_TRUE(isBlue(pixel("pause", "resumed", kPause)));
    EXPECT_FALSE(isTabOrange(pixel("pause", "resumed", {90, 298})));
    EXPECT_GT(difference("pause", "resumed", "pause", "walked", {0, 60}, {480, 250}), 2.0);
    // The quit alert, then the map with level 1 green; the level plays again and Escape pauses it.
    EXPECT_TRUE(anyPixel("pause", "quitAlert", {280, 110}, {330, 130}, isGreen));
    EXPECT_TRUE(isGreen(pixel("pause", "map", {110, 140})));
    EXPECT_TRUE(isBlue(pixel("pause", "again", kPause)));
    EXPECT_TRUE(isTabOrange(pixel("pause", "pausedByKey", {90, 298})));

    // The quick slot and the volume were saved with the slot and the general file.
    std::string slotText, general;
    ASSERT_TRUE(platform::readFile((documents() / "GameSave_001.dat").string(), slotText, platform::kMaxSaveFileBytes));
    const std::size_t quickSlot = slotText.find("<key>quickSlot1</key>");
    ASSERT_NE(quickSlot, std::string::npos) << "no first quick slot saved";
    EXPECT_EQ(slotText.compare(slotText.find("<string>", quickSlot) + 8, 13, "kItemTimeWarp"), 0);
    platform::PlistValue archive;
    ASSERT_TRUE(platform::Plist::readFile((documents() / "GameManager.dat").string(), archive));
    const platform::PlistValue* top = archive.find("$top");
    ASSERT_TRUE(top && top->isDict());
    const platform::PlistValue* effects = top->find("effectsVolume");
    ASSERT_TRUE(effects) << "no effects volume in the general file";
    EXPECT_LT(effects->asFloat(1), 0.9f);
    EXPECT_GT(effects->asFloat(0), 0.1f);
}

// Gold picked up and the level quit from the pause menu: the game is killed on the map (no exit
// save), and the slot file the next start reads still holds the gold.
TEST_F(ScriptedPlayer, GoldOfALevelQuitFromThePauseMenuSurvivesAKillOnTheMap) {
    platform::PlistValue level;
    ASSERT_TRUE(platform::Plist::readFile((fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist").string(),
                                          level));
    platform::PlistValue& coin = level.set("itemContainer", platform::PlistValue::dict())
                                     .set("walkGold", platform::PlistValue::dict());
    coin.set("itemType", platform::PlistValue::string("kItemCoin10"));
    coin.set("uniqueID", platform::PlistValue::string("walk_gold"));
    coin.set("position", platform::PlistValue::string("{260, 90}"));
    coin.set("p_uID", platform::PlistValue::string("901"));
    const fs::path levelFile = dir_ / "LevelGold.plist";
    ASSERT_TRUE(platform::Plist::writeFile(levelFile.string(), level));
    useBundleWith({{"Level001.plist", levelFile}});

    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.hold(1150, "Right", 90).tap(1300, kPause).tap(1360, kQuit).tap(1420, kQuitYes);
    const fs::path scriptFile = dir_ / "gold.txt";
    std::ofstream(scriptFile) << script.text();
    const fs::path mapShot = shotFile("gold", "map"), logFile = dir_ / "gold.log";
    const std::vector<std::string> args{GLIMWARD_BINARY, "--headless", "--fixed-step", "--seed", std::to_string(kSeed),
                                        "--home", home().string(), "--frames", "100000", "--input",
                                        scriptFile.string(), "--screenshot-at=1600:" + mapShot.string()};
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("GLIMWARD_BUNDLE", bundle_.c_str(), 1);
    // Killed a moment after the map's picture is written: the map is up, the level torn down.
    double shotAt = -1;
    bool killed = false;
    auto poll = [&](int pid, double seconds) {
        if (shotAt < 0 && fs::exists(mapShot)) shotAt = seconds;
        if (!killed && shotAt >= 0 && seconds > shotAt + 0.2) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    };
    platform::runChild(args, logFile.string(), poll, maxSeconds_);
    unsetenv("GLIMWARD_BUNDLE");
    std::stringstream log;
    log << std::ifstream(logFile).rdbuf();
    ASSERT_TRUE(killed) << "the map never came\n" << log.str();
    EXPECT_TRUE(isGreen(pixel("gold", "map", {110, 140}))) << "the map with level 1 green";

    const platform::PlistValue archive = slot(1);
    const platform::PlistValue* top = archive.isDict() ? archive.find("$top") : nullptr;
    ASSERT_TRUE(top && top->isDict()) << "no readable slot\n" << log.str();
    const platform::PlistValue* coins = top->find("playerCoins");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->asInt(-1), 1010) << "a new slot's 1000 and the 10 picked up";
}

}  // namespace
}  // namespace glimward::e2e
