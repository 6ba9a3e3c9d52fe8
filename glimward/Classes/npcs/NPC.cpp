#include "NPC.h"

#include "ccCreate.h"

namespace glimward {

NPC* NPC::node() {
    NPC* npc = new NPC();
    return ccAutoreleased(npc, npc->init());
}

bool NPC::init() {
    if (!Actor::init()) return false;
    setMyType(kEntityEnemy);
    return true;
}

}  // namespace glimward
