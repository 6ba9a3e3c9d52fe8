/*
 * Implements an enemy that shoots from a pool of retained projectiles made at set-up and sized
 * from the definition's shot duration and interval. While chasing, the player's range is tested
 * only once the scan counter passes its threshold; an attack then freezes the actor, plays
 * "attack" and fires the next free shot after attackDelay_. An attack started during the "getHit"
 * animation is only queued: the actor stays frozen and ignores damage until a later scan either
 * attacks or, with the player out of range, releases it.
 */
#include "NPCCaster.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "GameManager.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "Player.h"
#include "Projectile.h"
#include "StateMachine.h"
#include "base/ccCreate.h"
#include "support/ccRandom.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// The accumulated delta must exceed this before a range test runs.
constexpr float kRangeTestEvery = 10;
constexpr int kFallbackPool = 2;
constexpr float kShotPush = 4;
}  // namespace

NPC* NPCCaster::NPCWithType(const std::string& kind) {
    NPCCaster* npc = new NPCCaster();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCCaster::~NPCCaster() { releasePool(); }

void NPCCaster::releasePool() {
    for (Projectile* shot : projectileContainer_) shot->release();
    projectileContainer_.clear();
    activeProj_ = nullptr;
}

void NPCCaster::commonCasterSetup(const platform::PlistValue& d) {
    attackDelay_ = levelReal(d, "attackDelay");
    setAttackCooldown(levelReal(d, "attackCooldown"));
    // Dividing by 2^31 maps a non-negative 31-bit draw into [0, 1), so each caster's reach is
    // stretched by up to 10%: r = 0.5 gives attackDistance * 1.05.
    const float r = float(ccRandom()) / 2147483648.0f;
    attackDistance_ = levelReal(d, "attackDistance") * (1 + 0.1f * r);
    setReadyToAttack(true);
}

void NPCCaster::setupNPC(const platform::PlistValue& d) {
    commonCasterSetup(d);
    const float speed = levelReal(d, "bSpeed");
    const float duration = levelReal(d, "bDur");
    const float interval = levelReal(d, "bInt");
    float scale = levelReal(d, "bScale");
    // A zero scale is read as unset.
    if (scale == 0) scale = 1;
    const std::string type = levelString(d, "bType");
    const bool arrow = levelBool(d, "useArrow");
    projectileOffset_ = levelPoint(d, "projectileOffset");
    if (type.empty()) {
        maxProjectiles_ = 0;  // a kind that shoots nothing (the digger strikes from below)
    } else if (interval > 0) {
        // Enough shots for one lifetime plus a spare, e.g. bDur 3 and bInt 1 give ceil(3) + 1 = 4.
        maxProjectiles_ = int(std::ceil(duration / interval)) + 1;
    } else {
        platform::logLine("NPCCaster: " + npcID() + " has no positive \"bInt\"; its pool holds " +
                          std::to_string(kFallbackPool));
        maxProjectiles_ = kFallbackPool;
    }
    // Emptying the old pool first lets setupNPC run again without leaking retained shots.
    releasePool();
    // Without a play world the pool stays empty and executeAttack never fires.
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) {
        projectileContainer_.reserve(size_t(std::max(maxProjectiles_, 0)));
        for (int i = 0; i < maxProjectiles_; ++i) {
            Projectile* shot = play->createProjectile(CGPointZero, scale, CGPointMake(speed, 0), duration, type,
                                                      nullptr, arrow ? 1 : 0);
            // A failed creation stops filling, so the pool can hold fewer than maxProjectiles_.
            if (!shot) break;
            shot->setProjTarget(kProjTargetPlayer);
            shot->setVelMod(kShotPush, kShotPush);
            shot->retain();
            projectileContainer_.push_back(shot);
        }
    }
    projectileSwitcher_ = 0;
    NPC::setupNPC(d);
}

void NPCCaster::specificReset() {
    setReadyToAttack(true);
    for (Projectile* shot : projectileContainer_) {
        shot->deactivateObject(kProjFade);
        shot->setVisible(false);
    }
}

void NPCCaster::reactToPlayer() {
    activateChaseMode();
    NPC::reactToPlayer();
}

void NPCCaster::runCustomChaseBehaviour(float delta) {
    // The counter keeps growing while the caster is not ready, so after a long cooldown the first
    // test runs at once.
    if (!readyToAttack() || attackScanCounter_ <= kRangeTestEvery) {
        attackScanCounter_ += delta;
        return;
    }
    attackScanCounter_ = 0;
    Player* player = targetPlayer();
    if (player && std::fabs(player->position().x - position().x) < attackDistance_) {
        facePlayer();
        initiateAttack();
    } else if (attackQueued_) {
        unfreezeActor();
        attackQueued_ = false;
        setDontReactToDamage(false);
    }
}

void NPCCaster::initiateAttack() {
    NPCAnimationManager* anims = animManager();
    // A second call during the same hit returns early, so the freeze is not stacked.
    if (anims && anims->activeAnimation() == "getHit") {
        if (attackQueued_) return;
        attackQueued_ = true;
        freezeActor();
        setDontReactToDamage(true);
        return;
    }
    setXVelocity(0);
    freezeActor();
    setReadyToAttack(false);
    setDontReactToDamage(true);
    attackQueued_ = false;
    runAnimation("attack");
    // With no "attack" animation nothing else ends the attack, so a timer does it after twice the
    // delay.
    if (!anims || !anims->hasAnimation("attack"))
        runAction(CCSequence::actions(CCDelayTime::actionWithDuration(2 * attackDelay_),
                                      CCCallFunc::actionWithTarget(this, &NPCCaster::attackFinished)));
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(attackDelay_),
                                  CCCallFunc::actionWithTarget(this, &NPCCaster::executeAttack)));
}

void NPCCaster::executeAttack() {
    // A shot still in flight is never taken again: the next free one fires, or none does.
    const int count = int(projectileContainer_.size());
    Projectile* shot = nullptr;
    // Round-robin scan that tries each slot at most once: with three shots, switcher 2 and slot 2
    // in flight, it tries 2 then 0. An empty pool skips the loop, so the modulo never divides by
    // zero.
    for (int tried = 0; tried < count && !shot; ++tried) {
        Projectile* candidate = projectileContainer_[size_t(projectileSwitcher_ % count)];
        projectileSwitcher_ = projectileSwitcher_ + 1 >= count ? 0 : projectileSwitcher_ + 1;
        if (!candidate->activated()) shot = candidate;
    }
    if (!shot) return;
    activeProj_ = shot;
    shot->setBulletDirection(getDirection());
    shot->setVisible(false);
    // The x offset is multiplied by the direction so the muzzle mirrors with the caster's facing.
    const CGPoint muzzle =
        CGPointMake(position().x + projectileOffset_.x * getDirection(), position().y + projectileOffset_.y);
    shot->setPosition(muzzle);
    shot->activateObject(0);
    if (useEffect() && effectSprite()) {
        effectSprite()->stopAllActions();
        effectSprite()->setPosition(muzzle);
        effectSprite()->setFlipX(isFlipped());
        effectSprite()->setVisible(true);
        if (effectSpriteAnim()) effectSprite()->runAction(effectSpriteAnim());
    }
}

void NPCCaster::attackFinished() { idleThroughCooldown(-1); }

}  // namespace glimward
