/*
 * Builds particle effects that ride a body part. makeAttachedEffect hands back a retained, stopped
 * system, and releaseEffect gives one up.
 */
#include "NPCEffects.h"

#include "CCParticleSystemQuadExtra.h"
#include "CCSpritePlus.h"
#include "PlayWorld.h"
#include "platform/Log.h"

namespace glimward {

CCParticleSystemQuadExtra* makeAttachedEffect(const std::string& file, int positionType, const std::string& batch,
                                              CGPoint offset, CCSpritePlus* part, PlayWorld* play) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) {
        platform::logLine("NPC: cannot read particle file " + file + "; the effect is left out");
        return nullptr;
    }
    // The retain balances releaseEffect, so the system outlives the autoreleased factory result.
    system->retain();
    system->setPositionType(positionType);
    if (play) play->addParticleSystem(system, batch);
    // Stopped so it emits only when its owner resets it.
    system->stopSystem();
    system->setOffsetPos(offset);
    if (part) part->attachNode(system);
    return system;
}

void releaseEffect(CCParticleSystemQuadExtra*& slot) {
    if (slot) slot->release();
    // The slot is cleared, so a second release on the same slot does nothing.
    slot = nullptr;
}

}  // namespace glimward
