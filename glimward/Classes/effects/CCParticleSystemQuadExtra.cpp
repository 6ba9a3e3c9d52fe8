#include "CCParticleSystemQuadExtra.h"

#include "ccCreate.h"

namespace glimward {

CCParticleSystemQuadExtra* CCParticleSystemQuadExtra::particleWithFile(const std::string& path) {
    CCParticleSystemQuadExtra* system = new CCParticleSystemQuadExtra();
    return ccAutoreleased(system, system->initWithFile(path));
}

}  // namespace glimward
