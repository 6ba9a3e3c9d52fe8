// Level 3 played by the real binary from the save the level-2 run left, with the keys its
// in-process walk recorded, to the end panel and back on the map with level 4 open.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

using CampaignLevel003 = CampaignPlayer;

TEST_F(CampaignLevel003, IsFinishedFromTheSaveThatReachesIt) { playLevel(3); }

}  // namespace
}  // namespace glimward::e2e
