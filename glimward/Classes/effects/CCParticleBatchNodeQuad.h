#pragma once
// One layer of a level's particle systems. Systems are grouped by texture and additive flag into
// ParticleManagers, each drawn with one call; the batch applies no transform of its own, so
// vertices are read in its parent's space.
#include <map>
#include <string>

#include "nodes/CCNode.h"

namespace glimward {

class ParticleManager;

class CCParticleBatchNodeQuad : public CCNode {
public:
    // Autoreleased.
    static CCParticleBatchNodeQuad* node();
    bool init() override;
    ~CCParticleBatchNodeQuad() override;

    // Takes a CCParticleSystemQuadExtra; a system of capacity 0 (or of another kind) is dropped.
    using CCNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    // Gathers every group's quads; the systems simulate in their own updates.
    void update(float dt) override;
    // Scales every member system; the batch keeps its own scale.
    void setScale(float scale) override;
    void visit() override;

    // Quads gathered by all groups at the last update.
    int particleCount() const { return particleCount_; }
    // The group of a key ("%d%d": texture name, additive flag), or null.
    ParticleManager* managerForKey(const std::string& key) const;

private:
    std::map<std::string, ParticleManager*> dict_;  // the managers are held as children
    int particleCount_ = 0;
};

}  // namespace glimward
