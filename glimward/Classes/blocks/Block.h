#pragma once
// A level block. A stand-in with the properties the play world reads (its block type, one-way and
// player-only flags, friction, damage) until the block is built; its activation only shows it.
#include <string>

#include "BaseGameEntity.h"

namespace glimward {

// The block's kind number, on which the collision pass dispatches (not the entity's myType).
enum BlockType {
    kBlockSolid = 0,
    kBlockCurved = 1,
    kBlockCheckpoint = 2,
    kBlockMovable = 3,
    kBlockRolling = 4,
    kBlockMoving = 5,
    kBlockDamaging = 6,
    kBlockDisabled = 7,
    kBlockTrigger = 8,
    kBlockTrap = 9,
    kBlockShaky = 10,
    kBlockFirefly = 11,
    kBlockSwitch = 12,
    kBlockTeleport = 13,
    kBlockBouncy = 14,
    kBlockItem = 15,
    kBlockDialog = 16,
    kBlockTutorial = 17,
    kBlockInfoText = 18,
    kBlockShop = 19,
    kBlockParticle = 20,
    kBlockFallingTrap = 23,
    kBlockButton = 24,
    kBlockLaserExtender = 25,
    kBlockLaserReceiver = 26,
    kBlockDestructible = 27,
    kBlockContainer = 29,
    kBlockStatue = 30,
    kBlockCombinationLock = 31,
    kBlockDespawner = 32,
    kBlockWave = 33,
};

class Block : public BaseGameEntity {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static Block* blockWithTexture(const std::string& frameName);
    // A block with no picture, sized by setSpriteWidth / setSpriteHeight.
    static Block* node();
    bool init() override;

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    // A one-way platform: only caught from above.
    bool passable() const { return passable_; }
    void setPassable(bool passable) { passable_ = passable; }
    bool playerExclusive() const { return playerExclusive_; }
    void setPlayerExclusive(bool exclusive) { playerExclusive_ = exclusive; }
    bool onlyReactToPlayer() const { return onlyReactToPlayer_; }
    void setOnlyReactToPlayer(bool only) { onlyReactToPlayer_ = only; }
    float blockFriction() const { return blockFriction_; }
    void setBlockFriction(float friction) { blockFriction_ = friction; }
    int dmgType() const { return dmgType_; }
    void setDmgType(int type) { dmgType_ = type; }
    int damage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    bool invisible() const { return invisible_; }
    void setInvisible(bool invisible) { invisible_ = invisible; }
    // An invisible block stays hidden.
    void setVisible(bool visible) override { CCSprite::setVisible(visible && !invisible_); }

    // Width and height swap when the block is rotated.
    CGRect rect() override;

    // Shows the block and marks it activated; deactivation hides it.
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;

    // The object rides on this block from now on (the moving block does the riding).
    virtual void stickyBlock(BaseGameEntity* rider) {}
    // The tick of blocks registered for periodic update, once per collision pass.
    virtual void periodicUpdate() {}
    // Refreshes a stance-sensitive block after the player's stance changed.
    virtual void updateStanceSensitive() {}

private:
    int type_ = kBlockSolid;
    bool passable_ = false;
    bool playerExclusive_ = false;
    bool onlyReactToPlayer_ = false;
    float blockFriction_ = 1.0f;
    int dmgType_ = 0;
    int damage_ = 0;
    bool rotated_ = false;
    bool invisible_ = false;
};

}  // namespace glimward
