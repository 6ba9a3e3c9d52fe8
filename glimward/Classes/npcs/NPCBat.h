#pragma once
// The flying enemy the factory makes (AI type "Bat"): npcType 1, so the play layer gives it its
// pause after touching the player. Its wander box and chase distance come from the level entry.
#include "NPCFlying.h"

namespace glimward {

class NPCBat : public NPCFlying {
public:
    static NPC* NPCWithType(const std::string& kind);

    void setupNPC(const platform::PlistValue& definition) override;
    void setupSpecial(const platform::PlistValue& entry) override;
};

}  // namespace glimward
