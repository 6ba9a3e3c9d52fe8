// Level 5 played by the real binary from the save the level-4 run left, with the keys its
// in-process walk recorded: past the knight, the bunny boss beaten, to the end panel and back on
// the map. The walk that beats the boss was played with 99 health, so the save is given the same.
#include "CampaignPlayer.h"

namespace glimward::e2e {
namespace {

using CampaignLevel005 = CampaignPlayer;

TEST_F(CampaignLevel005, TheKnightAndTheBossAreBeatenFromTheSaveThatReachesIt) {
    maxSeconds_ = 300;  // three minutes of play: the boss fight is long
    playLevel(5, [](platform::PlistValue& fixture) { fixture.set("health", platform::PlistValue::integer(99)); });
}

}  // namespace
}  // namespace glimward::e2e
