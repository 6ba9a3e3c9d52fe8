#pragma once
// A charger carrying a lit bomb. The bomb goes off, once per life, when the bomber touches the
// player, is jumped on or dies: a player inside the blast radius is hurt and thrown away, a
// yellow ring and an explosion mark the blast, and the bomber's life ends with one death call
// and one drop.
#include "NPCCharger.h"

namespace glimward {

class CCSpritePlus;

class NPCBomber : public NPCCharger {
public:
    static constexpr float kDefaultBlastRadius = 100;

    static NPC* NPCWithType(const std::string& kind);
    ~NPCBomber() override;

    // "blastRadius" (100 when absent or 0), the bomb part and the fuse and blast particles.
    void setupNPC(const platform::PlistValue& definition) override;
    // A stomp (damage kind 5) sets the bomb off instead of hurting the bomber.
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override;
    void tookDamage(int damage) override;
    // The touch itself does no contact damage: the bomb goes off.
    bool handleActorCollision(Actor* other) override;
    void detonateBomb();
    void NPCDeath() override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void setPosition(CGPoint position) override;
    void specificReset() override;

    float blastRadius() const { return blastRadius_; }
    bool bombDetonated() const { return bombDetonated_; }
    CCSpritePlus* bombSprite() const { return bombSprite_; }

private:
    float blastRadius_ = kDefaultBlastRadius;
    CCSpritePlus* bombSprite_ = nullptr;                // a part of the animated sprite
    CCParticleSystemQuadExtra* bombEffect_ = nullptr;     // retained; in the "P2" batch
    CCParticleSystemQuadExtra* explodeEffect_ = nullptr;  // retained; in the "P2" batch
    bool bombDetonated_ = false;
    bool deathDone_ = false;  // this life's death call and drops have happened
};

}  // namespace glimward
