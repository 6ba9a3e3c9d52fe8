#pragma once
// Something that moves and can be hurt (myType 4). A stand-in with the operations the play world
// calls until actor physics are built: damage is always taken, collisions push nothing, locks count.
#include "BaseGameEntity.h"

namespace glimward {

class Block;
class Player;

// Sides of a block an actor was pushed to by collisionReact.
enum CollisionSide { kSideNone = 0, kSideLeft = 1, kSideRight = 2, kSideBelow = 3, kSideTop = 4 };

class Actor : public BaseGameEntity {
public:
    static Actor* node();
    bool init() override;

    // Whether the damage was taken.
    virtual bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float frameFactor) {
        return true;
    }
    // Pushes the actor out of the block; the side it ended on (CollisionSide).
    virtual int collisionReact(float frameFactor, Block* block) { return kSideNone; }
    // Lands the actor on a surface at height y; whether it stands on it.
    bool collideWithGround(float frameFactor, float y, bool noFall, BaseGameEntity* ground) override { return false; }
    // True when the actor handled touching the player itself (the player is then not hurt).
    virtual bool handleActorCollision(Player* player) { return false; }
    virtual void propellActor(float x, float y, float unused) {}

    bool dead() const { return dead_; }
    void setDead(bool dead) { dead_ = dead; }
    bool jumpable() const { return jumpable_; }
    void setJumpable(bool jumpable) { jumpable_ = jumpable; }
    bool etheralMode() const { return etheralMode_; }
    void setEtheralMode(bool ethereal) { etheralMode_ = ethereal; }
    void setXVelocity(float velocity) { xVelocity_ = velocity; }
    float xVelocity() const { return xVelocity_; }
    bool hitTop() const { return hitTop_; }
    void setHitTop(bool hit) { hitTop_ = hit; }
    bool hitBottom() const { return hitBottom_; }
    void setHitBottom(bool hit) { hitBottom_ = hit; }

    // An overriding lock that stops control, and a lock for a while (0: until unlocked).
    virtual void freezeActor() { frozen_ = true; }
    virtual void unfreezeActor() { frozen_ = false; }
    virtual void lockActorForDuration(float seconds) { locked_ = true; }
    virtual void unlockActor() { locked_ = false; }
    bool frozen() const { return frozen_; }
    bool locked() const { return locked_; }

private:
    bool dead_ = false;
    bool jumpable_ = false;
    bool etheralMode_ = false;
    float xVelocity_ = 0;
    bool hitTop_ = false;
    bool hitBottom_ = false;
    bool frozen_ = false;
    bool locked_ = false;
};

}  // namespace glimward
