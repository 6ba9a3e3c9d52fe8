#include "CampaignWalk.h"

#include <algorithm>

#include "NPCJumper.h"

namespace glimward::test {
namespace {

// From the spawn to the exit door. Right runs, Space jumps, X attacks (a fresh slot shoots).
const std::vector<WalkRow> kWalk = {
    {2.2f, ""},                  // the level fades in
    {3.0f, "Right", 300},        // to the tutorial picture
    {0.3f, ""},
    {0.3f, "Escape"},            // closes it
    {5.0f, "Right", 785},
    {0.4f, "Right+Space"},       // over the spikes
    {3.0f, "Right", 965},
    {0.4f, "Right+Space"},       // over the first pit
    {3.0f, "Right", 1215},
    {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""},  // the pot breaks
    {3.0f, "Right", 1340},       // the slime comes
    {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""},
    {5.0f, "Right", 2040},       // over the shaky bridge to the skeleton
    {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""}, {0.1f, "X"}, {0.3f, ""},
    {3.0f, "Right", 2220},
    {0.4f, "Right+Space"},       // onto the bouncy pad
    {3.0f, "Right", 2440},       // onto the lift
    {3.0f, ""},                  // up
    {8.0f, "Right", 3615},       // along the plateau, across on the plank, to the ditch
    {0.4f, "Right+Space"},       // over the piranha's ditch
    {10.0f, "Right", 4260},      // into the door
    {1.0f, ""},
};

TEST_F(CampaignWalkTest, Level001IsFinishedWithTheKeyboard) { walk("Level001.plist", kWalk); }

// Level 1 played for one behaviour: not a walk the campaign players replay.
class Level001PlayTest : public CampaignWalkTest {};

// The piranha leaps out of its ditch (the 100 points between the grass at 3650 and 3750) and falls
// back into it: whatever of it shows above the grass stays over the ditch, jump after jump.
TEST_F(Level001PlayTest, ThePiranhaLeapsOnlyOverItsDitch) {
    ASSERT_TRUE(start("Level001.plist"));
    play({{2.5f, ""}});
    CCArray* fish = layer_->getGroup("piranha");
    ASSERT_TRUE(fish && fish->count() == 1);
    auto* piranha = dynamic_cast<NPCJumper*>(fish->objectAtIndex(0));
    ASSERT_NE(piranha, nullptr);
    hero()->setPosition(CGPointMake(3480, 110));  // the checkpoint before the ditch, out of its reach
    layer_->quickCameraUpdate();

    const float grassTop = 64, ditchLeft = 3650, ditchRight = 3750;
    int framesAbove = 0;
    float leftmost = ditchLeft, rightmost = ditchRight;
    everyFrame_ = [&] {
        const CGRect body = piranha->boundingBox();
        if (!piranha->visible() || body.origin.y + body.size.height <= grassTop) return;
        ++framesAbove;
        leftmost = std::min(leftmost, body.origin.x);
        rightmost = std::max(rightmost, body.origin.x + body.size.width);
    };
    play({{40.0f, ""}});
    everyFrame_ = nullptr;
    EXPECT_GT(framesAbove, 5 * 60) << "it leapt again and again";
    EXPECT_GE(leftmost, ditchLeft);
    EXPECT_LE(rightmost, ditchRight);
}

}  // namespace
}  // namespace glimward::test
