// Level 1 of the campaign played with the keyboard from a new save slot, to the end panel
// and back on the map with level 2 open.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

TEST_F(CampaignPlayer, Level001IsFinishedFromTheSaveThatReachesIt) { playLevel(1); }

}  // namespace
}  // namespace glimward::e2e
