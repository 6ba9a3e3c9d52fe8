#pragma once
// A breakable block (block type 27, kind 10): projectiles and melee swings take its health, it
// may ignore one element or every projectile, shows damage stages ("<name>_0.png", "_1.png",
// "_2.png"), flashes and sparks when hit, and when it breaks plays its sound and particles, calls
// its group and drops its items. A level reset restores it and lets its dropper choose anew.
#include <string>

#include "Block.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCParticleSystemQuadExtra;
class CCSprite;
class CCSpriteFrame;
class ItemDropper;

class BlockDestructable : public Block {
public:
    // Autoreleased; null (one log line) when the "texture" frame is unknown.
    static BlockDestructable* createDestructable(const platform::PlistValue& dict);
    bool initDestructable(const platform::PlistValue& dict);
    ~BlockDestructable() override;

    // True when the hit counted; false when the block is immune to it.
    bool takeDamage(int damage, int damageCode, CGPoint hitPoint);

    void setupFramesFromName(const std::string& frameName);
    void setupEffectsFromName(const std::string& frameName);
    // "0" or an empty name keeps what is set; a new name replaces it.
    void setupParticleEffectsHit(const std::string& hitFile, const std::string& destroyFile);
    void updateImage();
    void flashImage();
    void setFlashStrength(float strength);
    void destroyBlock();
    // Retained.
    void setItemDropper(ItemDropper* dropper);

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    // It is hit by anyone; the level's "playerExclusive" limits which projectiles count.
    bool playerExclusive() const override { return false; }
    void setPlayerExclusive(bool exclusive) override { setOnlyReactToPlayer(exclusive); }

    // The flash overlay follows the block's frame, place, scale, flips and rotation.
    void setDisplayFrame(CCSpriteFrame* frame) override;
    void setPosition(CGPoint position) override;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    void setRotation(float rotation) override;

    int immunity() const { return immunity_; }
    void setImmunity(int immunity) { immunity_ = immunity; }
    bool immuneToRanged() const { return immuneToRanged_; }
    int health() const { return health_; }
    int startHealth() const { return startHealth_; }
    bool hasFrames() const { return hasFrames_; }
    const std::string& callGroupID() const { return callGroupID_; }
    const std::string& destroySound() const { return destroySound_; }
    CCSprite* flashSprite() const { return flashSprite_; }
    ItemDropper* itemDropper() const { return itemDropper_; }
    CCParticleSystemQuadExtra* hitParticle() const { return hitParticle_; }
    CCParticleSystemQuadExtra* hitParticle01() const { return hitParticle01_; }
    CCParticleSystemQuadExtra* hitParticle02() const { return hitParticle02_; }
    CCParticleSystemQuadExtra* destroyParticle() const { return destroyParticle_; }
    // Which frame is shown: 1 undamaged, 2 and 3 the damage stages.
    int shownStage() const;

private:
    void showParticles(bool shown);

    CCSpriteFrame* frame1_ = nullptr;  // retained
    CCSpriteFrame* frame2_ = nullptr;  // retained
    CCSpriteFrame* frame3_ = nullptr;  // retained
    bool hasFrames_ = false;
    int immunity_ = 5;
    bool immuneToRanged_ = false;
    int health_ = 0, startHealth_ = 0;
    std::string callGroupID_;
    bool useHit_ = false, useDestroy_ = false;
    CCParticleSystemQuadExtra* hitParticle01_ = nullptr;    // retained
    CCParticleSystemQuadExtra* hitParticle02_ = nullptr;    // retained
    CCParticleSystemQuadExtra* hitParticle_ = nullptr;      // one of the two
    CCParticleSystemQuadExtra* destroyParticle_ = nullptr;  // retained
    CCSprite* flashSprite_ = nullptr;                       // retained; in the action layer
    ItemDropper* itemDropper_ = nullptr;                    // retained
    std::string destroySound_;
    bool hitAlternator_ = false;
};

}  // namespace glimward
