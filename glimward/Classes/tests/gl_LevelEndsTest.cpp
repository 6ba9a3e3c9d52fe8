// Every campaign level's two ends hold the hero: held Left from the start and held Right with jumps
// past the exit, he stays inside the level and on screen, alive where he was.
#include "CampaignWalk.h"

namespace glimward::test {
namespace {

struct LevelEnds {
    const char* level;
    float entrySeconds;  // until the hero is the player's
    CGPoint pastExit;    // on the ground between the exit and the level's right end
};

const LevelEnds kLevels[] = {
    {"Level001.plist", 2.5f, {4320, 110}},
    {"Level002.plist", 2.5f, {3420, 110}},
    {"Level003.plist", 3.5f, {3930, 70}},
    {"Level004.plist", 3.5f, {3730, 70}},
    {"Level005.plist", 3.5f, {3450, 100}},
};

class LevelEndsTest : public CampaignWalkTest, public ::testing::WithParamInterface<LevelEnds> {
protected:
    // Holds `keys` for `seconds`, looking at the hero every frame: inside [0, width] and inside the
    // camera's view (to a point), never dead.
    void holdAndWatch(const char* keys, float seconds, const char* end) {
        const float width = layer_->largestXPos();
        int frame = 0, faults = 0;
        everyFrame_ = [&] {
            ++frame;
            const CGRect body = hero()->rect();
            const float left = body.origin.x, right = left + body.size.width, cameraX = layer_->cameraPos().x;
            const bool inside = left >= 0 && right <= width && left >= cameraX - 1 && right <= cameraX + 481;
            if ((!inside || hero()->dead()) && faults++ == 0)
                ADD_FAILURE() << end << " end, frame " << frame << ": the hero spans " << left << " to " << right
                              << " with the view at " << cameraX << (hero()->dead() ? ", dead" : "");
        };
        play({{seconds, keys}});
        everyFrame_ = nullptr;
    }
};

TEST_P(LevelEndsTest, HoldTheHero) {
    const LevelEnds& ends = GetParam();
    ASSERT_TRUE(start(ends.level));
    play({{ends.entrySeconds, ""}});
    const float startX = hero()->position().x;
    holdAndWatch("Left", 3.0f, "left");
    EXPECT_LT(hero()->position().x, startX - 20) << "he walked left";
    play({{0.2f, ""}});

    hero()->setPosition(ends.pastExit);
    layer_->quickCameraUpdate();
    holdAndWatch("Right+Space", 3.0f, "right");
    EXPECT_GT(hero()->position().x, ends.pastExit.x + 10) << "he walked right";
    EXPECT_FALSE(finished()) << "no exit walk from behind the exit";
}

INSTANTIATE_TEST_SUITE_P(CampaignLevels, LevelEndsTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelEnds>& info) {
                             return std::string(info.param.level).substr(0, 8);
                         });

}  // namespace
}  // namespace glimward::test
