// A new player goes from the title through the slots and the name screen into level 1, walks right
// and left, pauses and opens the options over the items tab. Every screen on the way is drawn in
// full: the slot, name and loading screens stand on the title's cave, the name screen shows its box
// and caret, the play view's backdrop reaches the top edge, the back button and the held d-pad
// point the right way, the options panel is not covered by the item screen, and the items tab has
// no stray page dot.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

constexpr ScreenPoint kOptions{26, 16};
// The back button's arrow (top left) and the d-pad's arrow (bottom left) with their icon half sizes.
constexpr ScreenPoint kBackArrow{29, 298};
constexpr float kBackHalf = 8;
constexpr ScreenPoint kDpadArrow{92, 54};
constexpr float kDpadHalf = 20;

bool isBrightGold(const std::uint8_t* p) { return p[0] > 220 && p[1] > 170 && p[2] < 110; }
bool isFieldBorder(const std::uint8_t* p) { return p[2] > 200 && p[0] > 130 && p[0] < 200; }
bool isNotBlack(const std::uint8_t* p) { return !isBlack(p); }

class ScreensPlayer : public ScriptedPlayer {
protected:
    // Whether the arrow centred at `c` (icon half size `h`) has its head on the right: the head is
    // taller than the shaft, so only the head's side has white well above the centre line.
    bool pointsRight(const std::string& shot, ScreenPoint c, float h) {
        const bool right = anyPixel("screens", shot, {c.x + 0.3f * h, c.y + 0.35f * h}, {c.x + 0.6f * h, c.y + 0.5f * h},
                                    isWhite);
        const bool left = anyPixel("screens", shot, {c.x - 0.6f * h, c.y + 0.35f * h}, {c.x - 0.3f * h, c.y + 0.5f * h},
                                   isWhite);
        EXPECT_NE(right, left) << shot << ": no single arrow head";
        return right && !left;
    }
};

TEST_F(ScreensPlayer, EveryScreenOnTheWayInIsDrawnInFull) {
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(600).tap(700, kLevelOne).tap(940, kContinue);
    // Short walks: further right the picture tutorial would open.
    script.hold(1150, "Right", 20).hold(1200, "Left", 20).back(1260).tap(1340, kOptions).back(1420).back(1480);
    const PlayerRun run = ScriptedPlayer::run(
        "screens", script, 1540,
        {{440, "slots"}, {530, "name"}, {556, "typed1"}, {571, "typed2"}, {586, "typed3"}, {900, "loading"},
         {1140, "play"}, {1165, "right"}, {1215, "left"}, {1320, "items"}, {1400, "options"}});
    ASSERT_EQ(run.exitCode, 0);

    // The slot, name and loading screens have no bare black.
    EXPECT_FALSE(anyPixel("screens", "slots", {10, 150}, {150, 250}, isBlack)) << "the slots stand on black";
    EXPECT_FALSE(anyPixel("screens", "loading", {10, 10}, {470, 80}, isBlack)) << "the loading screen is bare";
    EXPECT_FALSE(anyPixel("screens", "name", {10, 10}, {470, 80}, isBlack));
    // The name screen: its box, and a caret after what was typed.
    EXPECT_TRUE(anyPixel("screens", "name", {150, 262}, {350, 265}, isFieldBorder)) << "no box to type in";
    bool caret = false;
    for (const char* shot : {"typed1", "typed2", "typed3"})
        caret = caret || anyPixel("screens", shot, {273, 232}, {281, 248}, isWhite);
    EXPECT_TRUE(caret) << "no caret after the name";

    // The backdrop reaches the top of the play view between the hearts and the gold.
    EXPECT_FALSE(anyPixel("screens", "play", {130, 296}, {300, 319}, isBlack)) << "a black band over the level";
    EXPECT_TRUE(anyPixel("screens", "play", {130, 296}, {300, 319}, isNotBlack));

    // Back points back; the d-pad points the way it is held.
    EXPECT_FALSE(pointsRight("slots", kBackArrow, kBackHalf)) << "the back button points forward";
    EXPECT_TRUE(pointsRight("right", kDpadArrow, kDpadHalf)) << "Right held, the d-pad points left";
    EXPECT_FALSE(pointsRight("left", kDpadArrow, kDpadHalf)) << "Left held, the d-pad points right";

    // The items tab has no lone page dot in its description box.
    EXPECT_FALSE(anyPixel("screens", "items", {236, 133}, {244, 139}, isWhite)) << "a stray dot";
    // Options over the items tab: the music caption is not hidden under the item strip.
    EXPECT_TRUE(anyPixel("screens", "options", {150, 176}, {330, 188}, isBrightGold)) << "the music slider is covered";
}

}  // namespace
}  // namespace glimward::e2e
