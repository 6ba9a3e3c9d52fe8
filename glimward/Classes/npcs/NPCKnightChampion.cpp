/*
 * A boss built on the melee enemy. It fights with a hammer swing and a thrown chain ball, and runs
 * a damage cycle. Once the damage taken reaches dmgPerPhase, it becomes angry and immune, charges
 * until it hits a wall, and lies tired and vulnerable for 4 s. It then wakes and resumes the
 * chase. Most steps follow from animationFinished. A boss health bar is shown on first activation
 * and updated from takeDamage.
 */
#include "NPCKnightChampion.h"

#include <algorithm>
#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCAnimatedSprite.h"
#include "CCParticleSystemQuadExtra.h"
#include "CCSpritePart.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCEffects.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
// Tags let tookDamage cancel a pending blow check or rage action.
constexpr int kTagBlow = 0, kTagRage = 1;
constexpr int kBlowDamage = 2;
// takeDamage refuses any damage of this type, which is kDamagePlain.
constexpr int kStompDamage = kDamagePlain;
// Caps the player distance used for chain reach; it is also the reach used when there is no
// player.
constexpr float kChainReachCap = 400;
constexpr float kFarChainReach = 500;
constexpr int kTipZ = 89;
constexpr float kTipPush = 4;
constexpr float kTiredSeconds = 4.0f;

PlayWorld* currentPlay() { return GameManager::sharedState()->playWorld(); }
ControlLayer* bossBar() { return GameManager::sharedState()->controlLayer(); }
void shake(float seconds, float strength) {
    if (PlayWorld* play = currentPlay()) play->shakeCamera(seconds, CGPointMake(strength, strength));
}
}  // namespace

NPC* NPCKnightChampion::NPCWithType(const std::string& kind) {
    NPCKnightChampion* npc = new NPCKnightChampion();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCKnightChampion::~NPCKnightChampion() {
    // The thrown tip is let go first, so a tip that outlives the knight never calls back into it.
    forgetThrow();
    releaseEffect(hammerEffect_);
}

void NPCKnightChampion::forgetThrow() {
    chain_ = nullptr;
    if (!lastTip_) return;
    // A knight that is gone is never called back.
    if (lastTip_->delegate() == this) lastTip_->setDelegate(nullptr);
    lastTip_->release();
    lastTip_ = nullptr;
}

void NPCKnightChampion::setupNPC(const platform::PlistValue& d) {
    // Read before the base setup. maxHealth_, by contrast, is taken after it, because health() is
    // set there.
    maxDamagePerPhase_ = levelInt(d, "dmgPerPhase");
    damageTaken_ = 0;
    countDamage_ = true;
    NPCMelee::setupNPC(d);
    maxHealth_ = health();
    setImmuneToRanged(true);
    setActorWeight(3);
    setJumpable(true);
    CCSpritePart* weapon = animatedSprite() ? animatedSprite()->getSpriteForKey("weapon") : nullptr;
    if (weapon) weapon->setConvertToG(true);
    // A flame effect is attached 40 units up on the weapon part, when that part exists.
    hammerEffect_ = makeAttachedEffect("fireBurnEffect.plist", kCCPositionTypeRelative, "P2", CGPointMake(0, 40),
                                       weapon, currentPlay());
}

bool NPCKnightChampion::takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) {
    if (damageType == kStompDamage) return false;
    const bool counted = NPCMelee::takeDamage(source, pushX, pushY, damage, damageType, extra);
    if (counted && maxHealth_ > 0)
        if (ControlLayer* hud = bossBar()) hud->updateBossHealthBar(float(health()) / float(maxHealth_));
    return counted;
}

void NPCKnightChampion::runCustomChaseBehaviour(float delta) {
    if (!swingCheckDue(delta)) return;
    Player* player = targetPlayer();
    if (!player) return;
    const float d = std::fabs(player->position().x - position().x);
    if (d < swingWidth()) {
        facePlayer();
        // Two hammers in a row force a chain and two chains force a swing. Otherwise 70% of
        // attacks swing: after swing, swing, hammers_ is 2 and a chain follows.
        if (hammers_ >= 2)
            chainAttack();
        else if (chains_ >= 2)
            swingAttack();
        else if (randomUnitDraw() > 0.3)
            swingAttack();
        else
            chainAttack();
    } else if (d < kFarChainReach && randomUnitDraw() > 0.8) {
        facePlayer();
        chainAttack();
    }
}

void NPCKnightChampion::swingAttack() {
    ++hammers_;
    chains_ = 0;
    setDamage(kBlowDamage);
    freezeActor();
    setReadyToAttack(false);
    setDontReactToDamage(true);
    runAnimation("attackBig");
    // The hit test runs after swingDelay, not at once, and tookDamage can cancel it through the
    // tag.
    CCAction* blow = CCSequence::actions(CCDelayTime::actionWithDuration(swingDelay()),
                                         CCCallFunc::actionWithTarget(this, &NPCKnightChampion::checkForHit));
    blow->setTag(kTagBlow);
    runAction(blow);
}

void NPCKnightChampion::checkForHit() {
    Player* player = targetPlayer();
    // The test uses swingRect at the moment of the check. The camera shakes whether or not the
    // blow lands.
    if (player && CGRectIntersectsRect(swingRect(), player->rect()))
        player->takeDamage(position(), kickBack().x, kickBack().y, damage(), kDamagePlain, 0);
    shake(0.2f, 4);
}

void NPCKnightChampion::chainAttack() {
    ++chains_;
    hammers_ = 0;
    setDamage(kBlowDamage);
    freezeActor();
    setReadyToAttack(false);
    setDontReactToDamage(true);
    // The ball is thrown only when this animation ends, from animationFinished.
    runAnimation("attackChain");
}

void NPCKnightChampion::fireChain() {
    ChainTip* tip = ChainTip::createChainTip("spikeBall_001.png", "chain001.png", this);
    if (!tip) {
        // The chainReturn animation still runs, so the attack ends as usual.
        returnFromChain();  // nothing to throw: the attack still ends
        return;
    }
    forgetThrow();
    lastTip_ = tip;
    // lastTip_ keeps the tip retained across its flight, while chain_ marks a throw that is still
    // running.
    lastTip_->retain();
    chain_ = tip;
    PlayWorld* play = currentPlay();
    if (play && play->actionLayer()) play->actionLayer()->addChild(tip, kTipZ);
    tip->setVelMod(kTipPush, kTipPush);
    const float dir = getDirection();
    const CGPoint start = CGPointMake(position().x + dir * 40, position().y - 14);
    const float extra = randomFloatBetween(100, 200);
    const float toPlayer = targetPlayer() ? std::fabs(position().x - targetPlayer()->position().x) : kChainReachCap;
    const float reach = std::min(toPlayer, kChainReachCap) + extra;
    // Reach is min(player distance, 400) plus 100 to 200. A player 250 away with extra 150 gives
    // reach 400 and a speed factor of 2 × 400 / 550 ≈ 1.45; at the cap the factor is exactly 2.
    tip->fireChainFromPos(start, CGPointMake(start.x + dir * reach, start.y), 2 * reach / (kChainReachCap + extra));
}

void NPCKnightChampion::chainFinished() {
    // Ignored when no throw is running, so only the first report starts the return.
    if (!chain_) return;
    chain_ = nullptr;
    returnFromChain();
}

void NPCKnightChampion::returnFromChain() {
    resetAnimState();
    runAnimation("chainReturn");
}

void NPCKnightChampion::deactivateChain() {
    if (!chain_) return;
    ChainTip* tip = chain_;
    // chain_ is cleared before the tip is finished, so a report back through chainFinished does
    // nothing.
    chain_ = nullptr;
    tip->chainFinished();
}

void NPCKnightChampion::tookDamage(int damage) {
    if (dead() || !countDamage_) return;
    // With dmgPerPhase 10, hits of 4, 4 and 3 trigger rage on the third.
    damageTaken_ += damage;
    if (damageTaken_ < maxDamagePerPhase_) return;
    stopActionByTag(kTagBlow);
    stopActionByTag(kTagRage);
    deactivateChain();
    resetAnimState();
    runAnimation("angry");
    setImmuneToRanged(true);
    setImmuneToMelee(true);
    // Damage is not counted again until wakeUp.
    countDamage_ = false;
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(1.0f),
                                  CCCallFunc::actionWithTarget(this, &NPCKnightChampion::beginChargeAttack)));
    shake(1.0f, 5);
}

void NPCKnightChampion::beginChargeAttack() {
    setJumpable(true);
    resetAnimState();
    runAnimation("angryToRun");
    // The run itself starts in charge, when angryToRun ends.
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChargeState::instance());
}

void NPCKnightChampion::charge() {
    resetAnimState();
    runAnimation("run");
    setXMaxVel(chaseSpeed());
    resetAttack();
    setReadyToAttack(false);
}

void NPCKnightChampion::hitLeft() {
    // Outside a charge, wall hits keep the base behaviour.
    if (m_pActiveState() != kStateCharge) return NPCMelee::hitLeft();
    setXVelocity(0);
    tired();
}

void NPCKnightChampion::hitRight() {
    if (m_pActiveState() != kStateCharge) return NPCMelee::hitRight();
    setXVelocity(0);
    tired();
}

void NPCKnightChampion::tired() {
    // Both immunities drop here, making this the knight's only vulnerable window in the cycle.
    setIdleTimer(-1);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    setImmuneToMelee(false);
    setImmuneToRanged(false);
    resetAnimState();
    runAnimation("runToTired");
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kTiredSeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCKnightChampion::tiredFinished)));
}

void NPCKnightChampion::tiredFinished() {
    resetAnimState();
    runAnimation("tiredToNormal");
}

// This ends the cycle: the knight is immune to ranged attacks again but open to melee, and the
// phase count restarts from 0.
void NPCKnightChampion::wakeUp() {
    setJumpable(false);
    resetAnimState();
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChaseState::instance());
    setImmuneToRanged(true);
    damageTaken_ = 0;
    countDamage_ = true;
    setXMaxVel(speed());
    resetAttack();
}

void NPCKnightChampion::animationFinished(const std::string& name) {
    if (name == "attackChain") {
        fireChain();
    } else if (name == "attackBig" || name == "chainReturn") {
        // Both endings go through the base attack-finished handling.
        NPCMelee::animationFinished("attack");
    } else if (name == "angryToRun") {
        charge();
    } else if (name == "runToTired") {
        resetAnimState();
        runAnimation("tired");
    } else if (name == "tiredToNormal") {
        wakeUp();
    } else {
        NPCMelee::animationFinished(name);
    }
}

void NPCKnightChampion::activateObject(int callType) {
    NPCMelee::activateObject(callType);
    // The first real activation only: the flame restarts and the bar is shown once, until
    // specificReset clears the flag.
    if (!activated() || firstActivate_) return;
    firstActivate_ = true;
    if (hammerEffect_) hammerEffect_->resetSystem();
    if (ControlLayer* hud = bossBar()) hud->showBossHealthBar();
}

void NPCKnightChampion::deactivateObject(int callType) {
    // The reference is dropped without finishing the tip, so a thrown ball stays out until
    // specificReset takes it in.
    chain_ = nullptr;
    NPCMelee::deactivateObject(callType);
    if (activated()) return;
    if (hammerEffect_) hammerEffect_->stopSystem();
    if (ControlLayer* hud = bossBar()) hud->hideBossHealthBar();
}

void NPCKnightChampion::NPCDeath() {
    // The chain is pulled in before the base death runs.
    deactivateChain();
    NPCMelee::NPCDeath();
}

void NPCKnightChampion::specificReset() {
    NPCMelee::specificReset();
    deactivateChain();
    // A ball thrown before a switch-off is still out: a reset takes it in too.
    if (lastTip_ && lastTip_->activated()) {
        lastTip_->setDelegate(nullptr);
        lastTip_->chainFinished();
    }
    if (hammerEffect_) hammerEffect_->stopSystem();
    if (ControlLayer* hud = bossBar()) hud->hideBossHealthBar();
    setImmuneToRanged(true);
    firstActivate_ = false;
}

}  // namespace glimward
