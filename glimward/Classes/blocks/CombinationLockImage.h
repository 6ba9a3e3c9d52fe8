#pragma once
// One key of a combination lock: a circle or sword symbol with its element light and a flash, and
// the element's particles in the play layer. A key knows which hits open it and shows pass, fail,
// final and reset animations.
#include "sprites/CCSprite.h"

namespace glimward {

class CCParticleSystemQuadExtra;

// Key types: circles take projectiles or swings of their element, swords only the swing.
enum CombinationKeyType { kKeyFireCircle = 0, kKeyFrostCircle = 1, kKeyFireSword = 2, kKeyFrostSword = 3 };

class CombinationLockImage : public CCSprite {
public:
    // Autoreleased; null (one log line) when the symbol frames are missing.
    static CombinationLockImage* createCombinationLockImageFromType(int lockType);
    bool initCombinationLockImageFromType(int lockType);
    ~CombinationLockImage() override;

    // Whether the hit code opens a key of this type.
    static bool keyAccepts(int lockType, int hitCode);
    // True for a correct hit, which unlocks the key and plays the pass; otherwise the fail.
    bool testKey(int hitCode);
    void runPassAnimation();
    void runFailAnimation();
    void runFinalAnimation(bool fade);
    void runFadeOutAnimation();
    // Instant: the light back on and the flash off at once; otherwise they keep what they show.
    void resetLockInstant(bool instant);
    void resetLock() { resetLockInstant(true); }
    void hideParticles();
    void showParticles();
    // Also the particles, which live in the play layer: at the lock's position plus the key's.
    void setPosition(CGPoint position) override;

    int lockType() const { return lockType_; }
    bool unlocked() const { return unlocked_; }
    CCSprite* lightSprite() const { return lightSprite_; }
    CCSprite* flashSprite() const { return flashSprite_; }
    CCParticleSystemQuadExtra* shineEffect() const { return shineEffect_; }

private:
    int lockType_ = kKeyFireCircle;
    CCSprite* lightSprite_ = nullptr;  // child
    CCSprite* flashSprite_ = nullptr;  // child
    CCParticleSystemQuadExtra* shineEffect_ = nullptr;  // retained
    bool unlocked_ = false;
};

}  // namespace glimward
