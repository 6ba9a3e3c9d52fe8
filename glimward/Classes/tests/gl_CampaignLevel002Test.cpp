#include "CampaignWalk.h"

namespace glimward::test {
namespace {

// From the spawn to the exit door. Right runs, Space jumps, X attacks (a fresh slot shoots).
const std::vector<WalkRow> kWalk = {
    {2.2f, ""},                  // the level fades in
    {3.0f, "Right", 320},        // to the tutorial picture
    {0.3f, ""},
    {0.3f, "Escape"},            // closes it
    {8.0f, "Right", 960},        // past the caster on the wall
    {0.1f, "X"}, {1.2f, ""},     // a shot at the switch opens the gate
    {8.0f, "Right", 1720},       // push the crate onto the button
    {0.5f, ""},
    {0.4f, "Right+Space"},       // over the crate; the second gate is open
    {5.0f, "Right", 2065},       // past the checkpoint
    {7.5f, "Right"},             // into the lava until the hearts run out
    {3.0f, ""},                  // back at the checkpoint
    {5.0f, "Right", 2065},
    {0.4f, "Right+Space"},       // over the lava
    {12.0f, "Right", 2800},      // past the mole, the bouncers and the charger
    {0.1f, "X"}, {1.0f, ""},     // a shot at the timed switch
    {8.0f, "Right", 3360},       // through the timed gate into the door
    {1.0f, ""},
};

TEST_F(CampaignWalkTest, Level002IsFinishedWithTheKeyboard) { walk("Level002.plist", kWalk); }

}  // namespace
}  // namespace glimward::test
