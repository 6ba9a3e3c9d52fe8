// A player holds Right from the level's opening (the walk-in, when the controls are not yet his)
// through a pause and on after it, never letting go: whenever control comes back the hero walks, as
// if the key had been pressed then. Level 1 is the short fixture level.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// The ground right of the d-pad (y from the bottom): it scrolls while the hero walks, the sky barely.
constexpr ScreenPoint kPlayA{150, 20}, kPlayB{480, 64};
// The pause menu's resume button.
constexpr ScreenPoint kResume{126, 23};

TEST_F(ScriptedPlayer, AKeyHeldThroughTheOpeningAndAPauseWalksTheHeroWhenControlComesBack) {
    useBundleWith({{"Level001.plist", fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist"}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    // Short holds: the level's exit is 790 points on.
    script.press(940, "Right")  // during the opening: the HUD takes no touch yet
        .back(1230)             // pause
        .tap(1290, kResume)     // and resume, Right held all along
        .release(1380, "Right");
    const PlayerRun run = ScriptedPlayer::run(
        "held", script, 1470,
        {{1170, "opened"}, {1200, "opened2"}, {1330, "resumed"}, {1360, "resumed2"}, {1420, "let"}, {1450, "let2"}});
    ASSERT_EQ(run.exitCode, 0);

    // After the opening the held key walks the hero: the picture moves between two frames.
    EXPECT_GT(difference("held", "opened", "held", "opened2", kPlayA, kPlayB), 2.0);
    // After the pause too; once let go he stands.
    EXPECT_GT(difference("held", "resumed", "held", "resumed2", kPlayA, kPlayB), 2.0);
    EXPECT_LT(difference("held", "let", "held", "let2", kPlayA, kPlayB), 2.0);
}

}  // namespace
}  // namespace glimward::e2e
