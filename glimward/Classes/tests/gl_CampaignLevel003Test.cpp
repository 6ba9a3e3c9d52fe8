#include "CampaignWalk.h"

#include "textures/CCTextureCache.h"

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

// Level 3 played for one behaviour: not a walk the campaign players replay (re-recording runs
// CampaignWalkTest.* and keeps what those walks press).
class Level003PlayTest : public CampaignWalkTest {};

// Right held from before the opening camera sweep to well after it: the sweep stops the hero, and
// once it has flown back he walks on without the key being pressed again.
TEST_F(Level003PlayTest, TheOpeningSweepHandsAHeldKeyBack) {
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

// Where every node under the play layer stands, in tree order.
std::vector<CGPoint> positionsUnder(CCNode* node, std::vector<CGPoint> into = {}) {
    into.push_back(node->position());
    CCArray* children = node->children();
    for (uint32_t i = 0; children && i < children->count(); ++i)
        into = positionsUnder(static_cast<CCNode*>(children->objectAtIndex(i)), std::move(into));
    return into;
}

bool samePositions(const std::vector<CGPoint>& a, const std::vector<CGPoint>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](CGPoint p, CGPoint q) {
               return CGPointEqualToPoint(p, q);
           });
}

// The lesson picture comes with the level, in full colour. Open, it covers a paused level: nothing
// under the play layer moves and the hero takes no hit, however long it is read; closed, play goes on.
TEST_F(Level003PlayTest, TheLessonComesWithTheLevelAndPausesPlayWhileItIsRead) {
    ASSERT_TRUE(start("Level003.plist"));
    CCTexture2D* picture = CCTextureCache::sharedTextureCache()->textureForKey("tutorial_works_stance.png");
    ASSERT_NE(picture, nullptr) << "loaded with the level";
    EXPECT_EQ(picture->pixelFormat(), kPixelFormatRGBA8888);
    play({kWalk.begin(), kWalk.begin() + 5});  // to the lesson
    TutorialPopup* popup = shownLessonPopup(scene_);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->picture()->texture(), picture) << "nothing is decoded when it opens";

    const std::vector<CGPoint> before = positionsUnder(layer_);
    const int health = hero()->health();
    play({{6.0f, ""}});
    EXPECT_TRUE(samePositions(positionsUnder(layer_), before)) << "something moved behind the lesson";
    EXPECT_EQ(hero()->health(), health);

    play({{0.1f, "Escape"}, {1.0f, ""}});
    EXPECT_EQ(shownLessonPopup(scene_), nullptr);
    EXPECT_FALSE(samePositions(positionsUnder(layer_), before)) << "play goes on";
}

}  // namespace
}  // namespace glimward::test
