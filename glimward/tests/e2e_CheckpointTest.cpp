// A player walks from the level's start back past a checkpoint into a pit and falls out of the level,
// comes back at the checkpoint, then walks the other way to a skeleton and is beaten by it against a
// wall, and comes back at the checkpoint again with every heart: never at the start. The level is a
// small fixture (fixtures/LevelPitAndSkeleton.plist): the hero starts at x 600, the checkpoint stands
// at 500, the pit lies between 257 and 406, the skeleton at 1100 before a wall at 1290. The clock is
// real, so the fight's end is not pinned to a frame: the script leaves it room, and looks after it.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

constexpr ScreenPoint kPlay{240, 85}, kTopSlot{240, 215}, kLevelOne{120, 140}, kContinue{240, 160};
// The HUD's hearts, and the play area under the HUD's top bar.
constexpr ScreenPoint kHeartsA{52, 298}, kHeartsB{100, 314};
constexpr ScreenPoint kPlayA{0, 40}, kPlayB{480, 290};
// Where the unlit checkpoint shows left of the hero at the start; a hero on it sees ground and sky there.
constexpr ScreenPoint kCheckpointA{110, 70}, kCheckpointB{170, 105};

TEST_F(ScriptedPlayer, DiesToASkeletonAndInAPitAndComesBackAtTheCheckpoint) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelPitAndSkeleton.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    // Back past the checkpoint into the pit.
    script.hold(1160, "Left", 240);
    // Into the skeleton and held there until beaten; death drops the held key.
    script.hold(1600, "Right", 1300);
    std::vector<Shot> shots{{1150, "start"}, {1560, "backFromPit"}, {2950, "backFromSkeleton"}};
    for (int f = 1900; f <= 2700; f += 200) shots.push_back({f, "fight" + std::to_string(f)});
    const PlayerRun run = ScriptedPlayer::run("checkpoint", script, 3000, shots);
    ASSERT_EQ(run.exitCode, 0);

    // The pit brings the hero back at the checkpoint, not at the level's start, with every heart.
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", "backFromPit", kCheckpointA, kCheckpointB), 15.0);
    EXPECT_LT(difference("checkpoint", "start", "checkpoint", "backFromPit", kHeartsA, kHeartsB), 2.0);
    // The skeleton takes hearts on the way.
    bool hurt = false;
    for (int f = 1900; f <= 2700; f += 200)
        hurt |= difference("checkpoint", "start", "checkpoint", "fight" + std::to_string(f), kHeartsA, kHeartsB) > 6.0;
    EXPECT_TRUE(hurt) << "no heart lost to the skeleton";
    // Beaten, the hero is back on the same spot with every heart again, and the HUD is up.
    EXPECT_LT(difference("checkpoint", "backFromPit", "checkpoint", "backFromSkeleton", kPlayA, kPlayB), 3.0);
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", "backFromSkeleton", kCheckpointA, kCheckpointB), 15.0);
    EXPECT_LT(difference("checkpoint", "start", "checkpoint", "backFromSkeleton", kHeartsA, kHeartsB), 2.0);
    EXPECT_TRUE(isBlue(pixel("checkpoint", "backFromSkeleton", {16, 304})));
}

}  // namespace
}  // namespace glimward::e2e
