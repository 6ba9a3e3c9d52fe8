/*
 * Groups the particle systems added to it into one ParticleManager child per texture-and-blend
 * key, kept in dict_ so that later systems with the same key join that manager. Each frame, update
 * asks every manager to update and sums their particleIdx values into particleCount_. visit draws
 * the managers directly instead of traversing them, so no transform of the batch or of the
 * managers is applied. setScale reaches into each manager and scales its systems rather than the
 * batch.
 */
#include "CCParticleBatchNodeQuad.h"

#include <cstdio>

#include "base/CCArray.h"
#include "CCParticleSystemQuadExtra.h"
#include "textures/CCTexture2D.h"
#include "ParticleManager.h"
#include "base/ccCreate.h"

namespace glimward {

CCParticleBatchNodeQuad* CCParticleBatchNodeQuad::node() {
    CCParticleBatchNodeQuad* batch = new CCParticleBatchNodeQuad();
    return ccAutoreleased(batch, batch->init());
}

bool CCParticleBatchNodeQuad::init() {
    if (!CCNode::init()) return false;
    // This makes update run every frame; the destructor unschedules it.
    scheduleUpdate();
    return true;
}

CCParticleBatchNodeQuad::~CCParticleBatchNodeQuad() { unscheduleUpdate(); }

ParticleManager* CCParticleBatchNodeQuad::managerForKey(const std::string& key) const {
    auto found = dict_.find(key);
    return found == dict_.end() ? nullptr : found->second;
}

void CCParticleBatchNodeQuad::addChild(CCNode* child, int z, int tag) {
    auto* system = dynamic_cast<CCParticleSystemQuadExtra*>(child);
    // A child that is not a CCParticleSystemQuadExtra, or that has no capacity, is neither
    // parented nor kept.
    if (!system || system->totalParticles() == 0) return;
    char key[32];
    // For example, texture name 7 with additive blending gives "71", and no texture without
    // additive blending gives "00".
    std::snprintf(key, sizeof key, "%d%d", system->texture() ? static_cast<int>(system->texture()->name()) : 0,
                  system->blendAdditive() ? 1 : 0);
    ParticleManager* manager = managerForKey(key);
    if (!manager) {
        manager = ParticleManager::node();
        manager->setTexture(system->texture());
        manager->setBlendAdditive(system->blendAdditive());
        dict_[key] = manager;
        // The manager takes the z and tag of the first system in its group; later systems' z
        // orders them only within that manager.
        CCNode::addChild(manager, z, tag);
    }
    manager->addChild(system, z, tag);
}

void CCParticleBatchNodeQuad::update(float dt) {
    particleCount_ = 0;
    CCArray* managers = children();
    const uint32_t count = managers ? managers->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Each child is taken to be a ParticleManager, the only kind of node this class's addChild
        // parents.
        auto* manager = static_cast<ParticleManager*>(managers->objectAtIndex(i));
        manager->update(dt);
        particleCount_ += manager->particleIdx();
    }
}

void CCParticleBatchNodeQuad::setScale(float scale) {
    CCArray* managers = children();
    const uint32_t count = managers ? managers->count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        CCArray* systems = static_cast<CCNode*>(managers->objectAtIndex(i))->children();
        for (uint32_t j = 0; systems && j < systems->count(); ++j)
            static_cast<CCNode*>(systems->objectAtIndex(j))->setScale(scale);
    }
}

void CCParticleBatchNodeQuad::visit() {
    if (!visible()) return;
    CCArray* managers = children();
    const uint32_t count = managers ? managers->count() : 0;
    // draw is called, not visit, so neither the managers' nor the batch's transform is applied.
    for (uint32_t i = 0; i < count; ++i) static_cast<CCNode*>(managers->objectAtIndex(i))->draw();
}

}  // namespace glimward
