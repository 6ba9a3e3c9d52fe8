// A player holds Right from the level's opening (the walk-in, when the controls are not yet his)
// through a pause and on after it, never letting go: whenever control comes back the hero walks and
// the d-pad shows pressed, as if the key had been pressed then. Level 1 is the short fixture level.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

constexpr ScreenPoint kPlayA{0, 110}, kPlayB{480, 250};
// Inside the d-pad's right half, clear of its arrow; its pressed frame is the darker blue.
constexpr ScreenPoint kDpad{130, 30};

int brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

TEST_F(ScriptedPlayer, AKeyHeldThroughTheOpeningAndAPauseWalksTheHeroWhenControlComesBack) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.press(940, "Right")  // during the opening: the HUD takes no touch yet
        .back(1250)             // pause
        .back(1320)             // and resume, Right held all along
        .release(1480, "Right");
    const PlayerRun run = ScriptedPlayer::run(
        "held", script, 1560,
        {{1180, "opened"}, {1220, "opened2"}, {1300, "paused"}, {1390, "resumed"}, {1430, "resumed2"}, {1540, "let"}});
    ASSERT_EQ(run.exitCode, 0);

    // After the opening the held key walks the hero: the picture moves between two frames.
    EXPECT_GT(difference("held", "opened", "held", "opened2", kPlayA, kPlayB), 2.0);
    EXPECT_LT(brightness(pixel("held", "opened2", kDpad)) + 20, brightness(pixel("held", "let", kDpad)))
        << "the d-pad does not show pressed while the key is held";
    // After the pause too.
    EXPECT_GT(difference("held", "resumed", "held", "resumed2", kPlayA, kPlayB), 2.0);
    EXPECT_LT(brightness(pixel("held", "resumed2", kDpad)) + 20, brightness(pixel("held", "let", kDpad)));
}

}  // namespace
}  // namespace glimward::e2e
