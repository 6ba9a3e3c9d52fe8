// A player walks from the level's start back past a checkpoint into a pit and falls out of the level,
// comes back at the checkpoint, then walks the other way to a skeleton and is beaten by it against a
// wall, and comes back at the checkpoint again with every heart: never at the start. Right is held
// through that death and the respawn, and walks the hero on once he is back. The level is a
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
constexpr int kFightFrom = 1900, kFightTo = 4200, kFightStep = 25, kLetGo = 4300;
// Sky above the hero: blue, and dark while the screen fades for the respawn.
constexpr ScreenPoint kSky{240, 250};

TEST_F(ScriptedPlayer, DiesToASkeletonAndInAPitAndComesBackAtTheCheckpoint) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelPitAndSkeleton.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    // Back past the checkpoint into the pit.
    script.hold(1160, "Left", 240);
    // Into the skeleton and held there until beaten, and on after the respawn.
    script.hold(1600, "Right", kLetGo - 1600);
    std::vector<Shot> shots{{1150, "start"}, {1560, "backFromPit"}};
    for (int f = kFightFrom; f <= kFightTo; f += kFightStep) shots.push_back({f, "fight" + std::to_string(f)});
    const PlayerRun run = ScriptedPlayer::run("checkpoint", script, kFightTo + 20, shots);
    ASSERT_EQ(run.exitCode, 0);
    auto fullHearts = [this](const std::string& shot) { return anyPixel("checkpoint", shot, kThirdHeartA, kThirdHeartB, isRed); };

    // The pit brings the hero back at the checkpoint, not at the level's start, with every heart.
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", "backFromPit", kCheckpointA, kCheckpointB), 15.0);
    EXPECT_TRUE(fullHearts("start"));
    EXPECT_TRUE(fullHearts("backFromPit"));
    // The skeleton takes hearts; the screen fades; the hero is back near the checkpoint with every heart
    // again and, Right still held, walks on at once.
    auto shot = [](int f) { return "fight" + std::to_string(f); };
    int hurt = 0, dark = 0, back = 0;
    for (int f = kFightFrom; f <= kFightTo && !back; f += kFightStep) {
        if (!hurt && !fullHearts(shot(f))) hurt = f;
        const bool sky = isBlue(pixel("checkpoint", shot(f), kSky));
        if (hurt && !dark && !sky) dark = f;
        if (dark && sky) back = f;
    }
    ASSERT_TRUE(hurt) << "no heart lost to the skeleton";
    ASSERT_TRUE(back) << "not back after the skeleton";
    ASSERT_LE(back + 2 * kFightStep, kFightTo) << "back too late to see the walk";
    const std::string later = shot(back + 2 * kFightStep);
    EXPECT_TRUE(fullHearts(shot(back))) << back;
    EXPECT_GT(difference("checkpoint", "start", "checkpoint", shot(back), kCheckpointA, kCheckpointB), 15.0) << back;
    EXPECT_LT(difference("checkpoint", "backFromPit", "checkpoint", shot(back), kPlayA, kPlayB), 12.0) << back;
    EXPECT_GT(difference("checkpoint", shot(back), "checkpoint", later, kPlayA, kPlayB), 3.0) << "stands at " << back;
    EXPECT_TRUE(isBlue(pixel("checkpoint", shot(back), {16, 304}))) << back;
}

}  // namespace
}  // namespace glimward::e2e
