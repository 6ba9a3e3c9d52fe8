#pragma once
// An invisible extra hit zone of a large enemy (myType 8 until the owner changes it). It never
// draws, moves or runs by itself: it sits where its owner put it or follows a node, and hands the
// hits it receives to its owner with its part number. It is live only between its activateObject
// and deactivateObject; owners switch their boxes off before they go away, since the box retains
// neither its owner nor the node it follows.
#include "Actor.h"

namespace glimward {

class DummyHitRect : public Actor {
public:
    // Autoreleased; follow may be null (the box then stays where it is placed).
    static DummyHitRect* dummyWithTag(int tag, Actor* owner, CCNode* follow, float width, float height);
    bool initDummyWithTag(int tag, Actor* owner, CCNode* follow, float width, float height);
    ~DummyHitRect() override;

    // Refused unless extendsDamage; then the owner's answer for this part.
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) override;
    // Centred on the box; a following box first moves onto the node, in the owner's parent space.
    CGRect rect() override;
    // It follows the sprite it is locked to.
    bool hasPlainRect() const override { return false; }
    // Only (un)registers for collision: the owner decides when a part is live.
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    bool collideWithGround(float frameDelta, float y, bool flag, BaseGameEntity* ground) override { return false; }
    // 0 unless extendsCollision; then the owner's forwarded reaction.
    int collisionReact(float frameFactor, Block* block) override;
    // Boxes ignore time warps and gravity items.
    void applyTimeWarp(float value, float duration) override {}
    void applyGravityModifer(float modifier, float duration) override {}

    int myTag() const { return myTag_; }
    Actor* myParent() const { return myParent_; }
    CCNode* lockedToSprite() const { return lockedToSprite_; }
    bool isLockedToSprite() const { return isLockedToSprite_; }
    void setIsLockedToSprite(bool locked) { isLockedToSprite_ = locked; }
    bool extendsDamage() const { return extendsDamage_; }
    void setExtendsDamage(bool extends) { extendsDamage_ = extends; }
    bool extendsCollision() const { return extendsCollision_; }
    void setExtendsCollision(bool extends) { extendsCollision_ = extends; }
    bool immuneToRanged() const { return immuneToRanged_; }
    void setImmuneToRanged(bool immune) { immuneToRanged_ = immune; }
    // Element immunity: 0 fire, 1 frost, 7 none.
    int immunity() const { return immunity_; }
    void setImmunity(int immunity) { immunity_ = immunity; }
    int damageType() const { return damageType_; }
    void setDamageType(int type) { damageType_ = type; }

private:
    int myTag_ = 0;
    Actor* myParent_ = nullptr;       // not retained
    CCNode* lockedToSprite_ = nullptr;  // not retained
    PlayWorld* registeredWith_ = nullptr;  // not owned; set while live
    bool isLockedToSprite_ = false;
    bool extendsDamage_ = false;
    bool extendsCollision_ = false;
    bool immuneToRanged_ = false;
    int immunity_ = 7;
    int damageType_ = 0;
};

// An owner's teardown: unregisters the box while its level still stands, then releases it and
// clears the slot (null is fine).
void releaseHitBox(DummyHitRect*& box);

}  // namespace glimward
