// A player at the start of the campaign's first level reads the sign beside the hero to its end and
// closes it, walks on into the picture tutorial and closes it, then walks back and over the same
// spot again: the picture tutorial is shown once only.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

// The sign's read button above it, the close button of its text, the picture tutorial's close button
// (inside the picture's top left corner), and a point of each close button's red beside its white cross.
constexpr ScreenPoint kSignButton{70, 187}, kSignClose{25, 281}, kPopupClose{50, 261};
constexpr ScreenPoint kSignCloseRed{15, 281}, kPopupCloseRed{40, 261};

TEST_F(ScriptedPlayer, ReadsTheSignAndSeesThePictureTutorialOnce) {
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.tap(1150, kSignButton).tap(1260, kSignClose);
    script.hold(1400, "Right", 100).tap(1580, kPopupClose);
    script.hold(1660, "Left", 100).hold(1780, "Right", 120);
    const PlayerRun run = ScriptedPlayer::run(
        "tutorial", script, 2000,
        {{1200, "sign"}, {1320, "signClosed"}, {1560, "popup"}, {1640, "popupClosed"}, {1950, "again"}});
    ASSERT_EQ(run.exitCode, 0);

    // The sign's text in white, to its last line, with its close button.
    EXPECT_TRUE(anyPixel("tutorial", "sign", {140, 140}, {340, 155}, isWhite));
    EXPECT_TRUE(anyPixel("tutorial", "sign", {140, 85}, {200, 95}, isWhite)) << "the text's last line";
    EXPECT_TRUE(isRed(pixel("tutorial", "sign", kSignCloseRed)));
    EXPECT_FALSE(anyPixel("tutorial", "signClosed", {140, 85}, {340, 150}, isWhite));
    // The picture tutorial on its blue panel, its close button inside the panel (blue left of it and
    // above it), the keys it teaches on white caps; then closed; not shown when the hero passes again.
    EXPECT_TRUE(isRed(pixel("tutorial", "popup", kPopupCloseRed)));
    EXPECT_TRUE(isBlue(pixel("tutorial", "popup", {120, 280})));
    EXPECT_TRUE(isBlue(pixel("tutorial", "popup", {kPopupClose.x - 25, kPopupClose.y})));
    EXPECT_TRUE(isBlue(pixel("tutorial", "popup", {kPopupClose.x, kPopupClose.y + 25})));
    EXPECT_TRUE(anyPixel("tutorial", "popup", {236, 214}, {270, 222}, isWhite)) << "the Left and Right keys";
    EXPECT_TRUE(anyPixel("tutorial", "popup", {303, 168}, {333, 178}, isGreen)) << "the jump button";
    EXPECT_FALSE(isRed(pixel("tutorial", "popupClosed", kPopupCloseRed)));
    EXPECT_FALSE(isRed(pixel("tutorial", "again", kPopupCloseRed)));
    EXPECT_GT(difference("tutorial", "popup", "tutorial", "again", {130, 95}, {350, 240}), 10.0) << "no panel";
    EXPECT_TRUE(isBlue(pixel("tutorial", "again", {16, 304}))) << "the HUD is back";
}

// The same sign from the keyboard: the action key reads it while its button shows (a second press
// opens no second panel), Escape closes it.
TEST_F(ScriptedPlayer, TheActionKeyReadsTheSignAndEscapeClosesIt) {
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne).tap(900, kContinue);
    script.hold(1150, "Return", 4).hold(1180, "Return", 4).back(1260);
    const PlayerRun run = ScriptedPlayer::run("keys", script, 1330, {{1200, "sign"}, {1320, "signClosed"}});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(anyPixel("keys", "sign", {140, 140}, {340, 155}, isWhite));
    EXPECT_TRUE(isRed(pixel("keys", "sign", kSignCloseRed)));
    EXPECT_FALSE(anyPixel("keys", "signClosed", {140, 85}, {340, 150}, isWhite));
    EXPECT_TRUE(isBlue(pixel("keys", "signClosed", {16, 304}))) << "the HUD is back";
}

}  // namespace
}  // namespace glimward::e2e
