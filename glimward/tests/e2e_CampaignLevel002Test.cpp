// Level 2 of the campaign played with the keyboard from the save that reaches it, to the end panel
// and back on the map with level 3 open.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

TEST_F(CampaignPlayer, Level002IsFinishedFromTheSaveThatReachesIt) { playLevel(2); }

}  // namespace
}  // namespace glimward::e2e
