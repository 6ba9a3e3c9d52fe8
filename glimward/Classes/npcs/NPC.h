#pragma once
// Base of every enemy (myType 1): built from its enemy definition (setupNPC) and its level entry
// (setupSpecial). It owns its body sprites, animation manager, state machine and AI brain, and
// handles damage and immunity, knock-back, death with its drops and group call, the spawn
// sequence, the ground and wall probes, player detection, facing (the body sprite flipped means
// facing right) and activation by sections and group calls. Kinds override the hooks.
#include <cstdint>
#include <string>

#include "DamageType.h"
#include "SmartActor.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCAction;
class CCAnimatedSprite;
class CCParticleSystemQuadExtra;
class CCSprite;
class CCSpriteSolid;
class ItemDropper;
class NPCAnimationManager;
class Player;
class State;

// The enemy's immunity codes.
enum Immunity { kImmuneFire = 0, kImmuneFrost = 1, kImmuneNone = 7 };

// What an enemy's speed and kick-back read from a definition turn into.
float npcBaseSpeed(float definitionSpeed);
CGPoint npcKickBack(const platform::PlistValue& definition);

class NPC : public SmartActor {
public:
    // Autoreleased; null when the definition's sprite cannot be made.
    static NPC* NPCWithType(const std::string& kind);
    // A bare enemy with no definition (what the play world needs of any enemy).
    static NPC* node();
    bool init() override;
    virtual bool initWithType(const std::string& kind);
    ~NPC() override;

    // ---- set-up ----
    virtual void setupNPC(const platform::PlistValue& definition);
    virtual void setupSpecial(const platform::PlistValue& entry);
    virtual void setupNPCInitialState();
    void enterNPCInitialState();
    // Starts in the state (also the last and default one) with the global state, and enters both.
    void startInState(State* state, State* global);

    // ---- frame ----
    void update(float seconds) override;
    void checkForDeactivation();

    // ---- activation ----
    bool shouldActivate(int callType) const;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    virtual void specificReset() {}

    // ---- damage, death, spawn ----
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override;
    bool takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                            float extra) override;
    virtual void tookDamage(int damage) {}
    void tintToDamage(int damageType);
    virtual void NPCDeath();
    void deathCall();
    void killNPC();
    void bounceOffAndFade();
    void playDeathEffect();
    // The frame of a kind's death debris piece (1 to 4); empty for a kind that leaves none.
    static std::string debrisFrame(const std::string& kind, int piece);
    bool checkIfMyGroupIsDead() const;
    void duckFinished();
    void resetAttack();
    void runFirstSpawn();
    void playSpawnAnimation();
    void playSpawnEffect();
    void runFirstAggro();

    // ---- behaviour hooks ----
    virtual void reactToPlayer() { awareOfPlayer_ = true; }
    virtual void activateChaseMode();
    // Only in the chase: back to patrol, unlocked, and a longer wait before the next look for the player.
    virtual void abortChase();
    void revertToPreviousState();
    virtual void attackFinished() {}
    virtual void animationBegan(const std::string& name) {}
    virtual void animationFinished(const std::string& name);
    virtual void runCustomChaseBehaviour(float delta) {}
    virtual void runCustomGlobalBehaviour(float delta) {}
    virtual void runCustomChargeBehaviour(float delta) {}
    virtual void roadIsBlocked() {}
    // A flying enemy's pause after it hurt the player.
    virtual void attackedPlayerCooldown() {}

    // ---- probes and detection ----
    virtual bool groundExists(float delta);
    bool wallExists(float delta);
    bool canSeePlayer() const;

    // ---- facing: +1 right (body sprite flipped), -1 left ----
    float getDirection() const override;
    void flip(bool faceRight) override;
    bool isFlipped() const override;
    void turnAround() override;
    virtual void facePlayer();
    void turnTowardsPosition(float x) override;
    void hitLeft() override;
    void hitRight() override;

    // ---- animation (SmartActor's hooks, through the animation manager) ----
    void resetAnimState() override;
    void runAnimation(const std::string& name) override;

    // ---- sprites and effects ----
    void switchToMode(int mode);
    void setWidthAndHeight() override;
    void createEffectSprite(const std::string& effectName);
    CGRect viewBoundingBox() override;
    CCSpriteSolid* getFlashSprite() const { return flashSprite_; }
    void moveToFlashParent() override;
    void moveToNormalParent() override;
    // Retains it and releases the old one.
    void setItemDropper(ItemDropper* dropper);
    ItemDropper* itemDropper() const { return itemDropper_; }
    void setImmunityForType(const std::string& type);
    static int stringToProjectileType(const std::string& type);
    void restoreColor();
    // Ethereal for 2 s, without the actor's dimming and blinking.
    void activateEtheral() override;

    // ---- transforms, also applied to the flash sprite and trail ----
    void setPosition(CGPoint position) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setRotation(float rotation) override;
    void setColor(ccColor3B color) override;
    void setIgnoreDamage(bool ignore);
    void applyTimeWarp(float value, float duration) override;

    // ---- properties ----
    int spawnSection() const { return spawnSection_; }
    void setSpawnSection(int section) { spawnSection_ = section; }
    float checkCounter() const { return checkCounter_; }
    void setCheckCounter(float counter) { checkCounter_ = counter; }
    Player* targetPlayer() const { return targetPlayer_; }
    void setTargetPlayer(Player* player) { targetPlayer_ = player; }
    float playerCheckInterval() const { return playerCheckInterval_; }
    void setPlayerCheckInterval(float interval) { playerCheckInterval_ = interval; }
    bool awareOfPlayer() const { return awareOfPlayer_; }
    void setAwareOfPlayer(bool aware) { awareOfPlayer_ = aware; }
    float chaseSpeed() const { return chaseSpeed_; }
    void setChaseSpeed(float speed) { chaseSpeed_ = speed; }
    int aggroRange() const { return aggroRange_; }
    void setAggroRange(int range) { aggroRange_ = range; }
    float attackCooldown() const { return attackCooldown_; }
    void setAttackCooldown(float seconds) { attackCooldown_ = seconds; }
    int damage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    CGPoint kickBack() const { return kickBack_; }
    void setKickBack(CGPoint push) { kickBack_ = push; }
    bool dontReactToDamage() const { return dontReactToDamage_; }
    void setDontReactToDamage(bool dont) { dontReactToDamage_ = dont; }
    NPCAnimationManager* animManager() const { return animManager_; }
    int immunity() const { return immunity_; }
    void setImmunity(int immunity) { immunity_ = immunity; }
    const std::string& spriteSheet() const { return spriteSheet_; }
    void setSpriteSheet(const std::string& sheet) { spriteSheet_ = sheet; }
    CCSprite* effectSprite() const { return effectSprite_; }
    CCAction* effectSpriteAnim() const { return effectSpriteAnim_; }
    bool useEffect() const { return useEffect_; }
    void setUseEffect(bool use) { useEffect_ = use; }
    float maxPatrolDistance() const { return maxPatrolDistance_; }
    void setMaxPatrolDistance(float distance) { maxPatrolDistance_ = distance; }
    bool readyToAttack() const { return readyToAttack_; }
    void setReadyToAttack(bool ready) { readyToAttack_ = ready; }
    const std::string& defaultAnimation() const { return defaultAnimation_; }
    void setDefaultAnimation(const std::string& name) { defaultAnimation_ = name; }
    CCSpritePlus* normalSprite() const { return normalSprite_; }
    CCAnimatedSprite* animatedSprite() const { return animatedSprite_; }
    bool ignorePlayer() const { return ignorePlayer_; }
    void setIgnorePlayer(bool ignore) { ignorePlayer_ = ignore; }
    int activeSpriteMode() const { return activeSpriteMode_; }
    bool immuneToRanged() const { return immuneToRanged_; }
    void setImmuneToRanged(bool immune) { immuneToRanged_ = immune; }
    bool immuneToMelee() const { return immuneToMelee_; }
    void setImmuneToMelee(bool immune) { immuneToMelee_ = immune; }
    int damageType() const { return damageType_; }
    int npcType() const { return npcType_; }
    void setNpcType(int type) { npcType_ = type; }
    const std::string& npcID() const { return npcID_; }
    const std::string& callTriggerID() const { return callTriggerID_; }
    int lastDamageDir() const { return lastDamageDir_; }
    bool startDirRight() const { return startDirRight_; }
    bool playSpawn() const { return playSpawn_; }
    float spawnDelay() const { return spawnDelay_; }
    int deathAnim() const { return deathAnim_; }
    const std::string& getHitSound() const { return getHitSound_; }

    // Replaces the animation manager (retained).
    void setAnimManager(NPCAnimationManager* manager);

protected:
    // A hit the enemy is immune to: the outline flashes in the packed colour 0xBBGGRR.
    virtual void showBlockedHit(uint32_t color) { showStrokeWithColor(color); }
    // After an attack: idle with `idleTimer` for the cooldown, then the previous state and ready
    // again; with no cooldown the enemy is ready at once.
    void idleThroughCooldown(float idleTimer);

    int damageType_ = kDamagePlain;

private:
    CCParticleSystemQuadExtra* makeParticles(const platform::PlistValue& definition, const std::string& key,
                                             const std::string& layer);
    void setupParticles(const platform::PlistValue& definition);
    enum class Debris { kNone, kBones, kArmour, kZombie };
    static Debris debrisOf(const std::string& kind);
    // How a piece of debris pops out: x and y each a spread around a base (see BlockItem's pop-out).
    struct DebrisPop {
        float xAround, xSpread, yAround, ySpread;
    };
    // One piece of debris from the play layer's item effects, drawn by a sheet holding its frame and
    // spinning for ever; with a pop, thrown out at once with that velocity, else the item's own.
    void spinDebris(const std::string& frame, bool scaled, const DebrisPop* pop);
    void quietDeactivate() { deactivateObject(kCallSection); }
    void stopParticles(CCParticleSystemQuadExtra* system);
    static void restartAt(CCParticleSystemQuadExtra* system, CGPoint at);
    bool bodyFlipped() const;
    void groupCall(const std::string& groupID, bool wake);

    CCSpritePlus* normalSprite_ = nullptr;        // a child
    CCAnimatedSprite* animatedSprite_ = nullptr;  // a child
    CCSpriteSolid* flashSprite_ = nullptr;        // owned
    Player* targetPlayer_ = nullptr;              // not owned
    NPCAnimationManager* animManager_ = nullptr;  // owned
    std::string callTriggerID_, aggroCallTriggerID_, spawnCallTriggerID_;
    std::string defaultAnimation_ = "walk";
    std::string spriteSheet_, startFrame_, npcID_, getHitSound_;
    int deathAnim_ = 0;
    int lastDamageDir_ = 0;
    bool readyToAttack_ = false;
    bool awareOfPlayer_ = false;
    bool dontReactToDamage_ = false;
    bool useFlashSprite_ = false, flashSpriteEnabled_ = false;
    bool immuneToRanged_ = false, immuneToMelee_ = false;
    bool firstAggro_ = false, firstSpawn_ = false;
    bool playSpawn_ = false, startDirRight_ = false, ignoreJumpDamage_ = false;
    bool respawn_ = false;
    float respawnDelay_ = 0, respawnDelayVar_ = 0;
    int npcBounceValue_ = 0;
    int damage_ = 0;
    int aggroRange_ = 200;
    float checkCounter_ = 0, checkCounter2_ = 0;
    float playerCheckInterval_ = 0;
    float chaseSpeed_ = 0;
    float attackCooldown_ = 0;
    float maxPatrolDistance_ = 200;
    float spawnDelay_ = 0;
    float frostStr_ = 0, fireStr_ = 0, baseStr_ = 0;
    bool useTrailEffect_ = false, useGetHitEffect_ = false, useSpawnEffect_ = false, useDeathEffect_ = false;
    CCParticleSystemQuadExtra* trailEffect_ = nullptr;  // the particle layers hold the systems
    CCParticleSystemQuadExtra* getHitEffect_ = nullptr;
    CCParticleSystemQuadExtra* spawnEffect_ = nullptr;
    CCParticleSystemQuadExtra* deathEffect_ = nullptr;
    CCParticleSystemQuadExtra* deathEffect2_ = nullptr;
    CGPoint trailEffectOffset_, spawnEffectOffset_, deathEffectOffset_;
    float spawnEffectDelay_ = 0, deathEffectDelay_ = 0;
    int npcType_ = 0;
    int immunity_ = kImmuneNone;
    int activeSpriteMode_ = 0;
    CGPoint kickBack_;
    CCSprite* effectSprite_ = nullptr;     // placed in a sheet by the play layer
    CCAction* effectSpriteAnim_ = nullptr;  // owned
    bool useEffect_ = false;
    bool ignorePlayer_ = false;
    ItemDropper* itemDropper_ = nullptr;  // owned
    int spawnSection_ = 0;
    CCSpriteBatchNode* flashBatch_ = nullptr;  // on the action layer
};

// The attack test of a chasing enemy: true once more than 10 frames passed while it is ready, and
// the counter starts again; otherwise the frames are counted.
bool attackCheckDue(float& counter, float delta, bool ready);

}  // namespace glimward
