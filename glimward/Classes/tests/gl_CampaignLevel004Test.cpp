#include "CampaignWalk.h"

namespace glimward::test {
namespace {

// From the spawn past the trader, through the dark hollow, over the ridge and the champion's ring
// to the exit. Right runs, Space jumps.
const std::vector<WalkRow> kWalk = {
    {4.0f, ""},                   // the hero walks in
    {30.0f, "Right", 1972},       // past the trader and through the dark hollow under the bats
    {3.0f, "Right"},              // the tutorial picture, read with Right held: a whole campaign's
                                  // hero, later after his stop at the trader, still walks into it
    {0.3f, "Escape"},             // closes it
    {30.0f, "Right", 2145},
    {0.6f, "Right+Space"},        // over the gap on the ridge
    {30.0f, "Right", 2850},       // through the gust, the low pass and past the bomber
    {0.5f, "Right+Space"},        // up onto the bridge over the champion's ring
    {60.0f, "Right"},             // to the exit
};

TEST_F(CampaignWalkTest, Level004IsFinishedWithTheKeyboard) {
    platform::LogCapture log;
    ASSERT_TRUE(start("Level004.plist")) << log.all();
    EXPECT_TRUE(layer_->spotlightEnabled());
    play(kWalk);
    EXPECT_TRUE(waitForEnd(8)) << "the hero stopped at " << hero()->position().x << ", " << hero()->position().y;
    EXPECT_GT(hero()->health(), 0);
    for (const std::string& line : log.lines)
        for (const char* bad : {"Unknown", "missing", "not built yet", "no frame"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

}  // namespace
}  // namespace glimward::test
