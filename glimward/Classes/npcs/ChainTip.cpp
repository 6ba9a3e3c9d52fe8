/*
 * A ball on a chain. Init loads the ball's frame and builds the chain, which the tip retains and
 * adds to the play world's action layer. fireChainFromPos places both at the start, registers the
 * ball for collisions and runs an out-and-back move whose end calls chainFinished; each
 * setPosition along the way also moves the chain. chainFinished unregisters the ball, tells the
 * thrower once, and removes the chain and the ball from their parents.
 */
#include "ChainTip.h"

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "MVChain.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
constexpr int kTagThrow = 0;
constexpr int kEndOfThrow = 3;
constexpr int kChainZ = 88;
constexpr float kEaseRate = 1.4f;
constexpr int kChainProjectileType = 5;
}  // namespace

ChainTip* ChainTip::createChainTip(const std::string& tipFrame, const std::string& chainImage, ChainThrower* thrower) {
    ChainTip* tip = new ChainTip();
    return ccAutoreleased(tip, tip->initChainTip(tipFrame, chainImage, thrower));
}

bool ChainTip::initChainTip(const std::string& tipFrame, const std::string& chainImage, ChainThrower* thrower) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(tipFrame);
    // The frame is checked before the base init, so a missing frame only logs and returns false.
    if (!frame) {
        platform::logLine("ChainTip: no frame " + tipFrame + "; no chain is thrown");
        return false;
    }
    if (!Projectile::init()) return false;
    setDisplayFrame(frame);
    MVChain* chain = MVChain::createChain(chainImage);
    if (!chain) return false;
    delegate_ = thrower;
    setVisible(false);
    setBaseRotation(0);
    setHasLight(false);
    setVelMod(0, 0);
    setDamage(1);
    setProjType(kChainProjectileType);
    setMyType(kEntityProjectile);
    // The hit radius is the frame's height.
    setRadius(textureRect().size.height);
    chain_ = chain;
    // The tip holds its own reference besides the action layer's; chainFinished or the destructor
    // gives it up.
    chain_->retain();
    chain_->setVisible(false);
    PlayWorld* play = GameManager::sharedState()->playWorld();
    if (play && play->actionLayer()) play->actionLayer()->addChild(chain_, kChainZ);
    return true;
}

ChainTip::~ChainTip() {
    if (chain_) chain_->release();
}

void ChainTip::fireChainFromPos(CGPoint from, CGPoint to, float legSeconds) {
    if (chain_) {
        chain_->setPosition(from);
        chain_->setVisible(true);
    }
    setPosition(from);
    float degrees = 0;
    // The ball is turned to the slope, half a turn more when thrown to the right; without a slope
    // it keeps its rotation.
    if (chainSlopeDegrees(from, to, &degrees)) setRotation(from.x < to.x ? degrees + 180 : degrees);
    // activateObject stops all actions, so it must run before the flight starts or it would cancel
    // the flight.
    activateObject(0);
    // Each leg takes legSeconds, so 0.5 gives a one-second throw.
    CCAction* flight = CCSequence::actions(
        CCEaseOut::actionWithAction(CCMoveTo::actionWithDuration(legSeconds, to), kEaseRate),
        CCEaseIn::actionWithAction(CCMoveTo::actionWithDuration(legSeconds, from), kEaseRate),
        CCCallFunc::actionWithTarget(this, &ChainTip::chainFinished));
    flight->setTag(kTagThrow);
    runAction(flight);
}

void ChainTip::activateObject(int) {
    setActivated(true);
    stopAllActions();
    if (playWorld()) playWorld()->registerForCollision(this);
    setVisible(true);
}

void ChainTip::deactivateObject(int mode) {
    // Any other mode returns at once.
    if (mode != kEndOfThrow) return;
    setActivated(false);
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    stopAllActions();
    finalAnimFinished();
}

void ChainTip::setPosition(CGPoint position) {
    Projectile::setPosition(position);
    // Every step of the move actions passes through here, so the chain follows the ball.
    if (chain_) chain_->updateToPos(position);
}

void ChainTip::chainFinished() {
    // The parent may hold the last reference.
    retain();
    stopAllActions();
    deactivateObject(kEndOfThrow);
    // The delegate is cleared before the call, so the thrower hears only once even if
    // chainFinished runs again.
    ChainThrower* thrower = delegate_;
    delegate_ = nullptr;
    if (thrower) thrower->chainFinished();
    if (chain_) {
        chain_->removeFromParentAndCleanup(true);
        chain_->release();
        // Cleared so that the destructor does not release the chain a second time.
        chain_ = nullptr;
    }
    removeFromParentAndCleanup(true);
    // This may destroy the tip, so nothing may follow it.
    release();
}

}  // namespace glimward
