#pragma once
// A hidden statue (block type 30): the player's touch lights it for good, counts it in the save
// slot (once) and raises a "Statue" label. A statue the slot found in an earlier play starts lit,
// with its light beam at full width, and cannot be found again.
#include <string>

#include "Block.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class CCSprite;
class CCSpriteFrame;

class BlockStatue : public Block {
public:
    // Autoreleased; null (one log line) without the statue frames. z is the level z of its sheet.
    static BlockStatue* createStatueWithID(const std::string& uniqueID, int z);
    bool initStatueWithID(const std::string& uniqueID, int z);
    ~BlockStatue() override;

    void activateStatue();
    void showStatueText();

    void setPosition(CGPoint position) override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    // A found statue stays found: the reset only switches it off.
    void resetObject() override;
    // The beam's box: what the statue shows reaches far above it.
    CGRect viewBoundingBox() override;

    bool hasBeenActivated() const { return hasBeenActivated_; }
    const std::string& uniqueID() const { return uniqueID_; }
    CCSprite* godraySprite() const { return godraySprite_; }
    // This statue's own full beam width as an x scale.
    float beamFullScaleX() const { return beamFullScaleX_; }
    CCParticleSystemQuadExtra* shineParticle() const { return shineParticle_; }
    CCParticleSystemQuadExtra* sparkleParticle() const { return sparkleParticle_; }

private:
    void showFoundVisuals(bool shown);

    std::string uniqueID_;
    CCSpriteFrame* onFrame_ = nullptr;                       // retained
    CCSprite* godraySprite_ = nullptr;                       // retained; in the action layer
    float beamFullScaleX_ = 0;
    CCParticleSystemQuadExtra* shineParticle_ = nullptr;    // retained
    CCParticleSystemQuadExtra* sparkleParticle_ = nullptr;  // retained
    bool hasBeenActivated_ = false;
    int z_ = 0;
};

}  // namespace glimward
