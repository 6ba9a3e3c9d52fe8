#include "CampaignWalk.h"

namespace glimward::test {
namespace {

// From the spawn past the smith, the pit, the traps and over the enemy pit to the exit. Right runs,
// Space jumps.
const std::vector<WalkRow> kWalk = {
    {4.0f, ""},                   // the hero walks in
    {1.5f, "Right"},              // into the camera's flight over the works
    {5.0f, ""},
    {20.0f, "Right", 690},        // past the smith to the tutorial picture
    {0.3f, ""},
    {0.3f, "Escape"},             // closes it
    {20.0f, "Right", 1085},
    {0.5f, "Right+Space"},        // over the pit
    {30.0f, "Right", 2040},       // under the wheel, the crusher, the laser, the darts and the archer
    {0.5f, "Right+Space"},        // up onto the bridge
    {60.0f, "Right"},             // over the pit, past the lock, to the exit
};

TEST_F(CampaignWalkTest, Level003IsFinishedWithTheKeyboard) {
    platform::LogCapture log;
    ASSERT_TRUE(start("Level003.plist")) << log.all();
    EXPECT_GT(GameManager::sharedState()->firefliesOnLevel(), 0);
    play(kWalk);
    EXPECT_TRUE(waitForEnd(8)) << "the hero stopped at " << hero()->position().x << ", " << hero()->position().y;
    EXPECT_GT(hero()->health(), 0);
    for (const std::string& line : log.lines) {
        // The extender's base has no lit frame of its own: its circle lights up instead.
        if (line.find("laser_extender_base.png_on.png") != std::string::npos) continue;
        for (const char* bad : {"Unknown", "missing", "not built yet", "no frame"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace glimward::test
