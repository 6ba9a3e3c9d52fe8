// Every campaign level played by the real binary from the save that reaches it (the one the
// previous level's run left; a new slot's for level 1), with the keys its in-process walk
// recorded, to the end panel and back on the map with the next level open.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

TEST_F(CampaignPlayer, Level001IsFinishedFromTheSaveThatReachesIt) { playLevel(1); }
TEST_F(CampaignPlayer, Level002IsFinishedFromTheSaveThatReachesIt) { playLevel(2); }
TEST_F(CampaignPlayer, Level003IsFinishedFromTheSaveThatReachesIt) { playLevel(3); }
TEST_F(CampaignPlayer, Level004IsFinishedFromTheSaveThatReachesIt) { playLevel(4); }

// Past the knight, the bunny boss beaten, with the save's own health (a new slot's twelve): the walk
// is beaten once by the boss and wins from the checkpoint before it.
TEST_F(CampaignPlayer, Level005TheKnightAndTheBossAreBeatenFromTheSaveThatReachesIt) { playLevel(5); }

}  // namespace
}  // namespace glimward::e2e
