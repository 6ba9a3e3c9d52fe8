#include "CampaignWalkthrough.h"

namespace glimward::test {
namespace {

using CampaignLevel003Test = CampaignWalkthrough;

// The laser works: the level loads with every kind and name known, and the keyboard alone takes
// the hero from the spawn past the smith, the pit, the traps and over the enemy pit to the exit.
TEST_F(CampaignLevel003Test, LoadsCleanlyAndTheKeyboardCarriesTheHeroToTheExit) {
    platform::LogCapture log;
    ASSERT_TRUE(start("Level003.plist", 3)) << log.all();
    EXPECT_GT(GameManager::sharedState()->firefliesOnLevel(), 0);
    const std::vector<RouteStep> route = {
        {4, ""},            // the hero walks in
        {1.5, "R"},         // into the camera's flight over the works
        {5, ""},
        {20, "R", 1085},    // past the smith
        {0.5, "RJ"},        // over the pit
        {30, "R", 2040},    // under the traps
        {0.5, "RJ"},        // up onto the bridge
        {60, "R"},          // to the exit
    };
    play(route);
    EXPECT_TRUE(finished());
    EXPECT_EQ(faults(log), std::vector<std::string>()) << log.all();
}

}  // namespace
}  // namespace glimward::test
