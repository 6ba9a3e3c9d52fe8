// Level 4 played by the real binary from the save the level-3 run left, with the keys its
// in-process walk recorded, to the end panel and back on the map with level 5 open.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

using CampaignLevel004 = CampaignPlayer;

TEST_F(CampaignLevel004, IsFinishedFromTheSaveThatReachesIt) { playLevel(4); }

}  // namespace
}  // namespace glimward::e2e
