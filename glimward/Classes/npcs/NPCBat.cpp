/*
 * Sets up the bat as npcType 1 and reads its wander box and chase distance from its level entry.
 */
#include "NPCBat.h"

#include "LevelValues.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kBaseRange = 200;
constexpr float kBox = 300;
constexpr float kDefaultChaseDistance = 250;
}  // namespace

NPC* NPCBat::NPCWithType(const std::string& kind) {
    NPCBat* npc = new NPCBat();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCBat::setupNPC(const platform::PlistValue& d) {
    setNpcType(1);
    NPCFlying::setupNPC(d);
}

void NPCBat::setupSpecial(const platform::PlistValue& e) {
    NPC::setupSpecial(e);
    const float height = levelReal(e, "patrolDistanceY");
    // A patrol distance of 0 or the base 200 becomes 300. For example, 200 with no
    // "patrolDistanceY" gives a 300 by 300 box, and a missing "maxChaseDistance" gives 250.
    if (maxPatrolDistance() == 0 || maxPatrolDistance() == kBaseRange) setMaxPatrolDistance(kBox);
    setupStartPos(position(), maxPatrolDistance(), height == 0 ? kBox : height);
    const float chase = levelReal(e, "maxChaseDistance");
    setMaxChaseDistance(chase == 0 ? kDefaultChaseDistance : chase);
}

}  // namespace glimward
