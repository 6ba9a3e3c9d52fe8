#pragma once
// One draw group of a particle batch: every member system shares its texture and additive flag.
// Each frame it gathers the members' quads into one of two alternating vertex buffers and draws
// them with a single indexed call. Buffers are made at the first update and grow when members
// added later raise the capacity; gathering never passes what was allocated.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class CCTexture2D;

class ParticleManager : public CCNode {
public:
    // Autoreleased.
    static ParticleManager* node();
    ~ParticleManager() override;

    // Takes a CCParticleSystemQuadExtra; its capacity joins the group's.
    using CCNode::addChild;
    void addChild(CCNode* child, int z, int tag) override;
    // Never cleans the system up, whatever is asked: it may be added elsewhere again.
    void removeChild(CCNode* child, bool cleanup) override;
    void update(float dt) override;
    void draw() override;

    CCTexture2D* texture() const { return texture_; }
    void setTexture(CCTexture2D* texture);
    bool blendAdditive() const { return blendAdditive_; }
    void setBlendAdditive(bool additive) { blendAdditive_ = additive; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    int totalParticles() const { return totalParticles_; }
    // Quads gathered this frame.
    int particleIdx() const { return particleIdx_; }
    bool shouldDraw() const { return shouldDraw_; }
    void setShouldDraw(bool shouldDraw) { shouldDraw_ = shouldDraw; }
    // Six indices a particle, as uploaded.
    const uint16_t* indices() const { return indices_.get(); }

private:
    struct FreeDeleter {
        void operator()(void* p) const { std::free(p); }
    };
    // Allocates arrays and buffers for the capacity; false (logged) when memory runs out.
    bool firstRun();
    void initIndices();
    void freeBuffers();

    CCTexture2D* texture_ = nullptr;  // retained
    bool blendAdditive_ = false;
    ccBlendFunc blendFunc_;
    int totalParticles_ = 0;
    int allocated_ = 0;       // quads the arrays and buffers hold
    bool outOfMemory_ = false;  // a failed allocation: nothing is drawn any more
    std::unique_ptr<ccV2F_C4B_T2F_Quad[], FreeDeleter> quads_;
    std::unique_ptr<uint16_t[], FreeDeleter> indices_;
    unsigned quadsID_[2] = {0, 0};
    unsigned indicesID_ = 0;
    int currentQuadsIndex_ = 0;
    int particleIdx_ = 0;
    bool shouldDraw_ = false;
};

}  // namespace glimward
