#pragma once
// The floating crate: it bobs while in view; opened, it glows, shakes, bursts and drops its items.
#include "BlockContainer.h"

namespace glimward {

class CCAction;
class CCParticleSystemQuadExtra;
class CCSprite;

class SuperContainer : public BlockContainer {
public:
    static constexpr float kSize = 60;

    // Autoreleased.
    static SuperContainer* createContainerWithItemDropper(const platform::PlistValue& dropItem);
    ~SuperContainer() override;

    void setupContainer() override;
    void runContainerAnimation() override;
    void activateParticleEffect();
    void activateExplodeEffect();

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void setPosition(CGPoint position) override;
    void setVisible(bool visible) override;

    CCSprite* glowSprite() const { return glowSprite_; }
    CCParticleSystemQuadExtra* effectParticle() const { return effectParticle_; }
    CCParticleSystemQuadExtra* effectParticleExplode() const { return effectParticleExplode_; }
    CCParticleSystemQuadExtra* effectParticleLift() const { return effectParticleLift_; }

private:
    void makeSpawnAction();

    CCSprite* glowSprite_ = nullptr;                          // child
    CCParticleSystemQuadExtra* effectParticle_ = nullptr;         // retained
    CCParticleSystemQuadExtra* effectParticleExplode_ = nullptr;  // retained
    CCParticleSystemQuadExtra* effectParticleLift_ = nullptr;     // retained
    CCAction* spawnAction_ = nullptr;  // retained; held by the play layer as well
};

}  // namespace glimward
