#pragma once
// A level object that moves under its own physics (myType 4): driven horizontal velocity and
// gravity with a temporary modifier, launches damped by a weight class, an ordinary lock and a
// freeze, a blinking ethereal mode after a hit, the push out of a block met in the collision pass,
// and health and death flags. Subclasses override the hooks and either call updateMovement every
// frame or move themselves. Speeds are points per 1/60 s frame; every step is scaled by the frame
// factor.
#include <cstdint>
#include <string>

#include "BaseGameEntity.h"

namespace glimward {

class Block;
class CCSpriteBatchNode;

// Sides of a block an actor was pushed to by collisionReact.
enum CollisionSide { kSideNone = 0, kSideLeft = 1, kSideRight = 2, kSideBelow = 3, kSideTop = 4 };

// Action tags the actor owns.
enum ActorActionTag { kTagGravityModifier = 101, kTagTimedLock = 115 };

class Actor : public BaseGameEntity {
public:
    static Actor* node();
    bool init() override;

    // ---- movement ----
    // applyVelocity, then applyGravity unless gravity is ignored.
    void updateMovement(float frameFactor);
    // Accelerates towards xMaxVel in the facing direction (brakes when frozen or at the limit);
    // moves unless locked.
    void applyVelocity(float frameFactor);
    // Falls (the limit is tested before adding), rides a vertical lock, reports the start of a fall.
    void applyGravity(float frameFactor);
    // Launch: a non-zero x replaces the velocity and fades; a positive y lifts by 8 and calls
    // actorPropelled. The third value is unused.
    virtual void propellActor(float x, float y, float unused);
    virtual void actorPropelled() {}
    // Weight 1 halves, 2 keeps a fifth, 3 cancels, others keep the force.
    float calculateWeightMod(float force) const;

    // ---- locks ----
    bool isLocked() const { return locked_ || superiorLock_; }
    bool locked() const { return locked_; }
    bool superiorLock() const { return superiorLock_; }
    virtual void freezeActor() { superiorLock_ = true; }
    virtual void unfreezeActor() { superiorLock_ = false; }
    // 0: until unlockActor. A second timed lock replaces the first timer.
    virtual void lockActorForDuration(float seconds);
    virtual void unlockActor() { locked_ = false; }

    // ---- gravity ----
    // Modifier 1 or duration 0 schedules no reset; a new call replaces a pending reset.
    virtual void applyGravityModifer(float modifier, float duration);
    void resetGravityModifier() { applyGravityModifer(1.0f, 0); }
    // Strength times the modifier.
    float gravity() const { return gravity_ * gravityModifier_; }
    void setGravity(float gravity) { gravity_ = gravity; }
    float gravityModifier() const { return gravityModifier_; }
    void setGravityModifier(float modifier) { gravityModifier_ = modifier; }

    // ---- ethereal ----
    // Blinks for 1.3 s at opacity 200; ends after 1.4 s.
    virtual void activateEtheral();
    void deactivateEtheral();
    virtual void restoreFromEtheral() {}

    // ---- collisions and hooks ----
    // Pushes the actor out of the block; the side it ended on (CollisionSide), 4 only for the first
    // support of a pass. The frame value is not read.
    virtual int collisionReact(float frameFactor, Block* block);
    // A part hands its collision to its owner.
    virtual int forwardedCollisionReact(float frameFactor, Block* block) { return collisionReact(frameFactor, block); }
    // A downward velocity stops; a new fall can be reported.
    void hitGround() override;
    virtual void hitLeft() {}
    virtual void hitRight() {}
    virtual void beganFalling() {}
    virtual void turnTowardsPosition(float x) {}
    // Whether the damage was taken.
    virtual bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) {
        return true;
    }
    // Damage through one of the actor's hit boxes, by part number; refused unless an owner handles it.
    virtual bool takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                                    float extra) {
        return false;
    }
    // True when the actor handled being touched by the other actor itself.
    virtual bool handleActorCollision(Actor* other) { return false; }

    // ---- facing ----
    virtual void flip(bool flipped) { setFlipX(flipped); }
    virtual bool isFlipped() const { return flipX(); }
    virtual void turnAround() { setFlipX(!flipX()); }

    // The name of the animation the actor is playing ("run"...); empty for actors without named
    // animations.
    virtual std::string activeAnimation() const { return std::string(); }

    // Flash outline in the packed colour 0xBBGGRR, unless the sprite already has one.
    void showStrokeWithColor(uint32_t color);

    // ---- properties ----
    CCSpritePlus* sprite() const { return sprite_; }
    void setSprite(CCSpritePlus* sprite) { sprite_ = sprite; }
    CGPoint targetPosition() const { return targetPosition_; }
    void setTargetPosition(CGPoint position) { targetPosition_ = position; }
    int actorWeight() const { return actorWeight_; }
    void setActorWeight(int weight) { actorWeight_ = weight; }
    bool hitTop() const { return hitTop_; }
    void setHitTop(bool hit) { hitTop_ = hit; }
    bool hitBottom() const { return hitBottom_; }
    void setHitBottom(bool hit) { hitBottom_ = hit; }
    bool etheralMode() const { return etheralMode_; }
    void setEtheralMode(bool ethereal) { etheralMode_ = ethereal; }
    bool keyActive() const { return keyActive_; }
    void setKeyActive(bool active) { keyActive_ = active; }
    bool dead() const { return dead_; }
    void setDead(bool dead) { dead_ = dead; }
    bool dontDie() const { return dontDie_; }
    void setDontDie(bool dontDie) { dontDie_ = dontDie; }
    bool ignoreDamage() const { return ignoreDamage_; }
    void setIgnoreDamage(bool ignore) { ignoreDamage_ = ignore; }
    bool ignoreGravity() const { return ignoreGravity_; }
    void setIgnoreGravity(bool ignore) { ignoreGravity_ = ignore; }
    bool jumpable() const { return jumpable_; }
    void setJumpable(bool jumpable) { jumpable_ = jumpable; }
    bool fadeVelocity() const { return fadeVelocity_; }
    void setFadeVelocity(bool fade) { fadeVelocity_ = fade; }
    bool falling() const { return falling_; }
    void setFalling(bool falling) { falling_ = falling; }
    float yVelocity() const { return yVelocity_; }
    void setYVelocity(float velocity) { yVelocity_ = velocity; }
    float xVelocity() const { return xVelocity_; }
    void setXVelocity(float velocity) { xVelocity_ = velocity; }
    float xMaxVel() const { return xMaxVel_; }
    void setXMaxVel(float velocity) { xMaxVel_ = velocity; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    int health() const { return health_; }
    void setHealth(int health) { health_ = health; }
    int startHealth() const { return startHealth_; }
    void setStartHealth(int health) { startHealth_ = health; }
    CCSpriteBatchNode* flashBatchParent() const { return flashBatchParent_; }
    void setFlashBatchParent(CCSpriteBatchNode* batch) { flashBatchParent_ = batch; }

protected:
    void etheralTimeUp(float) { deactivateEtheral(); }

private:
    CCSpritePlus* sprite_ = nullptr;  // not owned
    bool locked_ = false;
    bool superiorLock_ = false;
    CGPoint targetPosition_;
    int actorWeight_ = 0;
    bool hitTop_ = false;
    bool hitBottom_ = false;
    bool etheralMode_ = false;
    bool keyActive_ = false;
    bool dead_ = false;
    bool dontDie_ = false;
    bool ignoreDamage_ = false;
    bool ignoreGravity_ = false;
    bool jumpable_ = false;
    bool fadeVelocity_ = false;
    bool falling_ = false;
    float gravity_ = 0;
    float yVelocity_ = 0;
    float xVelocity_ = 0;
    float xMaxVel_ = 0;
    float speed_ = 0;
    int health_ = 0;
    int startHealth_ = 0;
    CCSpriteBatchNode* flashBatchParent_ = nullptr;  // not owned
    float gravityModifier_ = 1.0f;
};

}  // namespace glimward
