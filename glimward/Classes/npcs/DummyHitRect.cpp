/*
 * An invisible box that stands in for part of an actor in collisions. It can follow a node, and it
 * forwards damage and block collisions to its owner under its tag. It registers with the collision
 * registry of the play world that is current when it is activated. deactivateObject, the
 * destructor and releaseHitBox unregister it only while that world is still the live one.
 */
#include "DummyHitRect.h"

#include "GameManager.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

DummyHitRect* DummyHitRect::dummyWithTag(int tag, Actor* owner, CCNode* follow, float width, float height) {
    DummyHitRect* box = new DummyHitRect();
    return ccAutoreleased(box, box->initDummyWithTag(tag, owner, follow, width, height));
}

bool DummyHitRect::initDummyWithTag(int tag, Actor* owner, CCNode* follow, float width, float height) {
    if (!Actor::init()) return false;
    myTag_ = tag;
    myParent_ = owner;
    lockedToSprite_ = follow;
    // Following is on only when a node is given.
    isLockedToSprite_ = follow != nullptr;
    setMyType(kEntityHitRect);
    setMyCustomType(1);
    setBaseSpriteWidth(width);
    setSpriteWidth(width);
    setBaseSpriteHeight(height);
    setSpriteHeight(height);
    setVisible(false);
    setPlayLayer(GameManager::sharedState()->playLayer());
    return true;
}

DummyHitRect::~DummyHitRect() {
    // The registry retains a live box, so this only matters once the level dropped its lists.
    if (registeredWith_ && registeredWith_ == GameManager::sharedState()->playWorld())
        registeredWith_->unregisterFromCollision(this);
}

bool DummyHitRect::takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) {
    // Without the flag or an owner the damage is refused; otherwise the owner decides, told which
    // part was hit by myTag_.
    if (!extendsDamage_ || !myParent_) return false;
    return myParent_->takeDamageFromPart(myTag_, source, pushX, pushY, damage, damageType, extra);
}

CGRect DummyHitRect::rect() {
    if (isLockedToSprite_ && lockedToSprite_) {
        CGPoint at = lockedToSprite_->position();
        // The followed node's position goes to world space, then into the owner's parent space.
        if (CCNode* holder = lockedToSprite_->parent()) at = holder->convertToWorldSpace(at);
        if (CCNode* space = myParent_ ? myParent_->parent() : nullptr) at = space->convertToNodeSpace(at);
        setPosition(at);
    }
    const CGPoint at = position();
    // The rect is centred on the position: at (100, 50), a 20 × 10 box gives a rect from (90, 45).
    return CGRectMake(at.x - spriteWidth() / 2, at.y - spriteHeight() / 2, spriteWidth(), spriteHeight());
}

// A box made for a level that is gone must not reach that level's registry: only the live one is used.
void DummyHitRect::activateObject(int) {
    if (!playWorld() || playWorld() != GameManager::sharedState()->playWorld()) return;
    playWorld()->registerForCollision(this);
    // Remembered so that unregistering goes to this same registry.
    registeredWith_ = playWorld();
}

void DummyHitRect::deactivateObject(int) {
    if (registeredWith_ && registeredWith_ == GameManager::sharedState()->playWorld())
        registeredWith_->unregisterFromCollision(this);
    // Cleared in every case, so a second call does nothing.
    registeredWith_ = nullptr;
}

int DummyHitRect::collisionReact(float frameFactor, Block* block) {
    // Forwarded like damage, under the same flag-and-owner rule.
    if (!extendsCollision_ || !myParent_) return 0;
    return myParent_->forwardedCollisionReact(frameFactor, block);
}

// Takes the caller's pointer by reference and nulls it, so a second call on it does nothing.
void releaseHitBox(DummyHitRect*& box) {
    if (!box) return;
    // After the level is gone its registry went with it.
    if (box->playWorld() && box->playWorld() == GameManager::sharedState()->playWorld()) box->deactivateObject(kCallDirect);
    box->release();
    box = nullptr;
}

}  // namespace glimward
