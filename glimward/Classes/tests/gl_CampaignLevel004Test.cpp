#include "CampaignWalkthrough.h"

namespace glimward::test {
namespace {

using CampaignLevel004Test = CampaignWalkthrough;

// The stormy heights: the level loads with every kind and name known, and the keyboard alone takes
// the hero past the trader, through the dark hollow, over the ridge and the champion's ring to the exit.
TEST_F(CampaignLevel004Test, LoadsCleanlyAndTheKeyboardCarriesTheHeroToTheExit) {
    platform::LogCapture log;
    ASSERT_TRUE(start("Level004.plist", 4)) << log.all();
    EXPECT_TRUE(layer()->spotlightEnabled());
    const std::vector<RouteStep> route = {
        {4, ""},            // the hero walks in
        {30, "R", 2145},    // past the trader and through the dark hollow
        {0.6, "RJ"},        // over the gap on the ridge
        {30, "R", 2850},    // under the gust, through the low pass, past the bomber
        {0.5, "RJ"},        // up onto the bridge over the champion's ring
        {60, "R"},          // to the exit
    };
    play(route);
    EXPECT_TRUE(finished());
    EXPECT_EQ(faults(log), std::vector<std::string>()) << log.all();
}

}  // namespace
}  // namespace glimward::test
