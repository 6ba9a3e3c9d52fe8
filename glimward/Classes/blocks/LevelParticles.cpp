/*
 * Makes a level object's particle system, retains it, stops it and files it with a named particle
 * layer. The release helper stops the system, drops it and nulls the caller's pointer.
 */
#include "LevelParticles.h"

#include "CCParticleSystemQuadExtra.h"
#include "PlayWorld.h"

namespace glimward {

CCParticleSystemQuadExtra* retainedLevelParticles(PlayWorld* layer, const std::string& file,
                                                  tCCPositionType positionType, const std::string& particleLayer) {
    // An empty name or "0" means no system.
    if (file.empty() || file == "0") return nullptr;
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return nullptr;
    system->retain();
    system->setPositionType(positionType);
    system->stopSystem();
    if (layer) layer->addParticleSystem(system, particleLayer);
    return system;
}

void releaseLevelParticles(CCParticleSystemQuadExtra*& system) {
    if (!system) return;
    system->stopSystem();
    system->release();
    system = nullptr;
}

}  // namespace glimward
