#pragma once
// The hero (myType 6): one per level, made by the play layer on its loader thread. It runs its own
// movement (not the actor integration): running, a jump extended while the button is held, falling,
// the dodge roll and the air dash, pushing and pulling movable blocks. It fights in the Frost or
// the Fire stance with one context attack (pull, container, melee combo, shot), absorbs the damage
// of its own stance, and dies into the play layer's fade back to the last checkpoint. Input comes
// as button codes (InputCode) from the in-play controls.
#include <string>

#include "PlayerRules.h"
#include "SmartActor.h"

namespace glimward {

class Block;
class CCArray;
class CCParticleSystemQuadExtra;
class CCSprite;
class MovableBlock;
class PlayerAnimationManager;
class PlayerEffectsManager;

// Button codes of the in-play controls.
enum InputCode {
    kInputRight = 1,
    kInputLeft = 2,
    kInputDirection = 3,
    kInputJump = 4,
    kInputAttack = 5,
    kInputItem = 6,
    kInputStance = 7,
    kInputFaceRight = 9,
    kInputFaceLeft = 10,
    kInputDodgeLeft = 11,
    kInputDodgeRight = 12,
};

// Action tags the player owns (tag 0 is the running animation and the dodge spin).
enum PlayerActionTag { kTagPlayerDodge = 0, kTagMeleeSwing = 100 };

class Player : public SmartActor {
public:
    // Autoreleased.
    static Player* node();
    // Autoreleased; the particle bursts and the shadow go into the layer's particle batch and action layer.
    static Player* playerWithPlayLayer(PlayLayer* layer);
    bool init() override;
    ~Player() override;

    // ---- input ----
    virtual void switchedDirTo(int code);
    virtual void pushButton(int code);
    virtual void releaseButton(int code);
    virtual void storeDirection();

    // ---- frame and movement ----
    void update(float seconds) override;
    void mainJump(float dt);
    void dodge(int code);
    void dodgeFinished();
    void airDashFinished();
    void executeRollAnim();
    void offsetPlayerX(Block* block, float distance);
    void checkIfPushable(MovableBlock* block);
    MovableBlock* lookForPullable();
    bool lookForEnemy();
    void checkFallAnimation();
    CGRect getControlRect(int kind);
    void actorPropelled() override;
    void freezeActor() override;
    void unlockActor() override;
    void applyTimeWarp(float value, float duration) override;
    void updateTimeWarp(float value) override;
    void setGlobalTimeWarpImmune(bool immune) override;
    void activateGhostTrail();
    void playFootsteps();
    void stopFootsteps();
    void setM_pActiveState(int state) override;
    void brainShuttingDown() override;
    void turnTowardsPosition(float x) override;
    void tintObject(uint32_t color);
    void setColor(ccColor3B color) override;
    void setScale(float scale) override;
    // The facing is the body sprite's flip, not the node's.
    float getDirection() const override;
    std::string activeAnimation() const override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void draw() override {}
    // The animation manager's end report ("toRoll" turns into the roll).
    void animationFinished(const std::string& name);
    // The play layer's two calls on the animation state.
    void resetAnimState() override;
    void runAnimation(const std::string& name) override;

    // ---- collisions, landing, shadow ----
    int collisionReact(float frameFactor, Block* block) override;
    bool collideWithGround(float frameFactor, float top, bool flag, BaseGameEntity* ground) override;
    bool willCollideWithGround(float y);
    void hitGround() override;
    void runLandingAnimation();
    void stopRunAnimation();
    // The play layer tells whether it already launched the player in this pass; the launch ignores it.
    void bounceOnEnemy(bool propelled);
    void updateShadow();

    // ---- combat, stances, damage, death ----
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override;
    void switchStance();
    void stanceSwitchFinished();
    void stanceCooldown(float);
    void activateFireAura();
    void activateFrostAura();
    void deactivateFireAura();
    void deactivateFrostAura();
    void performMeleeAttack();
    void handleMeleeCombo();
    void performSwingAttack();
    void abortMelee();
    void resetMeleeCooldown();
    void createProjectiles();
    void fireProjectile(CCNode* node, void* projectile);
    void globalCooldown(float);
    void playerDeath();
    void playerFell(CGPoint respawn);
    void fallAndRespawnAtPosition(CGPoint respawn);
    void resetLevel();
    void resetObject() override;
    void updatePlayerHealth(int health);
    // The HUD's hearts redrawn for the current health.
    void showHealth();
    void setPlayerLives(int lives) { totalLives_ = lives; }
    int totalLives() const { return totalLives_; }
    bool isImmune() const { return etheralMode() || immuneToDamage_; }
    void restoreFromEtheral() override { tookDamage_ = false; }
    void showStrokeWithColor(uint32_t color);

    // ---- accessors ----
    bool leftKeyDown() const { return leftKeyDown_; }
    bool rightKeyDown() const { return rightKeyDown_; }
    bool upKeyDown() const { return upKeyDown_; }
    bool upKeyHeldDown() const { return upKeyHeldDown_; }
    bool attackKeyDown() const { return attackKeyDown_; }
    bool canJump() const { return canJump_; }
    bool isJumping() const { return isJumping_; }
    void setJumping(bool jumping) { isJumping_ = jumping; }
    bool onGround() const { return onGround_; }
    void setOnGround(bool onGround) { onGround_ = onGround; }
    bool isFalling() const { return isFalling_; }
    bool handleLanding() const { return handleLanding_; }
    bool showSmokeLanding() const { return showSmokeLanding_; }
    bool isPushing() const { return isPushing_; }
    bool isPullingLeft() const { return isPullingLeft_; }
    bool isPullingRight() const { return isPullingRight_; }
    bool dodging() const { return dodging_; }
    bool dodgeOnCooldown() const { return dodgeOnCooldown_; }
    MovableBlock* pulledBlock() const { return pulledBlock_; }
    MovableBlock* pushedBlock() const { return pushedBlock_; }
    CGRect playerRect() const { return playerRect_; }
    float jumpHeight() const { return jumpHeight_; }
    float specialYVelocity() const { return specialYVelocity_; }
    void setSpecialYVelocity(float velocity) { specialYVelocity_ = velocity; }
    int bounceCounter() const { return bounceCounter_; }
    int landingSoundIndex() const { return landingSoundIndex_; }
    float rotValue() const { return rotValue_; }
    CCSprite* shadowTest() const { return shadowTest_; }
    PlayerAnimationManager* animManager() const { return animManager_; }
    PlayerEffectsManager* effectsManager() const { return effectsManager_; }
    CCSpritePlus* frostSprite() const { return frostSprite_; }
    CCSpritePlus* fireSprite() const { return fireSprite_; }
    CCSpritePlus* auraFire() const { return auraFire_; }
    CCSpritePlus* auraFrost() const { return auraFrost_; }

    // "Frost" or "Fire".
    const std::string& stance() const { return stance_; }
    bool lastStance() const { return lastStance_; }
    void setLastStance(bool fire) { lastStance_ = fire; }
    bool stanceOnCooldown() const { return stanceOnCooldown_; }
    bool fireAuraActive() const { return fireAuraActive_; }
    bool frostAuraActive() const { return frostAuraActive_; }
    float fireAuraTimer() const { return fireAuraTimer_; }
    float frostAuraTimer() const { return frostAuraTimer_; }
    bool tookDamage() const { return tookDamage_; }
    bool immuneToDamage() const { return immuneToDamage_; }
    void setImmuneToDamage(bool immune) { immuneToDamage_ = immune; }
    bool meleeOnCooldown() const { return meleeOnCooldown_; }
    int currentMeleeAttack() const { return currentMeleeAttack_; }
    bool attackKeyPressed() const { return attackKeyPressed_; }
    bool bulletOnCooldown() const { return bulletOnCooldown_; }
    float bulletCooldown() const { return bulletCooldown_; }
    float maxBulletDuration() const { return maxBulletDuration_; }
    int maxProjectiles() const { return maxProjectiles_; }
    CCArray* projectileContainerFire() const { return projectileContainerFire_; }
    CCArray* projectileContainerFrost() const { return projectileContainerFrost_; }
    int projectileSwitcherFire() const { return projectileSwitcherFire_; }
    int projectileSwitcherFrost() const { return projectileSwitcherFrost_; }
    bool firestance_unlocked() const { return fireStanceUnlocked_; }
    void setFirestance_unlocked(bool unlocked) { fireStanceUnlocked_ = unlocked; }
    bool melee_unlocked() const { return meleeUnlocked_; }
    void setMelee_unlocked(bool unlocked) { meleeUnlocked_ = unlocked; }
    bool melee3_unlocked() const { return melee3Unlocked_; }
    void setMelee3_unlocked(bool unlocked) { melee3Unlocked_ = unlocked; }
    bool waitingForCallback() const { return waitingForCallback_; }
    void setWaitingForCallback(bool waiting) { waitingForCallback_ = waiting; }

private:
    // Construction steps.
    void createSprites();
    void createEmitters();
    void createShadow();
    // Update steps.
    void updateAuras(float dt);
    void checkPull();
    void checkPush();
    void runInput(float dt);
    void moveHorizontally(float dt);
    void releaseDirection();
    // Combat steps.
    void attack();
    void startPull(MovableBlock* block);
    void shoot();
    void activateAura(CCSpritePlus* light, CCSpritePlus* body, bool* active, float* timer, uint32_t color);
    void setCollisionSize(float width, float height);
    void playSound(const std::string& name);
    bool groundBelow(CGRect probe);

    // Movement.
    bool leftKeyDown_ = false, rightKeyDown_ = false, upKeyDown_ = false, upKeyHeldDown_ = false;
    bool attackKeyDown_ = false;
    bool canJump_ = false, isJumping_ = false, onGround_ = false, isFalling_ = false, handleLanding_ = false;
    bool skipFallAnim_ = false, checkedFall_ = false, showSmokeLanding_ = false, queueRun_ = false;
    bool isPushing_ = false, isPullingLeft_ = false, isPullingRight_ = false;
    bool dodgeOnCooldown_ = false, dodging_ = false;
    MovableBlock* pulledBlock_ = nullptr;  // not owned
    MovableBlock* pushedBlock_ = nullptr;  // not owned
    CGRect playerRect_;
    float lastDir_ = 1;
    float jumpHeight_ = 0;
    float specialYVelocity_ = 0;
    int bounceCounter_ = 0;
    int pullControlCounter_ = 0, pushControlCounter_ = 0;
    int landingSoundIndex_ = 1;
    float rotValue_ = 0;
    CCSprite* shadowTest_ = nullptr;                  // retained
    PlayerAnimationManager* animManager_ = nullptr;   // retained
    PlayerEffectsManager* effectsManager_ = nullptr;  // owned
    CCSpritePlus* frostSprite_ = nullptr;             // retained
    CCSpritePlus* fireSprite_ = nullptr;              // retained

    // Combat.
    std::string stance_ = "Frost";
    bool lastStance_ = false;
    bool stanceOnCooldown_ = false;
    bool fireAuraActive_ = false, frostAuraActive_ = false;
    float fireAuraTimer_ = 0, frostAuraTimer_ = 0;
    CCSpritePlus* auraFire_ = nullptr;   // child
    CCSpritePlus* auraFrost_ = nullptr;  // child
    CCParticleSystemQuadExtra* fireEmitter_ = nullptr;   // retained
    CCParticleSystemQuadExtra* frostEmitter_ = nullptr;  // retained
    CCParticleSystemQuadExtra* timeWarpEffect_ = nullptr;  // retained
    bool tookDamage_ = false;
    bool immuneToDamage_ = false;
    bool meleeOnCooldown_ = false;
    int currentMeleeAttack_ = 0;
    bool attackKeyPressed_ = false;
    bool bulletOnCooldown_ = false;
    float bulletCooldown_ = 0.4f;
    float maxBulletDuration_ = 0.6f;
    int maxProjectiles_ = 3;
    CCArray* projectileContainerFire_ = nullptr;   // owned
    CCArray* projectileContainerFrost_ = nullptr;  // owned
    int projectileSwitcherFire_ = 0, projectileSwitcherFrost_ = 0;
    bool fireStanceUnlocked_ = false, meleeUnlocked_ = false, melee3Unlocked_ = false;
    int totalLives_ = 0;
    bool waitingForCallback_ = false;
};

}  // namespace glimward
