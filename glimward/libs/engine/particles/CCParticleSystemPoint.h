#pragma once
// Particles drawn as point sprites, one point a particle with its own size: no spin, and sizes
// from 0 to 64 pixels only.
#include <string>

#include "particles/CCParticleSystem.h"

namespace glimward {

class CCParticleSystemPoint : public CCParticleSystem {
public:
    // Autoreleased; null (one log line) when the file is missing or not a usable description.
    static CCParticleSystemPoint* particleWithFile(const std::string& path);

    ~CCParticleSystemPoint() override;
    bool initWithTotalParticles(unsigned numberOfParticles) override;

    void updateQuadWithParticle(sCCParticle* particle, CGPoint newPosition) override;
    void postStep() override;
    void draw() override;

    // Any spin but 0 is a programming error.
    void setStartSpin(float spin) override;
    void setStartSpinVar(float spinVar) override;
    void setEndSpin(float spin) override;
    void setEndSpinVar(float spinVar) override;
    // 0..64; the end size may also be kCCParticleStartSizeEqualToEndSize.
    void setStartSize(float size) override;
    void setEndSize(float size) override;

    const ccPointSprite* vertices() const { return vertices_.get(); }

private:
    std::unique_ptr<ccPointSprite[], FreeDeleter> vertices_;
    unsigned verticesID_ = 0;
};

}  // namespace glimward
