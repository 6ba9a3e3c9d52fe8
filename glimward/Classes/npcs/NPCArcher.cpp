/*
 * Aims an archer's arrows. After the caster's normal attack launches its projectile, an Arrow is
 * fired at the target player's position at that moment. The active projectile is forgotten both
 * before and after the shot.
 */
#include "NPCArcher.h"

#include "Arrow.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

NPC* NPCArcher::NPCWithType(const std::string& kind) {
    NPCArcher* npc = new NPCArcher();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCArcher::executeAttack() {
    forgetActiveProj();
    NPCCaster::executeAttack();
    if (auto* arrow = dynamic_cast<Arrow*>(activeProj()); arrow && targetPlayer())
        arrow->fireAtPos(targetPlayer()->position());
    forgetActiveProj();
}

}  // namespace glimward
