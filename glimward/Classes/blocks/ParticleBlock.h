#pragma once
// The level object that shows one particle system ("particle" in the level file) and switches it
// with the group calls. It is made stopped and hidden; the system lives in the play layer's
// particle batch of its z key, and stays there when the block goes.
#include <cstdint>
#include <string>

#include "Block.h"

namespace glimward {

class CCParticleSystemQuadExtra;

class ParticleBlock : public Block {
public:
    // Autoreleased; null (one log line) when the file is refused or unusable. Free mode leaves
    // particles where they were emitted; otherwise they move with the block.
    static ParticleBlock* particleBlockWithType(const std::string& file, const std::string& zType, bool freeMode);
    bool initParticleBlock(const std::string& file, const std::string& zType, bool freeMode);
    ~ParticleBlock() override;

    // Call type 0 restarts the emission first.
    void activateObject(int callType) override;
    // Call type 0 only stops the emission: live particles finish and the block stays active.
    void deactivateObject(int callType) override;
    void pauseObject(int callType) override;
    void setVisible(bool visible) override;
    void setPosition(CGPoint position) override;
    void setRotation(float rotation) override;
    void setXVariance(float x);
    void setYVariance(float y);
    // Packed 0xBBGGRR; the top byte and the start colour's alpha are left alone.
    void setStartColor(uint32_t color);

    CCParticleSystemQuadExtra* particleSystem() const { return particleSystem_; }
    const std::string& zType() const { return zType_; }

private:
    CCParticleSystemQuadExtra* particleSystem_ = nullptr;  // retained
    std::string zType_;
};

}  // namespace glimward
