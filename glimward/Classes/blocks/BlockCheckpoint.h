#pragma once
// The level's respawn point (block type 2). The first touch calls its group, moves the player's
// respawn onto it, remembers the stance, wakes it (five stones rise and hover, a light beam grows,
// particles start, a "Checkpoint" label rises) and records it in the save slot as the last one
// passed. A level built from the slot shows every passed checkpoint awake and starts the player
// on the last one. Level resets leave an awakened checkpoint awake.
#include <string>

#include "Block.h"

namespace glimward {

class CCAction;
class CCArray;
class CCParticleSystemQuadExtra;
class CCSprite;

class BlockCheckpoint : public Block {
public:
    static constexpr int kStones = 5;

    // Autoreleased; null (one log line) when the frame is unknown. z is the level z of its sheet.
    static BlockCheckpoint* createCheckpointWithFrame(const std::string& frameName, const std::string& callGroupID, int z);
    bool initCheckpointWithFrame(const std::string& frameName, const std::string& callGroupID, int z);
    ~BlockCheckpoint() override;

    // The player's touch.
    void activateCheckpoint();
    void setupStones();
    void runCheckpointAnimation();
    void runHoverAnimation(int stone);
    void resetCheckpointAnimation();
    void showCheckpointText();
    // Where the player stands when it respawns here.
    CGPoint respawnPoint() const;

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    void setPosition(CGPoint position) override;
    // The beam's box (the full width, from its foot up), so that the checkpoint is drawn while any
    // of its beam is on screen; the plain box without a beam.
    CGRect boundingBox();
    void calculateViewBoundingBox() override;
    // A turned sprite is culled by its node's box, which for the checkpoint is the beam's too.
    CGRect viewBoundingBox() override;
    void saveObject() override;
    void loadObject() override;

    const std::string& callGroupID() const { return callGroupID_; }
    bool hasBeenActivated() const { return hasBeenActivated_; }
    bool firstCollision() const { return firstCollision_; }
    CCSprite* godraySprite() const { return godraySprite_; }
    // This checkpoint's own full beam width as an x scale.
    float beamFullScaleX() const { return beamFullScaleX_; }
    CCSprite* stone(int n) const { return n >= 1 && n <= kStones ? stones_[n - 1] : nullptr; }
    CCSprite* stoneLight(int n) const { return n >= 1 && n <= kStones ? stoneLights_[n - 1] : nullptr; }
    CCParticleSystemQuadExtra* shineParticle() const { return shineParticle_; }
    CCParticleSystemQuadExtra* sparkleParticle() const { return sparkleParticle_; }

private:
    void showAwakeVisuals();
    void hideAwakeVisuals();
    void showBeamAtFullWidth();

    std::string callGroupID_;
    bool hasBeenActivated_ = false;
    bool firstCollision_ = false;
    CCSprite* stones_[kStones] = {};       // children
    CCSprite* stoneLights_[kStones] = {};  // children of the stones
    CCAction* riseActions_[kStones] = {};  // retained
    CCAction* hoverActions_[kStones] = {}; // retained
    CCParticleSystemQuadExtra* shineParticle_ = nullptr;    // retained
    CCParticleSystemQuadExtra* sparkleParticle_ = nullptr;  // retained
    CCSprite* godraySprite_ = nullptr;                      // retained; in the action layer
    float beamFullScaleX_ = 0;
    int z_ = 0;
};

}  // namespace glimward
