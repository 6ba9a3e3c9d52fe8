// The campaign's optional content, each played from the save that reaches its level with keys only
// (touches only on the title, the slots, the map and "touch to continue"); the campaign's walks pass
// all of it by.
// - Level 2: the hero turns back from the start to the chest behind him and strikes it open, walks on
//   through the level's lesson (closed with the back key) and strikes the elemental switch by the
//   wall, whose lever flips over in the stance's colour.
// - Level 3: the action key talks to the smith, whose two pages the attack key turns and closes; past
//   the traps the hero climbs from the step to the ledge of the combination lock, strikes its keys in
//   their stances (fire, fire, frost), and walks through the raised gate to the gold behind it.
// - Level 4: the hero jumps onto the ledge of the chest the level placed, strikes it open and walks
//   over its gold.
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
    std::vector<KeyHold> keys{{kTurnBack, "Left", kTurnBackFrames}};
    for (int i = 0; i < kStrikes; ++i) keys.push_back({kFirstStrike + i * kStrikeEvery, "X", 5});
    keys.insert(keys.end(), {{kWalkOn, "Right", kWalkToLesson}, {kCloseLesson, "back", 0},
                             {kWalkToSwitch, "Right", kWalkToSwitchFrames}, {kStrikeSwitch, "X", 5}});
    playOnFixture("optional", 2, keys,
         {{kFirstStrike - 5, "chestShut"}, {kWalkOn - 20, "chestOpen"}, {kCloseLesson - 10, "lesson"},
          {kStrikeSwitch - 10, "switchOff"}, {kStrikeSwitch + 60, "switchOn"}},
         kRunFrames);

    EXPECT_GT(difference("optional", "chestShut", "optional", "chestOpen", kChestA, kChestB), 15.0) << "the chest did not open";
    EXPECT_TRUE(isRed(pixel("optional", "lesson", kLessonCloseRed))) << "no lesson";
    EXPECT_GT(difference("optional", "switchOff", "optional", "switchOn", kLeverA, kLeverB), 8.0) << "the lever did not flip";
    EXPECT_FALSE(anyPixel("optional", "switchOff", kKnobA, kKnobB, isFrostBlue));
    EXPECT_TRUE(anyPixel("optional", "switchOn", kKnobA, kKnobB, isFrostBlue)) << "no frost knob";
}

// Level 3, by level frame: in after the camera's flight, to the smith; the action key, then the
// attack key finishes each page and turns it; on past the lesson and the traps beyond the lock, back
// left up the step onto the lock's ledge; its keys struck: fire, fire, then frost; left through the gate.
constexpr int kTalk = 896, kTurnPage = 956, kPageEvery = 66, kPageTaps = 4, kSmithLesson = 2438;
constexpr int kAtLock = 3720, kLockStrikes = 3788, kLockOpen = 4040, kAtGold = 4240, kLevel3Frames = 4300;
const std::vector<KeyHold> kLevel3Keys = {
    {240, "Right", 90}, {630, "Right", 86}, {kTalk, "F", 4},
    {1220, "Right", 1200}, {kSmithLesson, "back", 0},
    {2456, "Right", 981}, {2615, "Space", 30}, {2934, "Space", 30},  // over the pit, onto the bridge
    {3455, "Left", 15}, {3455, "Space", 27},                          // onto the step
    {3524, "Left", 36}, {3524, "Space", 18}, {3620, "Left", 96}, {3620, "Space", 18},  // onto the ledge
    {3734, "S", 6}, {kLockStrikes, "X", 6}, {3842, "X", 6}, {3896, "S", 6}, {3950, "X", 6},
    {4046, "Left", 180},
};
// The smith's page over the dialog's panel: his name, then the words after it; the lock's three keys
// and the gate's bars beside it as the hero stands at the lock.
constexpr ScreenPoint kSpeakerA{50, 100}, kSpeakerB{110, 120}, kPageA{120, 95}, kPageB{420, 125};
constexpr ScreenPoint kLockA{180, 140}, kLockB{212, 285}, kGateA{112, 130}, kGateB{138, 225};
constexpr int kCacheGold = 10;

bool isOrange(const std::uint8_t* p) { return p[0] > 200 && p[1] > 120 && p[1] < 210 && p[2] < 130; }

TEST_F(CampaignPlayer, SmithTalkAndCombinationLockOfLevel003OpenToTheKeyboard) {
    std::vector<KeyHold> keys = kLevel3Keys;
    for (int i = 0; i < kPageTaps; ++i) keys.push_back({kTurnPage + i * kPageEvery, "X", 6});
    const int gold = playOnFixture("smith", 3, keys,
                          {{kTalk - 10, "beforeTalk"}, {kTurnPage + 10, "page1"}, {kTurnPage + 2 * kPageEvery + 10, "page2"},
                           {kTurnPage + kPageTaps * kPageEvery, "talked"}, {kAtLock, "lockShut"},
                           {kLockOpen, "lockOpen"}, {kAtGold, "gold"}},
                          kLevel3Frames);

    // The smith's name in its colour, not its markup, then his second page, then play again.
    EXPECT_FALSE(anyPixel("smith", "beforeTalk", kPageA, kPageB, isWhite));
    EXPECT_TRUE(anyPixel("smith", "page1", kSpeakerA, kSpeakerB, isOrange)) << "no speaker's name";
    EXPECT_TRUE(anyPixel("smith", "page1", kPageA, kPageB, isWhite)) << "no dialog";
    EXPECT_FALSE(anyPixel("smith", "page2", kSpeakerA, kSpeakerB, isOrange));
    EXPECT_GT(difference("smith", "page1", "smith", "page2", kPageA, kPageB), 5.0) << "the page did not turn";
    EXPECT_FALSE(anyPixel("smith", "talked", kPageA, kPageB, isWhite)) << "the dialog stayed";
    // The keys fade and the gate rises; the gold behind it is the slot's.
    EXPECT_GT(difference("smith", "lockShut", "smith", "lockOpen", kLockA, kLockB), 10.0) << "the lock did not open";
    EXPECT_GT(difference("smith", "lockShut", "smith", "lockOpen", kGateA, kGateB), 10.0) << "the gate did not rise";
    EXPECT_EQ(slotValues(1).getInt("playerCoins", -1), gold + kCacheGold);
}

// Level 4, by level frame: right and up onto the chest's ledge, a step to the chest, four strikes,
// the wait while it shakes and bursts, a step onto its gold.
constexpr int kStrikeChest = 483, kChestOpen = 820, kLevel4Frames = 960;
const std::vector<KeyHold> kLevel4Keys = {
    {240, "Right", 147}, {357, "Space", 18}, {447, "Right", 6},
    {kStrikeChest, "X", 6}, {519, "X", 6}, {555, "X", 6}, {591, "X", 6},
    {837, "Right", 18},
};
// The chest beside the hero on the ledge.
constexpr ScreenPoint kLedgeChestA{262, 130}, kLedgeChestB{318, 180};
constexpr int kChestGold = 20;

TEST_F(CampaignPlayer, ChestOfLevel004OpensToTheKeyboard) {
    const int gold = playOnFixture("chest", 4, kLevel4Keys, {{kStrikeChest - 5, "chestShut"}, {kChestOpen, "chestOpen"}}, kLevel4Frames);
    EXPECT_GT(difference("chest", "chestShut", "chest", "chestOpen", kLedgeChestA, kLedgeChestB), 15.0) << "the chest did not open";
    EXPECT_EQ(slotValues(1).getInt("playerCoins", -1), gold + kChestGold);
}

}  // namespace
}  // namespace glimward::e2e
