#include "CampaignWalk.h"

namespace glimward::test {
namespace {

// From the spawn to the exit door. Right runs, Space jumps, X strikes.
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

TEST_F(CampaignWalkTest, Level001IsFinishedWithTheKeyboard) {
    platform::LogCapture log;
    const bool started = start("Level001.plist");
    for (const std::string& line : log.lines)
        if (!started || std::getenv("CAMPAIGN_TRACE")) std::printf("log: %s\n", line.c_str());
    ASSERT_TRUE(started);
    play(kWalk);
    EXPECT_TRUE(waitForEnd(8)) << "the hero stopped at " << hero()->position().x << ", " << hero()->position().y;
    EXPECT_GT(hero()->health(), 0);
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("Unknown"), std::string::npos) << line;
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("not built yet"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace glimward::test
