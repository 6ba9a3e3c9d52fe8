// Level 2's optional content, played from the save that reaches it with keys only: the hero turns back
// from the start to the chest behind him and strikes it open, walks on through the level's lesson
// (closed with the back key) and strikes the elemental switch by the wall, whose lever flips over in
// the stance's colour. The campaign's walk passes both by.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

// Frames from the level's first frame: left to the chest and strikes at it; right to the lesson,
// closed; on to the switch and one strike.
constexpr int kTurnBack = 132, kTurnBackFrames = 18, kFirstStrike = 170, kStrikeEvery = 30, kStrikes = 4;
constexpr int kWalkOn = 420, kWalkToLesson = 90, kCloseLesson = 530, kWalkToSwitch = 550, kWalkToSwitchFrames = 125,
              kStrikeSwitch = 700, kRunFrames = 800;
// The chest where the hero stands after turning back, the lever of the switch seen from where he
// stops, its knob once flipped, and the lesson's close button.
constexpr ScreenPoint kChestA{0, 65}, kChestB{100, 125}, kLeverA{320, 65}, kLeverB{350, 95};
constexpr ScreenPoint kKnobA{338, 85}, kKnobB{348, 93}, kLessonCloseRed{40, 261};

bool isFrostBlue(const std::uint8_t* p) { return p[2] > 200 && p[1] > 180 && p[0] < 180; }

TEST_F(CampaignPlayer, ChestAndElementalSwitchOfLevel002OpenToTheKeyboard) {
    platform::PlistValue fixture;
    ASSERT_TRUE(platform::Plist::readFile(fixtureFile(2).string(), fixture)) << fixtureFile(2);
    fs::create_directories(documents());
    ASSERT_TRUE(writeFixtureAsSlot(fixture, documents().string(), 1));

    Script script;
    std::vector<Shot> shots;
    script.tap(kPlayTap, kPlay, kTapHold).tap(kSlotTap, kTopSlot, kTapHold);
    const int zero = enterLevel(script, shots, 2, kLevelTap);
    script.hold(zero + kTurnBack, "Left", kTurnBackFrames);
    for (int i = 0; i < kStrikes; ++i) script.hold(zero + kFirstStrike + i * kStrikeEvery, "X", 5);
    script.hold(zero + kWalkOn, "Right", kWalkToLesson).back(zero + kCloseLesson);
    script.hold(zero + kWalkToSwitch, "Right", kWalkToSwitchFrames).hold(zero + kStrikeSwitch, "X", 5);
    for (const auto& [at, name] : std::vector<std::pair<int, const char*>>{{kFirstStrike - 5, "chestShut"},
                                                                        {kWalkOn - 20, "chestOpen"},
                                                                        {kCloseLesson - 10, "lesson"},
                                                                        {kStrikeSwitch - 10, "switchOff"},
                                                                        {kStrikeSwitch + 60, "switchOn"}})
        shots.push_back({zero + at, name});
    const PlayerRun result = run("optional", script, zero + kRunFrames, shots, {kFixedStep});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(anyPixel("optional", "loading", {190, 104}, {290, 116}, isWhite)) << "the level was not loaded in time";

    EXPECT_GT(difference("optional", "chestShut", "optional", "chestOpen", kChestA, kChestB), 15.0) << "the chest did not open";
    EXPECT_TRUE(isRed(pixel("optional", "lesson", kLessonCloseRed))) << "no lesson";
    EXPECT_GT(difference("optional", "switchOff", "optional", "switchOn", kLeverA, kLeverB), 8.0) << "the lever did not flip";
    EXPECT_FALSE(anyPixel("optional", "switchOff", kKnobA, kKnobB, isFrostBlue));
    EXPECT_TRUE(anyPixel("optional", "switchOn", kKnobA, kKnobB, isFrostBlue)) << "no frost knob";
}

}  // namespace
}  // namespace glimward::e2e
