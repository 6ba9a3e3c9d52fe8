#pragma once
// An enemy that only chases: it harms the player by contact. Running into a wall ends its chase.
#include "NPC.h"

namespace glimward {

class NPCHopper : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);

    void reactToPlayer() override;
    // Back to patrol from the chase; unlike the base it leaves the actor's lock alone.
    void abortChase() override;
    void hitLeft() override;
    void hitRight() override;
};

}  // namespace glimward
