#pragma once
// Base of every level object that is not a character or a projectile. Adds the block type the
// collision pass dispatches on, surface properties (one-way, friction, material, damage), the
// object animations (start, looped, fade) with the standard activation (start animation on, fade
// and removal off), stance sensitivity, the carrier side of riding, trap control and trigger spawns.
#include <string>

#include "BaseGameEntity.h"

namespace glimward {

class CCAction;
class CCSpriteFrame;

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

// Ground materials: footsteps and dust.
enum BlockMaterial { kMaterialDirt = 0, kMaterialDirt2 = 1, kMaterialWood = 2, kMaterialGrass = 3, kMaterialSnow = 4, kMaterialGrass2 = 5 };

// Elements of stance-sensitive blocks, as the play layer's active stance.
enum BlockElement { kElementFire = 0, kElementFrost = 1 };

// The fade animation's tag; a new start or fade stops the old one.
constexpr int kTagBlockFade = 105;

// Opacity of a stance-sensitive block while off (unless it hides).
constexpr uint8_t kStanceOffOpacity = 100;

class Block : public BaseGameEntity {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static Block* blockWithTexture(const std::string& frameName);
    // A block with no picture, sized by setSpriteWidth / setSpriteHeight.
    static Block* node();
    bool init() override;
    // The sprite's frame initialisation, then baseBlockSetup.
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    // setCustomVariables, then myType 0, awake and active.
    void baseBlockSetup();
    // The kinds' own set-up, run once during creation.
    virtual void setCustomVariables() {}
    ~Block() override;

    // ---- properties ----
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    int mType() const { return mType_; }
    // Keeps 1 to 5; anything else is 0.
    void setupMaterial(int code);
    void setMType(int code) { setupMaterial(code); }
    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }
    // Placed at +-90 degrees: rect swaps width and height.
    bool rotated() const { return rotated_; }
    void setRotated(bool rotated) {
        rotated_ = rotated;
        boxChanged();
    }
    // One-way: only caught from above.
    bool passable() const { return passable_; }
    void setPassable(bool passable) { passable_ = passable; }
    bool trapControlled() const { return trapControlled_; }
    void setTrapControlled(bool controlled) { trapControlled_ = controlled; }
    bool startingUp() const { return startingUp_; }
    void setStartingUp(bool starting) { startingUp_ = starting; }
    bool applyingSticky() const { return applyingSticky_; }
    void setApplyingSticky(bool applying) { applyingSticky_ = applying; }
    bool stickyPlayer() const { return stickyPlayer_; }
    virtual bool playerExclusive() const { return playerExclusive_; }
    virtual void setPlayerExclusive(bool exclusive) { playerExclusive_ = exclusive; }
    bool onlyReactToPlayer() const { return onlyReactToPlayer_; }
    void setOnlyReactToPlayer(bool only) { onlyReactToPlayer_ = only; }
    bool disableSound() const { return disableSound_; }
    void setDisableSound(bool disable) { disableSound_ = disable; }
    int damage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    float blockFriction() const { return blockFriction_; }
    // 0 stores 1.0.
    void setBlockFriction(float friction);
    int dmgType() const { return dmgType_; }
    void setDmgType(int type) { dmgType_ = type; }
    const std::string& customSound() const { return customSound_; }
    void setCustomSound(const std::string& sound) { customSound_ = sound; }
    // The custom sound when set, else the kind's default.
    std::string getSound(const std::string& defaultSound) const;
    bool stanceSensitive() const { return stanceSensitive_; }
    int elementType() const { return elementType_; }
    bool hideWhenOff() const { return hideWhenOff_; }
    const std::string& stanceG() const { return stanceG_; }

    // ---- animations: held by the play layer's bigActionContainer, not by the block ----
    CCAction* startAnimation() const { return startAnimation_; }
    void setStartAnimation(CCAction* action);
    CCAction* loopedAnimation() const { return loopedAnimation_; }
    void setLoopedAnimation(CCAction* action);
    CCAction* fadeAnimation() const { return fadeAnimation_; }
    void setFadeAnimation(CCAction* action);
    CCSpriteFrame* startFrame() const { return startFrame_; }
    // Retained.
    void setStartFrame(CCSpriteFrame* frame);
    bool runningAnimation() const { return runningAnimation_; }

    // ---- geometry ----
    CGRect rect() override;
    // An invisible block always hides.
    void setVisible(bool visible) override;

    // ---- riding: this block carries the entity ----
    virtual void stickyBlock(BaseGameEntity* rider);
    virtual void stickyBroke();

    // ---- activation ----
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void commonActivation(int callType) override;
    void commonDeactivation(int callType) override;
    void pauseObject(int callType) override;
    void resumeObject(int callType) override;

    // ---- animation steps ----
    void playAnimations();
    void runAnimations();
    void runStartAnimation();
    void runLoopedAnimation();
    // With a fade animation: fades, then leaves its parent (asleep with sleepAfter).
    void runFadeAnimation(bool sleepAfter);
    void doFadeSleep() { turnOffVisible(true); }
    void dontFadeSleep() { turnOffVisible(false); }
    void turnOffVisible(bool sleepAfter);

    // ---- stance ----
    void setupStanceSensitive(int element, bool hideWhenOff, const std::string& groupID);
    void stanceSensitiveActivation();
    void stanceSensitiveDeactivation();
    // On in the matching stance; each change calls the stance group once.
    virtual void updateStanceSensitive();

    // ---- trap and trigger flags ----
    // Also sleeps by default when set.
    virtual void isTrapControlled(bool controlled);
    // sBT and spawnedByTrigger; sleeping follows the default.
    virtual void isSpawnedByTrigger(bool spawned);

    // The tick of blocks registered for periodic update, once per collision pass.
    virtual void periodicUpdate() {}

protected:
    // Retains the action in the slot, and files it in the play layer's bigActionContainer.
    void holdAction(CCAction*& slot, CCAction* action);

private:

    int type_ = kBlockSolid;
    int mType_ = kMaterialDirt;
    bool animated_ = false;
    bool rotated_ = false;
    bool passable_ = false;
    bool trapControlled_ = false;
    bool startingUp_ = false;
    bool runningAnimation_ = false;
    bool applyingSticky_ = false;
    bool stickyPlayer_ = false;
    bool playerExclusive_ = false;
    bool onlyReactToPlayer_ = false;
    bool disableSound_ = false;
    int damage_ = 0;
    float blockFriction_ = 1.0f;
    bool stanceSensitive_ = false;
    bool hideWhenOff_ = false;
    std::string stanceG_;  // an owned copy of the id
    std::string customSound_;
    int dmgType_ = 0;
    int elementType_ = kElementFire;
    CCAction* startAnimation_ = nullptr;   // held by the play layer
    CCAction* loopedAnimation_ = nullptr;  // held by the play layer
    CCAction* fadeAnimation_ = nullptr;    // held by the play layer
    CCSpriteFrame* startFrame_ = nullptr;  // retained
};

}  // namespace glimward
