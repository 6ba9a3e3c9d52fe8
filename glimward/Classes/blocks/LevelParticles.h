#pragma once
// The particle systems level objects keep: made from a file, stopped, filed with one of the play
// layer's particle layers ("P1", "P2"...) and retained by the object that asked.
#include <string>

#include "particles/CCParticleSystem.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class PlayWorld;

// Retained (the caller releases it), stopped and, with a layer, in that particle layer; null (one
// log line from the loader) when the file is unusable or "0".
CCParticleSystemQuadExtra* retainedLevelParticles(PlayWorld* layer, const std::string& file,
                                                  tCCPositionType positionType, const std::string& particleLayer);

// Releases a system made above and clears the slot.
void releaseLevelParticles(CCParticleSystemQuadExtra*& system);

}  // namespace glimward
