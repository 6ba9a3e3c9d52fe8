#pragma once
// Fills the NPC factory's rows with the enemy kinds built so far.

namespace glimward {

class NPCManager;

void registerNPCKinds(NPCManager* manager);

}  // namespace glimward
