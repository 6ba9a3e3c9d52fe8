#pragma once
// Ready-made quad particle effects built in code, all with the texture "fire.png" and gravity
// mode: node() (or init) makes each with its own particle count.
#include "particles/CCParticleSystemQuad.h"

namespace glimward {

#define CC_PARTICLE_PRESET(Name)                                     \
    class Name : public CCParticleSystemQuad {                       \
    public:                                                          \
        static Name* node();                                         \
        bool init() override;                                        \
        bool initWithTotalParticles(unsigned numberOfParticles) override; \
    };

CC_PARTICLE_PRESET(CCParticleFireworks)
CC_PARTICLE_PRESET(CCParticleFire)
CC_PARTICLE_PRESET(CCParticleSun)
CC_PARTICLE_PRESET(CCParticleGalaxy)
CC_PARTICLE_PRESET(CCParticleFlower)
CC_PARTICLE_PRESET(CCParticleMeteor)
CC_PARTICLE_PRESET(CCParticleSpiral)
CC_PARTICLE_PRESET(CCParticleExplosion)
CC_PARTICLE_PRESET(CCParticleSmoke)
CC_PARTICLE_PRESET(CCParticleSnow)
CC_PARTICLE_PRESET(CCParticleRain)

#undef CC_PARTICLE_PRESET

}  // namespace glimward
