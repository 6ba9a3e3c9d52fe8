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

// Right held from before the opening camera sweep to well after it: the sweep stops the hero, and
// once it has flown back he walks on without the key being pressed again.
TEST_F(CampaignWalkTest, Level003sOpeningSweepHandsAHeldKeyBack) {
    ASSERT_TRUE(start("Level003.plist"));
    play({{4.0f, ""}});  // the hero walks in
    int sweepFrames = 0, framesSinceSweep = -1;
    float xAtSweepEnd = 0;
    everyFrame_ = [&] {
        if (layer_->cameraMoveActive()) {
            ++sweepFrames;
        } else if (sweepFrames > 0 && framesSinceSweep++ < 0) {
            xAtSweepEnd = hero()->position().x;
        }
    };
    play({{9.0f, "Right", 600}});
    everyFrame_ = nullptr;
    ASSERT_GT(sweepFrames, 60) << "the sweep flew";
    ASSERT_GE(framesSinceSweep, 60) << "and ended a second before the key was let go";
    EXPECT_GT(hero()->position().x, xAtSweepEnd + 100) << "he stood after the sweep";
}

}  // namespace
}  // namespace glimward::test
