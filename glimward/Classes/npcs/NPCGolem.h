#pragma once
// A melee enemy that also carries a laser: close up it mostly swings and sometimes fires; further
// away (up to 400 units) it fires whenever the laser is off its 10 to 15 s cooldown.
#include "NPCMelee.h"

namespace glimward {

class BaseGameEntity;

class NPCGolem : public NPCMelee {
public:
    static NPC* NPCWithType(const std::string& kind);
    ~NPCGolem() override;

    void setupNPC(const platform::PlistValue& definition) override;
    void setupFlame();
    void runCustomChaseBehaviour(float delta) override;
    void fireFlamer();
    void executeFire();
    void fireTimer();
    void fireFinished();
    void finishLaserCooldown();
    void NPCDeath() override;
    void deactivateObject(int callType) override;
    // The laser follows every move.
    void setPosition(CGPoint position) override;
    void animationFinished(const std::string& name) override;

    BaseGameEntity* fire() const { return fire_; }
    bool laserOnCooldown() const { return laserOnCooldown_; }

private:
    BaseGameEntity* fire_ = nullptr;  // retained; a child of the action layer
    CGPoint fireOffset_ = CGPointMake(20, 0);
    bool laserOnCooldown_ = false;
};

}  // namespace glimward
