#pragma once
// A particle system that can live in a level's particle batch. A stand-in until particle batches
// are built: it is a plain quad system that draws itself.
#include <string>

#include "CCParticleSystemQuad.h"

namespace glimward {

class CCParticleSystemQuadExtra : public CCParticleSystemQuad {
public:
    // Autoreleased; null (one log line) when the file is missing or unusable.
    static CCParticleSystemQuadExtra* particleWithFile(const std::string& path);
};

}  // namespace glimward
