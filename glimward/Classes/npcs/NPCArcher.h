#pragma once
// A caster whose arrows are aimed: each arrow it launches flies a ballistic arc that lands where
// the player stood at the moment of the shot. Other projectiles launch unchanged.
#include "NPCCaster.h"

namespace glimward {

class NPCArcher : public NPCCaster {
public:
    static NPC* NPCWithType(const std::string& kind);
    void executeAttack() override;
};

}  // namespace glimward
