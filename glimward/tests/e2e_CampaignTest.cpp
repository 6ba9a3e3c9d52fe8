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

// Past the knight, the bunny boss beaten. The walk that beats the boss was played with 99 health
// (its plan takes 23 hits and a keyboard player has no way to drink a potion), so the save is
// given the same.
TEST_F(CampaignPlayer, Level005TheKnightAndTheBossAreBeatenFromTheSaveThatReachesIt) {
    maxSeconds_ = 600;  // three minutes of play: the boss fight is long
    playLevel(5, [](platform::PlistValue& fixture) { fixture.set("health", platform::PlistValue::integer(99)); });
}

}  // namespace
}  // namespace glimward::e2e
