#pragma once
// A knight mini-boss with a burning hammer who alternates hammer blows and a spike ball thrown on
// a chain. Ranged hits and jumps never hurt it. After "dmgPerPhase" damage it rages, charges until
// it hits a wall and is then tired and open to every hit for 4 s. It shows the boss health bar.
#include "ChainTip.h"
#include "NPCMelee.h"

namespace glimward {

class NPCKnightChampion : public NPCMelee, public ChainThrower {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCKnightChampion() override;

    void setupNPC(const platform::PlistValue& definition) override;
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override;
    void runCustomChaseBehaviour(float delta) override;
    void swingAttack() override;
    void checkForHit() override;
    void chainAttack();
    void fireChain();
    void chainFinished() override;
    void returnFromChain();
    void tookDamage(int damage) override;
    void beginChargeAttack();
    void charge();
    void tired();
    void wakeUp();
    void tiredFinished();
    void animationFinished(const std::string& name) override;
    void hitLeft() override;
    void hitRight() override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void NPCDeath() override;
    void deactivateChain();
    void roadIsBlocked() override { tired(); }
    void specificReset() override;

    ChainTip* chain() const { return chain_; }
    int hammers() const { return hammers_; }
    int chains() const { return chains_; }
    void setStreaks(int hammers, int chains) {
        hammers_ = hammers;
        chains_ = chains;
    }
    int maxHealth() const { return maxHealth_; }
    int damageTaken() const { return damageTaken_; }
    bool countDamage() const { return countDamage_; }
    CCParticleSystemQuadExtra* hammerEffect() const { return hammerEffect_; }

private:
    void forgetThrow();

    int maxDamagePerPhase_ = 0, damageTaken_ = 0;
    bool countDamage_ = true;
    int maxHealth_ = 0;
    ChainTip* chain_ = nullptr;     // the ball out, or null
    ChainTip* lastTip_ = nullptr;   // retained: the last tip thrown, told when the knight goes
    int hammers_ = 0, chains_ = 0;
    bool firstActivate_ = false;
    CCParticleSystemQuadExtra* hammerEffect_ = nullptr;  // retained
};

}  // namespace glimward
