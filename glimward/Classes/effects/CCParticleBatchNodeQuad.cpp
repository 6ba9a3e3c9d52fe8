#include "CCParticleBatchNodeQuad.h"

#include "CCParticleSystem.h"
#include "ccCreate.h"

namespace glimward {

CCParticleBatchNodeQuad* CCParticleBatchNodeQuad::node() {
    CCParticleBatchNodeQuad* batch = new CCParticleBatchNodeQuad();
    return ccAutoreleased(batch, batch->init());
}

void CCParticleBatchNodeQuad::addSystem(CCParticleSystem* system) {
    if (system) addChild(system);
}

}  // namespace glimward
