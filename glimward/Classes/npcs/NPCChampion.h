#pragma once
// An armoured skeleton mini-boss whose body never takes damage. After each swing it is stuck for up
// to 4 s with its brain exposed; the brain takes hits only of the element its glow does not refuse,
// and enough damage frees it early with a hurt reaction.
#include "NPCMelee.h"

namespace glimward {

class DummyHitRect;

class NPCChampion : public NPCMelee {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCChampion() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void activateHead();
    void deactivateHead();
    void specificReset() override;
    void reactToPlayer() override;
    void swingAttack() override;
    void tookDamage(int damage) override;
    void resumeFromStruggle();
    void animationFinished(const std::string& name) override;
    bool takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                            float extra) override;
    void NPCDeath() override;
    void deactivateObject(int callType) override;

    DummyHitRect* head() const { return head_; }
    bool headActive() const { return headActive_; }
    int maxDamagePerPhase() const { return maxDamagePerPhase_; }
    int damageTaken() const { return damageTaken_; }

private:
    DummyHitRect* head_ = nullptr;  // retained
    bool headActive_ = false;
    int maxDamagePerPhase_ = 0;
    int damageTaken_ = 0;
};

}  // namespace glimward
