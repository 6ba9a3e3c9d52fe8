// A player walks from the level's start back past a checkpoint into a pit and falls out of the level,
// comes back at the checkpoint, then walks the other way to a skeleton and is beaten by it against a
// wall, and comes back at the checkpoint again with every heart: never at the start. The level is a
// small fixture (fixtures/LevelPitAndSkeleton.plist): the hero starts at x 600, the checkpoint stands
// at 500, the pit lies between 257 and 406, the skeleton at 1100 before a wall at 1290. The clock is
// real, so the fight's end is not pinned to a frame: the script leaves it room, and looks after it.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// The HUD's third heart, red while full, and the play area under the HUD's top bar.
constexpr ScreenPoint kThirdHeartA{86, 300}, kThirdHeartB{98, 312};
constexpr ScreenPoint kPlayA{0, 40}, kPlayB{480, 290};
// Where the unlit checkpoint shows left of the hero at the start; a hero on it sees ground and sky there.
constexpr ScreenPoint kCheckpointA{110, 70}, kCheckpointB{170, 105};
// The fight's pictures: the skeleton's blows come when they come, so the look-out is wide.
constexpr int kFightFrom = 1900, kFightTo = 3700, kFightStep = 100;

TEST_F(ScriptedPlayer, DiesToASkeletonAndInAPitAndComesBackAtTheCheckpoint) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelPitAndSkeleton.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    // Back past the checkpoint into the pit.
    script.hold(1160, "Left", 240);
    // Into the skeleton and held there until beaten; death drops the held key.
    script.hold(1600, "Right", 2000);
    std::vector<Shot> shots{{1150, "start"}, {1560, "backFromPit"}};
    for (int f = kFightFrom; f <= kFightTo; f += kFightStep) shots.push_back({f, "fight" + std::to_string(f)});
    const PlayerRun run = ScriptedPlayer::run("checkpoint", script, kFightTo + 50, shots);
    ASSERT_EQ(run.exitCode, 0);
    auto fullHearts = [this](const std::string& shot) { return anyPixel("checkpoint", shot, kThirdHeartA, kThirdHeartB, isRed); };

    // The pit brings the hero back at the checkpoint, not at the level's start, with every heart.
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", "backFromPit", kCheckpointA, kCheckpointB), 15.0);
    EXPECT_TRUE(fullHearts("start"));
    EXPECT_TRUE(fullHearts("backFromPit"));
    // The skeleton takes hearts, then the hero is back on the same spot with every heart again.
    std::string hurt, back;
    for (int f = kFightFrom; f <= kFightTo && back.empty(); f += kFightStep) {
        const std::string shot = "fight" + std::to_string(f);
        if (hurt.empty() && !fullHearts(shot)) hurt = shot;
        if (!hurt.empty() && difference("checkpoint", "backFromPit", "checkpoint", shot, kPlayA, kPlayB) < 3.0) back = shot;
    }
    ASSERT_FALSE(hurt.empty()) << "no heart lost to the skeleton";
    ASSERT_FALSE(back.empty()) << "not back at the checkpoint after the skeleton";
    EXPECT_TRUE(fullHearts(back)) << back;
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", back, kCheckpointA, kCheckpointB), 15.0) << back;
    EXPECT_TRUE(isBlue(pixel("checkpoint", back, {16, 304}))) << back;
}

}  // namespace
}  // namespace glimward::e2e
