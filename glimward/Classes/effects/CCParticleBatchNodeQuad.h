#pragma once
// One layer of particle systems in the level. A stand-in until particle batches are built: a plain
// node whose systems are its children and draw themselves.
#include "CCNode.h"

namespace glimward {

class CCParticleSystem;

class CCParticleBatchNodeQuad : public CCNode {
public:
    // Autoreleased.
    static CCParticleBatchNodeQuad* node();
    void addSystem(CCParticleSystem* system);
};

}  // namespace glimward
