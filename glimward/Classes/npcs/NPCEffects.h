#pragma once
// Particle effects an enemy carries on a part of its body (a gun's muzzle, a hammer's fire).
#include <string>

#include "base/CGGeometry.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class CCSpritePlus;
class PlayWorld;

// Retained, stopped, in the play layer's batch of that name and, with a part, riding it at the
// offset; null (one log line) when the file cannot be read.
CCParticleSystemQuadExtra* makeAttachedEffect(const std::string& file, int positionType, const std::string& batch,
                                              CGPoint offset, CCSpritePlus* part, PlayWorld* play);
// Releases the effect (null is fine) and clears the slot.
void releaseEffect(CCParticleSystemQuadExtra*& slot);

}  // namespace glimward
