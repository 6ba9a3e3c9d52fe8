// A player holds Right from the level's opening (the walk-in, when the controls are not yet his)
// through a pause and on after it, never letting go: whenever control comes back the hero walks, as
// if the key had been pressed then. Level 1 is the short fixture level. In the campaign's first
// level Right goes down while the sign's text is open and stays down while the hero walks into the
// picture tutorial, which stops him, and after Escape closes it: he walks on both times.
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

// The sign's read button and the close button of its text; a point of the picture tutorial's close
// button; where the hero walks from the sign before the camera follows him.
constexpr ScreenPoint kSignButton{70, 187}, kSignClose{25, 281}, kPopupCloseRed{40, 261};
constexpr ScreenPoint kNearA{60, 35}, kNearB{330, 110};

TEST_F(ScriptedPlayer, AKeyHeldThroughTheSignsTextAndThePictureTutorialWalksTheHeroAfterEach) {
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.tap(1150, kSignButton)
        .press(1200, "Right")   // the text takes the key
        .tap(1260, kSignClose)  // and hands it back
        .back(1450)             // closes the picture tutorial the hero walked into
        .release(1560, "Right");
    const PlayerRun run = ScriptedPlayer::run("popup", script, 1660,
                                              {{1230, "text"},
                                               {1280, "walks"},
                                               {1320, "walks2"},
                                               {1420, "popup"},
                                               {1440, "popup2"},
                                               {1490, "closed"},
                                               {1510, "closed2"},
                                               {1600, "let"},
                                               {1630, "let2"}});
    ASSERT_EQ(run.exitCode, 0);

    EXPECT_TRUE(anyPixel("popup", "text", {140, 140}, {340, 155}, isWhite)) << "the sign's text is open";
    EXPECT_GT(difference("popup", "walks", "popup", "walks2", kNearA, kNearB), 2.0) << "walks after the text";
    // The tutorial stops the hero under it; Escape closes it and the held key walks him on.
    EXPECT_TRUE(isRed(pixel("popup", "popup", kPopupCloseRed)));
    EXPECT_FALSE(isRed(pixel("popup", "closed", kPopupCloseRed)));
    EXPECT_GT(difference("popup", "closed", "popup", "closed2", kPlayA, kPlayB), 2.0) << "walks after the tutorial";
    EXPECT_LT(difference("popup", "let", "popup", "let2", kPlayA, kPlayB), 2.0);
}

}  // namespace
}  // namespace glimward::e2e
