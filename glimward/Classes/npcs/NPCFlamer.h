#pragma once
// An enemy with a flamethrower on its back: it chases the player and, once he is within 150 units
// sideways, stops and sprays a damaging jet in front of its gun for 2 to 4 s. The jet's element
// follows the enemy's immunity: immune to fire (0) sprays fire, anything else frost. The jet lives
// as long as the enemy; between attacks it is off and asleep.
#include "NPC.h"

namespace glimward {

class BaseGameEntity;
class CCSpritePart;

// Where the jet sits: x times the facing direction, y as is.
constexpr float kFlameOffsetX = 103, kLaserOffsetX = 25, kJetOffsetY = -8;
// z of a jet on the action layer.
constexpr int kJetZ = 51;

class NPCFlamer : public NPC {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCFlamer() override;

    void setupNPC(const platform::PlistValue& definition) override;
    // Makes the jet: a damaging block, or for the laser enemy a beam.
    virtual void setupFlame();
    void specificReset() override { setReadyToAttack(true); }
    void reactToPlayer() override;
    void runCustomChaseBehaviour(float delta) override;
    void fireFlamer();
    virtual void executeFire();
    void fireTimer();
    void fireFinished();
    void attackFinished() override;
    void NPCDeath() override;
    // The jet follows every move.
    void setPosition(CGPoint position) override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void animationFinished(const std::string& name) override;

    BaseGameEntity* fire() const { return fire_; }
    CGPoint fireOffset() const { return fireOffset_; }
    float counterIdx() const { return counterIdx_; }
    CCParticleSystemQuadExtra* fireEffect() const { return fireEffect_; }
    CCParticleSystemQuadExtra* smokeEffect() const { return smokeEffect_; }

protected:
    // Retains the jet and puts it on the action layer at its z, taking it from where it was.
    void setFire(BaseGameEntity* jet);
    void setFireOffset(CGPoint offset) { fireOffset_ = offset; }
    // Points the muzzle effect the way the enemy faces and restarts it.
    void restartMuzzle();
    void switchJetOff();

private:
    BaseGameEntity* fire_ = nullptr;  // retained; a child of the action layer
    CGPoint fireOffset_ = CGPointMake(kFlameOffsetX, kJetOffsetY);
    float counterIdx_ = 0;
    CCParticleSystemQuadExtra* fireEffect_ = nullptr;   // retained
    CCParticleSystemQuadExtra* smokeEffect_ = nullptr;  // retained
    CCSpritePart* gunSprite_ = nullptr;       // parts of the body
    CCSpritePart* backpackSprite_ = nullptr;
};

// The flamer whose gun fires a laser beam.
class NPCLaser : public NPCFlamer {
public:
    static NPC* NPCWithType(const std::string& kind);
    void setupFlame() override;
    void executeFire() override;
};

// A beam of the enemy's element ("Fire" for immunity 0, else "Frost"), 400 long, at the enemy;
// null without a play layer.
BaseGameEntity* makeEnemyLaser(NPC* owner);
// Takes the jet from where it was and files it on the play layer's action layer at z 51.
void placeJetOnActionLayer(BaseGameEntity* jet);
// A jet switched off between attacks: inactive and asleep (null is fine).
void sleepJet(BaseGameEntity* jet);
// How long a spray lasts: 3 + (2r - 1) s, so 2 to 4 s.
float sprayDuration();
// "fromFire" ended: the queued animation, then the attack's end.
void endFireAttack(NPC* npc);

}  // namespace glimward
