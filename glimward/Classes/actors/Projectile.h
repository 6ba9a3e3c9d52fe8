#pragma once
// A shot (myType 2; a laser beam uses 3). A stand-in with what the collision pass reads and sets
// until projectiles are built: whom it aims at, its damage and push, and how it ends.
#include "Actor.h"

namespace glimward {

// projTarget: 0 the player, 1 enemies, anything else both.
enum ProjectileTarget { kProjTargetPlayer = 0, kProjTargetEnemies = 1, kProjTargetBoth = 2 };
// How the next deactivation looks: 0 hit, 1 fade, 3 bounce off and fade, 4 absorbed, 5 special.
enum ProjectileEnding { kProjHit = 0, kProjFade = 1, kProjBounceOff = 3, kProjAbsorbed = 4, kProjSpecial = 5 };

class Projectile : public Actor {
public:
    // Autoreleased.
    static Projectile* node();
    bool init() override;

    int projType() const { return projType_; }
    void setProjType(int type) { projType_ = type; }
    int projTarget() const { return projTarget_; }
    void setProjTarget(int target) { projTarget_ = target; }
    int damage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    float xVelMod() const { return xVelMod_; }
    float yVelMod() const { return yVelMod_; }
    void setVelMod(float x, float y) {
        xVelMod_ = x;
        yVelMod_ = y;
    }
    int deactivate() const { return deactivate_; }
    void setDeactivate(int ending) { deactivate_ = ending; }

    // Leaves the collision registry; ending is the kind handed in (ProjectileEnding).
    void deactivateObject(int ending) override;
    int lastEnding() const { return lastEnding_; }

private:
    int projType_ = 0;
    int projTarget_ = kProjTargetEnemies;
    int damage_ = 1;
    float xVelMod_ = 0, yVelMod_ = 0;
    int deactivate_ = kProjHit;
    int lastEnding_ = -1;
};

}  // namespace glimward
