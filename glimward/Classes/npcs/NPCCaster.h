#pragma once
// An enemy that shoots at the player from a fixed pool of projectiles once he is within range
// while it chases him. The pool is made at set-up from the definition's "b..." settings.
#include <vector>

#include "NPC.h"

namespace glimward {

class Projectile;

class NPCCaster : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCCaster() override;

    void setupNPC(const platform::PlistValue& definition) override;
    // The attack timing and range every caster kind reads.
    void commonCasterSetup(const platform::PlistValue& definition);
    void specificReset() override;
    void reactToPlayer() override;
    void runCustomChaseBehaviour(float delta) override;
    void initiateAttack();
    // Launches the next free projectile of the pool.
    virtual void executeAttack();
    void attackFinished() override;

    float attackDelay() const { return attackDelay_; }
    void setAttackDelay(float seconds) { attackDelay_ = seconds; }
    float attackDistance() const { return attackDistance_; }
    void setAttackDistance(float distance) { attackDistance_ = distance; }
    float attackScanCounter() const { return attackScanCounter_; }
    void setAttackScanCounter(float delta) { attackScanCounter_ = delta; }
    int maxProjectiles() const { return maxProjectiles_; }
    const std::vector<Projectile*>& projectileContainer() const { return projectileContainer_; }
    int projectileSwitcher() const { return projectileSwitcher_; }
    CGPoint projectileOffset() const { return projectileOffset_; }
    bool attackQueued() const { return attackQueued_; }
    Projectile* activeProj() const { return activeProj_; }
    void forgetActiveProj() { activeProj_ = nullptr; }

private:
    void releasePool();

    float attackDelay_ = 0, attackDistance_ = 0, attackScanCounter_ = 0;
    std::vector<Projectile*> projectileContainer_;  // retained; the effects sheet draws them
    int maxProjectiles_ = 0;
    int projectileSwitcher_ = 0;
    CGPoint projectileOffset_;
    bool attackQueued_ = false;
    Projectile* activeProj_ = nullptr;  // one of the pool
};

}  // namespace glimward
