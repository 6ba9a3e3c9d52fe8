#pragma once
// A pooled shot (myType 2; a laser beam uses 3): made once under a name, hidden until fired, flies
// in a straight line without gravity and ends by timing out, hitting, being absorbed, bouncing off
// or striking a block; then it is hidden and ready to be fired again. Its look, size, hit sound and
// end burst come from the projectile animation description under its name; an optional particle
// trail follows it. The play layer tests it against targets and stores the ending in `deactivate`.
//
// During a bounce-off the bezier move alone decides the position: the flight step stops and the
// trail follows the projectile.
#include <string>

#include "Actor.h"

namespace glimward {

class CCAction;
class CCParticleSystemQuadExtra;
class CCSpriteFrame;

// projTarget: 0 the player, 1 enemies, anything else both.
enum ProjectileTarget { kProjTargetPlayer = 0, kProjTargetEnemies = 1, kProjTargetBoth = 2 };
// How the next deactivation looks: 0 hit, 1 time out (fade), 3 bounce off and fade, 4 absorbed,
// 5 struck a block or the ground.
enum ProjectileEnding { kProjHit = 0, kProjFade = 1, kProjBounceOff = 3, kProjAbsorbed = 4, kProjSpecial = 5 };
// projMode: an arrow neither mirrors its sprite by direction nor pulses.
enum ProjectileMode { kProjModeNormal = 0, kProjModeArrow = 1 };
// Damage types a projectile's name gives.
enum ProjectileDamageType { kProjTypeFire = 0, kProjTypeFrost = 1, kProjTypeMagic = 4 };

class Projectile : public Actor {
public:
    // Autoreleased; null (one log line) when "<name>_start_001.png" is not a loaded frame. The
    // trail file may be null.
    static Projectile* createProjectile(const std::string& name, CGPoint speed, float maxDuration,
                                        const std::string* emitterFile);
    virtual bool initWithSpriteFrameName(const std::string& name, CGPoint speed, float maxDuration,
                                         const std::string* emitterFile);
    // A bare projectile without frames or animations (what the collision pass needs).
    bool init() override;
    ~Projectile() override;

    // 0 fire for "kProjFire", 1 frost for "kProjFrost", else 4 magic; 0 without a name.
    static int getProjTypeFromName(const std::string* name);

    // Fires; a projectile still in flight is left alone.
    void activateObject(int unused) override;
    // The flight step: direction x speed x, and speed y, times the entity's frame delta.
    void update(float seconds) override;
    // Ends the flight with the kind (ProjectileEnding); nothing unless in flight.
    void deactivateObject(int ending) override;
    // A block was met: ends with kind 5.
    int collisionReact(float frameFactor, Block* block) override;
    // Ends with kind 5 when the surface top lies above the projectile.
    bool collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) override;
    // The flight time ran out.
    void maxDuration();

    void changeSpeed(float x, float y) {
        bulletSpeedX_ = x;
        bulletSpeedY_ = y;
    }
    // The current scale becomes the one to return to and the base of the pulse.
    void setBaseScale();
    // Also scale the trail.
    void setScale(float scale) override;
    // Also move the trail.
    void setPosition(CGPoint position) override;
    // An end burst from the particle file (grouped, in the "P2" batch); nothing for an empty
    // name, refused (one log line) for a name outside the bundle.
    void setupHitEffect(const std::string& file);
    // The middle animation, when there is one.
    void runLoopedAnimation();
    struct Circle {
        CGPoint centre;
        float radius;
    };
    Circle circle() const { return {position(), radius_}; }

    // Hooks for subclasses: after construction; true when a subclass handles ending 5 itself.
    virtual void specificSetup() {}
    virtual bool specialDeactivate() { return false; }

    // Endings.
    void fadeAndDeactivate();
    void bounceOffAndFade();
    void finalAnimFinished();

    // ---- properties ----
    float bulletSpeedX() const { return bulletSpeedX_; }
    float bulletSpeedY() const { return bulletSpeedY_; }
    float bulletMaxDuration() const { return bulletMaxDuration_; }
    void setBulletMaxDuration(float seconds) { bulletMaxDuration_ = seconds; }
    float bulletDirection() const { return bulletDirection_; }
    void setBulletDirection(float direction) { bulletDirection_ = direction; }
    float startScaleX() const { return startScaleX_; }
    float startScaleY() const { return startScaleY_; }
    int projType() const { return projType_; }
    void setProjType(int type) { projType_ = type; }
    int projTarget() const { return projTarget_; }
    void setProjTarget(int target) { projTarget_ = target; }
    int projMode() const { return projMode_; }
    void setProjMode(int mode) { projMode_ = mode; }
    int damage() const { return damage_; }
    void setDamage(int damage) { damage_ = damage; }
    float xVelMod() const { return xVelMod_; }
    float yVelMod() const { return yVelMod_; }
    void setVelMod(float x, float y) {
        xVelMod_ = x;
        yVelMod_ = y;
    }
    float baseRotation() const { return baseRotation_; }
    void setBaseRotation(float rotation) { baseRotation_ = rotation; }
    CCParticleSystemQuadExtra* emitter() const { return emitter_; }
    CCParticleSystemQuadExtra* hitEffect() const { return hitEffect_; }
    CCAction* startAnim() const { return startAnim_; }
    void setStartAnim(CCAction* action) { retainInto(startAnim_, action); }
    CCAction* middleAnim() const { return middleAnim_; }
    void setMiddleAnim(CCAction* action) { retainInto(middleAnim_, action); }
    CCAction* absorbAnim() const { return absorbAnim_; }
    void setAbsorbAnim(CCAction* action) { retainInto(absorbAnim_, action); }
    CCAction* hitAnim() const { return hitAnim_; }
    void setHitAnim(CCAction* action) { retainInto(hitAnim_, action); }
    CCSpriteFrame* firstFrame() const { return firstFrame_; }
    const std::string& projName() const { return projName_; }
    const std::string& hitSound() const { return hitSound_; }
    void setHitSound(const std::string& file) { hitSound_ = file; }
    bool useEmitter() const { return useEmitter_; }
    bool useHitEffect() const { return useHitEffect_; }
    bool needsTransformReset() const { return needsTransformReset_; }
    void setNeedsTransformReset(bool reset) { needsTransformReset_ = reset; }
    int deactivate() const { return deactivate_; }
    void setDeactivate(int ending) { deactivate_ = ending; }
    bool hasLight() const { return hasLight_; }
    void setHasLight(bool light) { hasLight_ = light; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }

private:
    static void retainInto(CCAction*& slot, CCAction* action);
    void endAsHit();
    void playHitEffect();
    void stopTrail();

    float bulletSpeedX_ = 0, bulletSpeedY_ = 0;
    float bulletMaxDuration_ = 0;
    float bulletDirection_ = 1.0f;
    float startScaleX_ = 1.0f, startScaleY_ = 1.0f;
    int projType_ = kProjTypeFire;
    int projTarget_ = kProjTargetPlayer;
    int projMode_ = kProjModeNormal;
    int damage_ = 1;
    float xVelMod_ = 0, yVelMod_ = 0;
    float baseRotation_ = 0;
    CCParticleSystemQuadExtra* emitter_ = nullptr;    // retained
    CCParticleSystemQuadExtra* hitEffect_ = nullptr;  // retained
    CCAction* startAnim_ = nullptr;                   // the four retained
    CCAction* middleAnim_ = nullptr;
    CCAction* absorbAnim_ = nullptr;
    CCAction* hitAnim_ = nullptr;
    CCSpriteFrame* firstFrame_ = nullptr;  // retained
    std::string projName_;
    std::string hitSound_;
    bool useEmitter_ = false;
    bool useHitEffect_ = false;
    bool needsTransformReset_ = false;
    int deactivate_ = kProjHit;
    bool hasLight_ = false;
    float radius_ = 0;
};

}  // namespace glimward
