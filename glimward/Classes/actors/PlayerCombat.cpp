// The hero's fighting: the context attack, the melee combo and its swing, shots from the two
// pools, stance switches with their glows, damage, death and the respawn after a fall.
#include <GLES/gl.h>

#include "Block.h"
#include "BlockContainer.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "CCParticleSystemQuadExtra.h"
#include "CCSendMessages.h"
#include "CCSpritePlus.h"
#include "CCStroke.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "MVObjectManager.h"
#include "PlayLayer.h"
#include "Player.h"
#include "PlayerAnimationManager.h"
#include "PlayerEffectsManager.h"
#include "Projectile.h"
#include "GameRandom.h"

namespace glimward {

namespace {

// Time after a stance switch before the next one is accepted.
constexpr float kStanceCooldown = 0.2f;
// Start value of an aura timer; updateAuras subtracts dt from it on each call.
constexpr float kAuraFrames = 20;
// Delay between the cast animation and the projectile leaving.
constexpr float kShotDelay = 0.12f;
// Damage at or above this still lands while the hero is immune.
constexpr int kUnstoppableDamage = 10;

}  // namespace

// ---- the attack button ----

void Player::attack() {
    // Only one action is taken per press, tried in this order: pull a block (grounded only), open
    // a container, melee when it is unlocked and an enemy is in reach, otherwise shoot unless on
    // cooldown.
    attackKeyDown_ = true;
    MovableBlock* pullable = lookForPullable();
    BaseGameEntity* container = playLayer() ? playLayer()->lookForContainer(getControlRect(kRectPull)) : nullptr;
    if (pullable && onGround_) {
        startPull(pullable);
    } else if (container) {
        if (auto* chest = dynamic_cast<BlockContainer*>(container)) chest->activateContainer();
        animManager_->runAnimation("getHit");
    } else if (meleeUnlocked_ && lookForEnemy()) {
        performMeleeAttack();
    } else if (!bulletOnCooldown_) {
        shoot();
    }
}

bool Player::lookForEnemy() {
    if (!playLayer()) return false;
    // Grounded means on the ground and not falling faster than 1; it chooses the standing or the
    // taller airborne melee box.
    const bool grounded = onGround_ && yVelocity() > -1;
    return playLayer()->willHitEnemy(getControlRect(grounded ? kRectMelee : kRectMeleeAir));
}

void Player::shoot() {
    if (onGround_ && yVelocity() > -1) {
        animManager_->runAttackAnimation();
    } else {
        animManager_->resetAndRunAnimation("attackAir");
    }
    const bool frost = stance_ == "Frost";
    CCArray* pool = frost ? projectileContainerFrost_ : projectileContainerFire_;
    int& switcher = frost ? projectileSwitcherFrost_ : projectileSwitcherFire_;
    // The unsigned cast makes a negative index fail the bounds check too, so a bad index gives no
    // shot rather than a bad read.
    Projectile* shot = static_cast<uint32_t>(switcher) < pool->count()
                           ? static_cast<Projectile*>(pool->objectAtIndex(static_cast<uint32_t>(switcher)))
                           : nullptr;
    playSound(frost ? "Frostbolt_cast.caf" : "Fireball_cast.caf");
    // Only the used pool's index moves on, and each index wraps at maxProjectiles_. Example: with
    // 3 projectiles, shots take slots 0, 1, 2, 0.
    ++switcher;
    if (projectileSwitcherFrost_ >= maxProjectiles_) projectileSwitcherFrost_ = 0;
    if (projectileSwitcherFire_ >= maxProjectiles_) projectileSwitcherFire_ = 0;
    // A pool is short when the factory refused a projectile (its frames missing).
    if (shot)
        shot->runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(kShotDelay),
                                              CCCallFuncND::actionWithTarget(this, &Player::fireProjectile, shot)));
    // The cooldown starts even when no shot was fired; globalCooldown clears it after
    // bulletCooldown_.
    bulletOnCooldown_ = true;
    schedule(&Player::globalCooldown, bulletCooldown_);
}

void Player::globalCooldown(float) {
    bulletOnCooldown_ = false;
    // Unscheduling makes the cooldown callback fire once per shot.
    unschedule(&Player::globalCooldown);
}

void Player::fireProjectile(CCNode*, void* data) {
    auto* shot = static_cast<Projectile*>(data);
    if (!shot) return;
    const float facing = getDirection();
    shot->setBulletDirection(facing);
    shot->changeSpeed(10 * scale(), 0);
    shot->setScale(scale());
    shot->setColor(color());
    shot->setVisible(false);
    // The shot starts half a sprite width plus 20 ahead of the hero and 5 below its centre.
    // Example: x 300, sprite width 60, facing −1 gives 250.
    shot->setPosition(CGPointMake(position().x + (spriteWidth() / 2 + 20) * facing, position().y - 5));
    shot->activateObject(kCallDirect);
}

// Fills the frost and fire pools up to maxProjectiles_ each; a pool stops at the first refused
// projectile and stays short, which shoot handles through its bounds check.
void Player::createProjectiles() {
    PlayLayer* layer = playLayer();
    if (!layer) return;
    struct Pool {
        CCArray* pool;
        const char* name;
        // Stored as a std::string so &p.trail stays valid during the createProjectile call.
        std::string trail;
    };
    for (const Pool& p : {Pool{projectileContainerFrost_, "kProjFrost_Frostbolt", "Frostbolt_tail.plist"},
                          Pool{projectileContainerFire_, "kProjFire_Fireball", "Fireball_tail2.plist"}}) {
        for (int i = 0; i < maxProjectiles_; ++i) {
            Projectile* shot =
                layer->createProjectile(CGPointZero, 1.0f, CGPointMake(10, 0), maxBulletDuration_, p.name, &p.trail);
            if (!shot) break;
            shot->setProjTarget(kProjTargetEnemies);
            shot->setVelMod(1, 0);
            p.pool->addObject(shot);
        }
    }
}

// ---- melee ----

void Player::performMeleeAttack() {
    attackKeyDown_ = false;
    // The cooldown stays on until handleMeleeCombo, abortMelee or resetMeleeCooldown clears it, so
    // repeated presses do nothing during a swing.
    if (meleeOnCooldown_) return;
    meleeOnCooldown_ = true;
    // Also grounded when falling with ground close below, so a late air attack plays the ground
    // combo.
    const bool grounded = (onGround_ && yVelocity() > -1) ||
                          (yVelocity() < -1 && groundBelow(getControlRect(kRectAirAttackGround)));
    animManager_->resetAnimState();
    if (grounded) {
        // On the ground the combo counter advances; in the air it resets to 0, which selects
        // "meleeAir".
        ++currentMeleeAttack_;
        lockActorForDuration(0);
    } else {
        animManager_->runAnimation("jump_fall");
        currentMeleeAttack_ = 0;
    }
    static const char* const kNames[] = {"meleeAir", "melee1", "melee2", "melee3"};
    // Out-of-range counters play melee3. Example: a counter of 4 picks index 3.
    const int hit = currentMeleeAttack_ < 0 || currentMeleeAttack_ > 3 ? 3 : currentMeleeAttack_;
    // Cleared priority lets the melee animation start whatever is playing.
    animManager_->overridePrio();
    animManager_->resetAndRunAnimation(kNames[hit]);
    if (grounded) animManager_->purgeQueue();
    playSound(stance_ == "Frost" ? "frostblade06.caf" : "fireblade01.caf");
    // The hit lands 0.06 s into an air attack and 0.13 s into a ground one; the tag lets
    // abortMelee cancel a pending hit.
    CCAction* swing = CCSequence::actionOne(CCDelayTime::actionWithDuration(hit == 0 ? 0.06f : 0.13f),
                                            CCCallFunc::actionWithTarget(this, &Player::performSwingAttack));
    swing->setTag(kTagMeleeSwing);
    runAction(swing);
}

void Player::performSwingAttack() {
    PlayLayer* layer = playLayer();
    if (!layer) return;
    // Reads the counter at swing time, so the values come from swingValuesFor for the hit that is
    // then current.
    const int hit = currentMeleeAttack_;
    const SwingValues values = swingValuesFor(hit);
    const float knockBack = values.knockBackMin == values.knockBackMax
                                ? values.knockBackMin
                                : randomFloatBetween(values.knockBackMin, values.knockBackMax);
    const int type = stance_ == "Frost" ? kDamageMeleeFrost : kDamageMeleeFire;
    const bool struck = layer->swingAttack(this, getControlRect(kRectMelee), kEntityEnemy, 0, 0, values.damage, type,
                                           values.hitStop, 0.1f, knockBack, 0, hit);
    // Everything below happens only when something was struck.
    if (!struck) return;
    applyTimeWarp(values.hitStop, 0.1f);
    // An air hit stops the rise and lightens gravity for a moment; hits 2 and 3 shake the camera,
    // hit 3 harder.
    if (hit == 0) {
        isJumping_ = upKeyDown_ = false;
        setYVelocity(0);
        applyGravityModifer(0.4f, 0.2f);
    } else if (hit == 2) {
        layer->shakeCamera(0.1f, CGPointMake(2, 2));
    } else if (hit == 3) {
        layer->shakeCamera(0.1f, CGPointMake(5, 5));
    }
}

void Player::handleMeleeCombo() {
    meleeOnCooldown_ = false;
    unlockActor();
    const int hit = currentMeleeAttack_;
    // The combo continues when attack was pressed during the swing: melee1 leads to melee2, and
    // melee2 leads to melee3 only if that is unlocked. The early return keeps the counter, so
    // performMeleeAttack advances it.
    if ((hit == 1 || hit == 2) && attackKeyPressed_ && (hit == 1 || melee3Unlocked_)) {
        attackKeyPressed_ = false;
        performMeleeAttack();
        return;
    }
    // A finished ground hit plays its matching "Return" animation; anything else hands over to the
    // queue.
    if (hit >= 1 && hit <= 3) {
        animManager_->overridePrio();
        animManager_->resetAndRunAnimation("melee" + std::to_string(hit) + "Return");
        animManager_->purgeQueue();
    } else {
        animManager_->runQueuedAnimation();
    }
    currentMeleeAttack_ = 0;
}

void Player::abortMelee() {
    meleeOnCooldown_ = attackKeyPressed_ = false;
    currentMeleeAttack_ = 0;
    // Cancelling the tagged swing prevents a hit from landing after the melee was interrupted.
    stopActionByTag(kTagMeleeSwing);
    animManager_->resetAnimState();
    unlockActor();
}

void Player::resetMeleeCooldown() {
    currentMeleeAttack_ = 0;
    meleeOnCooldown_ = false;
}

// ---- stances ----

void Player::switchStance() {
    if (stanceOnCooldown_) return;
    stanceOnCooldown_ = true;
    schedule(&Player::stanceCooldown, kStanceCooldown);

    CCSpritePlus* oldSprite = sprite();
    CCAction* fade = CCSequence::actionOne(CCActionTween::actionWithDuration(0.15f, "opacity", 255, 0),
                                           CCCallFunc::actionWithTarget(this, &Player::stanceSwitchFinished));
    // offsetAnimation acts on the current stance, so the first call below targets the old stance
    // and the second one, after stance_ changes, the new stance. Both continue at frame + 1.
    // Example: run at frame 4 continues at 5.
    std::string running = animManager_->activeAnimation();
    int frame = animManager_->getCurrentFrame();
    animManager_->disableAnimation(running, true);
    // A jump is replaced by jump_fall from frame 0 (−1 + 1).
    if (running == "jump") {
        running = "jump_fall";
        frame = -1;
    }
    if (running != PlayerAnimationManager::kNotUsed) {
        animManager_->offsetAnimation(running, frame + 1);
        animManager_->overridePrio();
        animManager_->runAnimation(running);
    }
    oldSprite->deactivateStroke();

    // The switch goes to Fire when the hero is in Frost, and to Frost otherwise.
    const bool toFire = stance_ == "Frost";
    CCSpritePlus* newSprite = toFire ? fireSprite_ : frostSprite_;
    CCParticleSystemQuadExtra* burst = toFire ? fireEmitter_ : frostEmitter_;
    if (burst) {
        burst->setPosition(position());
        burst->resetSystem();
    }
    // The old sprite fades out over 0.15 s, then stanceSwitchFinished hides it.
    oldSprite->runAction(fade);
    stance_ = toFire ? "Fire" : "Frost";
    setSprite(newSprite);
    newSprite->setFlipX(oldSprite->flipX());
    // The fading old sprite is drawn above the new one.
    reorderChild(newSprite, 0);
    reorderChild(oldSprite, 1);
    newSprite->stopAllActions();
    newSprite->setOpacity(255);
    newSprite->setVisible(true);
    playSound(toFire ? "MV_Firestance.caf" : "MV_Froststance.caf");
    if (playLayer()) playLayer()->updateStanceSensitiveBlocks(toFire ? kElementFire : kElementFrost);
    // The fading old sprite draws additively, and the new one with normal alpha blending.
    oldSprite->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    newSprite->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    if (oldSprite->hasStroke()) oldSprite->fadeOutStroke();

    if (running != PlayerAnimationManager::kNotUsed) {
        animManager_->offsetAnimation(running, frame + 1);
        animManager_->disableAnimation(running, false);
        animManager_->overridePrio();
        animManager_->runAnimation(running);
    }
    effectsManager_->updateGhostTarget();
}

void Player::stanceSwitchFinished() {
    // Hides the sprite of the stance not in use and restores its opacity, ready for the next
    // switch.
    CCSpritePlus* inactive = stance_ == "Frost" ? fireSprite_ : frostSprite_;
    inactive->setVisible(false);
    inactive->setOpacity(255);
    inactive->stopAllActions();
}

void Player::stanceCooldown(float) {
    stanceOnCooldown_ = false;
    unschedule(&Player::stanceCooldown);
}

// ---- absorb glows ----

void Player::activateAura(CCSpritePlus* light, CCSpritePlus* body, bool* active, float* timer, uint32_t color) {
    // The fade-in and outline start only when the aura is off; the timer is refilled on every
    // call, so repeated absorbs keep the aura lit.
    if (!*active) {
        light->stopAllActions();
        light->setVisible(true);
        light->setOpacity(0);
        light->runAction(CCFadeIn::actionWithDuration(0.2f));
        *active = true;
        if (body->hasStroke()) {
            body->fadeInStroke();
        } else {
            showStrokeWithColor(color);
        }
    }
    *timer = kAuraFrames;
}

void Player::activateFireAura() {
    activateAura(auraFire_, fireSprite_, &fireAuraActive_, &fireAuraTimer_, 0x0064FF);
}

void Player::activateFrostAura() {
    activateAura(auraFrost_, frostSprite_, &frostAuraActive_, &frostAuraTimer_, 0xFF3200);
}

void Player::deactivateFireAura() {
    fireAuraTimer_ = 0;
    fireAuraActive_ = false;
    auraFire_->setVisible(false);
    fireSprite_->deactivateStroke();
}

void Player::deactivateFrostAura() {
    frostAuraTimer_ = 0;
    frostAuraActive_ = false;
    auraFrost_->setVisible(false);
    frostSprite_->deactivateStroke();
}

void Player::updateAuras(float dt) {
    struct Aura {
        bool* active;
        float* timer;
        CCSpritePlus* light;
        CCSpritePlus* body;
        void (Player::*deactivate)();
    };
    for (const Aura& a :
         {Aura{&fireAuraActive_, &fireAuraTimer_, auraFire_, fireSprite_, &Player::deactivateFireAura},
          Aura{&frostAuraActive_, &frostAuraTimer_, auraFrost_, frostSprite_, &Player::deactivateFrostAura}}) {
        if (!*a.active) continue;
        // active is cleared before the fade starts so the fade-out is not started again on later
        // calls; the deactivate callback runs after 0.4 s.
        if (*a.timer <= 0) {
            *a.active = false;
            a.light->runAction(CCSequence::actionOne(CCFadeOut::actionWithDuration(0.4f),
                                                     CCCallFunc::actionWithTarget(this, a.deactivate)));
            if (a.body->hasStroke()) a.body->fadeOutStroke();
        } else {
            *a.timer -= dt;
        }
    }
}

void Player::showStrokeWithColor(uint32_t color) {
    CCSpritePlus* body = sprite();
    // Does nothing when the body already has an outline.
    if (!body || body->hasStroke()) return;
    // The low byte becomes red, the middle byte green and the high byte blue.
    const ccColor3B rgb{uint8_t(color & 0xFF), uint8_t((color >> 8) & 0xFF), uint8_t((color >> 16) & 0xFF)};
    // Without a play layer there is no action layer to draw the outline in.
    if (!playLayer() || !playLayer()->actionLayer()) return;
    CCStroke* stroke = CCStroke::createStroke(body, this, 5.0f, rgb);
    if (!stroke) return;
    playLayer()->actionLayer()->addChild(stroke, kZPlayer - 1);
    // The hero makes its own outline past the limit, but it still counts towards it.
    MVObjectManager::sharedState()->addStroke(stroke);
    stroke->setOpacity(0);
    stroke->sprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE});
    stroke->runAction(CCActionTween::actionWithDuration(0.2f, "opacity", 0, 200));
}

// ---- damage ----

bool Player::takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float) {
    if (dead()) return false;
    // With no immunity, or with unavoidable damage, absorption by the stance is checked. An immune
    // hero ignores damage below 10, but damage of 10 or more skips absorption and lands.
    const bool unavoidable = damageType == kDamageUnavoidable;
    const bool bypass = !unavoidable && isImmune();
    if (bypass && damage < kUnstoppableDamage) return false;
    if (!bypass) {
        if (stanceAbsorbs(stance_ == "Fire", damageType)) {
            if (stance_ == "Fire") {
                activateFireAura();
            } else {
                activateFrostAura();
            }
            return false;
        }
    }
    if (damageType == kDamagePlain && playLayer()) playLayer()->playEffect("def_hit", position());

    abortMelee();
    lockActorForDuration(0);
    deactivateFireAura();
    deactivateFrostAura();
    // healthAfterHit takes at least 1 point and never goes below 0.
    setHealth(healthAfterHit(health(), damage));
    releaseButton(kInputAttack);
    showHealth();

    // At zero health the hit animations are ended and the death animation plays facing right.
    if (health() < 1) {
        if (etheralMode()) deactivateEtheral();
        animManager_->finishAnimation("getHit");
        animManager_->finishAnimation("getHitAir");
        animManager_->resetAnimState();
        animManager_->runAnimation("death");
        sprite()->setFlipX(false);
        setXVelocity(0);
        setYVelocity(0);
        specialYVelocity_ = 0;
        playerDeath();
        return true;
    }
    animManager_->finishAnimation(animManager_->activeAnimation());
    // "getHit" plays only for a hit without push taken on the ground.
    animManager_->runAnimation(pushX == 0 && pushY == 0 && onGround_ ? "getHit" : "getHitAir");
    if (pushX > 8 && playLayer()) playLayer()->shakeCamera(0.1f, CGPointMake(4, 4));
    // The push points away from the source: a source left of the hero gives positive pushX.
    propellActor(source.x < position().x ? pushX : -pushX, pushY, 0);
    // tookDamage_ marks this etheral phase as caused by damage, which collisionReact checks.
    tookDamage_ = true;
    lockActorForDuration(0.2f);
    activateEtheral();
    playSound("PlayerDamage.caf");
    return true;
}

// ---- death and respawn ----

void Player::playerDeath() {
    // The dead flag makes a second death, fall or hit do nothing.
    if (dead()) return;
    if (ControlLayer* hud = GameManager::sharedState()->controlLayer()) hud->setUIDeactivatedFull(true);
    setEtheralMode(true);
    setDead(true);
    tookDamage_ = true;
    lockActorForDuration(0);
    runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(1.0f),
                                    CCCallFunc::actionWithTarget(this, &Player::resetLevel)));
}

// resetToCheckpoint is passed to the 2 s fade as its action.
void Player::resetLevel() {
    if (PlayLayer* layer = playLayer())
        layer->fadeInOutWithDuration(2.0f, CCCallFunc::actionWithTarget(layer, &PlayLayer::resetToCheckpoint), nullptr);
}

void Player::resetObject() {
    setScale(1.0f);
    setColor(ccc3(255, 255, 255));
    deactivateFireAura();
    deactivateFrostAura();
    // Restores the stance recorded in lastStance_; the cooldown is cleared first so the switch is
    // not refused.
    if ((stance_ == "Fire") != lastStance_) {
        stanceOnCooldown_ = false;
        switchStance();
    }
    (stance_ == "Frost" ? fireSprite_ : frostSprite_)->setVisible(false);
    setBrainOverride(false);
    purgeBrain();
    deactivateObject(kCallDirect);
    setHealth(GameManager::sharedState()->playerHealth());
    showHealth();
    setEtheralMode(false);
    setVisible(true);
    setOpacity(255);
    frostSprite_->stopAllActions();
    fireSprite_->stopAllActions();
    for (CCParticleSystemQuadExtra* burst : {fireEmitter_, frostEmitter_})
        if (burst) burst->stopSystem();
    animManager_->resetAnimState();
    bulletOnCooldown_ = stanceOnCooldown_ = upKeyDown_ = leftKeyDown_ = rightKeyDown_ = false;
    unschedule(&Player::globalCooldown);
    unschedule(&Player::stanceCooldown);
    // Calls the Actor version directly.
    Actor::unlockActor();
    unfreezeActor();
    setDead(false);
    setPosition(spawnPosition());
}

void Player::playerFell(CGPoint respawn) {
    if (dead()) return;
    PlayLayer* layer = playLayer();
    if (layer) {
        const CGPoint camera = layer->cameraPos();
        const CGSize view = layer->screenSize();
        layer->lockCamera(CGPointMake(camera.x + view.width / 2, camera.y + view.height / 2 - 50), 0);
    }
    // The respawn costs 2 health (fallAndRespawnAtPosition), so below 3 the fall becomes a death
    // instead.
    if (health() < 3) {
        playerDeath();
        return;
    }
    setDead(true);
    // A zero point means no respawn point was given, so the spawn position is used.
    const CGPoint target = respawn.x == 0 && respawn.y == 0 ? spawnPosition() : respawn;
    if (!layer) return;
    auto* send = CCSendMessages::actionWithTarget(this);
    send->addMessage().call(&Player::fallAndRespawnAtPosition, target);
    layer->fadeInOutWithDuration(1.0f, send, nullptr);
}

void Player::fallAndRespawnAtPosition(CGPoint respawn) {
    if (etheralMode()) deactivateEtheral();
    // dead is cleared first because takeDamage ignores a dead hero; the 2-point hit that follows
    // is plain damage.
    setDead(false);
    takeDamage(CGPointZero, 0, 0, 2, kDamagePlain, 0);
    animManager_->resetAnimState();
    animManager_->runAnimation("idle1");
    setPosition(respawn);
    if (PlayLayer* layer = playLayer()) {
        layer->unlockCamera();
        layer->moveCameraToPosition(position());
    }
}

void Player::updatePlayerHealth(int health) {
    const int most = GameManager::sharedState()->playerHealth();
    // Caps health at the maximum kept by GameManager.
    setHealth(health < most ? health : most);
    showHealth();
}

void Player::showHealth() {
    if (ControlLayer* hud = GameManager::sharedState()->controlLayer()) hud->updateHeartView(health());
}

}  // namespace glimward
