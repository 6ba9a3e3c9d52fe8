/*
 * Implements a melee champion whose body is immune to melee and ranged hits; damage reaches it
 * only through the brain hit box. Each swing picks fire or frost immunity, recolours the brain to
 * match, and opens the brain 1.4 s later if the attack animation runs. When "attack" ends it
 * struggles for 4 s; the struggle ends early once brain damage reaches dmgPerPhase, and either way
 * "hurt" closes the brain. When "hurt" ends, the attack is finished and it walks with a plain
 * brain.
 */
#include "NPCChampion.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCAnimatedSprite.h"
#include "CCSpritePart.h"
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCStates.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr int kTagStruggle = 0;
constexpr float kHeadDelay = 1.4f;
constexpr float kStruggleSeconds = 4.0f;
constexpr float kBrainWidth = 60, kBrainHeight = 80;
}  // namespace

NPC* NPCChampion::NPCWithType(const std::string& kind) {
    NPCChampion* npc = new NPCChampion();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCChampion::~NPCChampion() { releaseHitBox(head_); }

void NPCChampion::setupNPC(const platform::PlistValue& d) {
    maxDamagePerPhase_ = levelInt(d, "dmgPerPhase");
    NPCMelee::setupNPC(d);
    CCSpritePart* brain = animatedSprite() ? animatedSprite()->getSpriteForKey("brain") : nullptr;
    // The brain hit box is tag 0, which takeDamageFromPart checks for.
    head_ = DummyHitRect::dummyWithTag(0, this, brain, kBrainWidth, kBrainHeight);
    if (head_) {
        head_->retain();
        head_->setMyType(kEntityEnemy);
        head_->setExtendsDamage(true);
    }
    // Body immunity leaves the brain box as the only way to hurt it.
    setImmuneToMelee(true);
    setImmuneToRanged(true);
}

void NPCChampion::activateHead() {
    if (dead()) return;
    // The per-phase tally starts over each time the brain opens.
    damageTaken_ = 0;
    headActive_ = true;
    if (head_) head_->activateObject(kCallDirect);
}

void NPCChampion::deactivateHead() {
    headActive_ = false;
    if (head_) head_->deactivateObject(kCallDirect);
}

void NPCChampion::specificReset() {
    NPCMelee::specificReset();
    deactivateHead();
}

void NPCChampion::reactToPlayer() {
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChaseState::instance());
    NPC::reactToPlayer();
}

void NPCChampion::swingAttack() {
    NPCMelee::swingAttack();
    // The brain glows in the colour whose element it refuses.
    const bool red = randomUnitDraw() < 0.5;
    // The immunity and the brain texture come from the same draw, so the colour shown always
    // matches the element refused.
    setImmunity(red ? kImmuneFire : kImmuneFrost);
    if (animatedSprite())
        animatedSprite()->changeTextureOfID("brain", red ? "SkelChamp_brain_r_001.png" : "SkelChamp_brain_b_001.png");
    if (animManager() && animManager()->activeAnimation() == "attack")
        runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kHeadDelay),
                                      CCCallFunc::actionWithTarget(this, &NPCChampion::activateHead)));
}

bool NPCChampion::takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                                     float extra) {
    if (part != 0) return false;
    // Immunity is lifted only around this call so the hit takes the normal damage path, then
    // restored whatever the result.
    setImmuneToMelee(false);
    setImmuneToRanged(false);
    const bool counted = takeDamage(source, pushX, pushY, damage, damageType, extra);
    setImmuneToMelee(true);
    setImmuneToRanged(true);
    return counted;
}

void NPCChampion::tookDamage(int damage) {
    if (dead()) return;
    damageTaken_ += damage;
    // With dmgPerPhase 30, hits of 12 and 12 leave it struggling; a third makes 36 and ends the
    // phase.
    if (damageTaken_ < maxDamagePerPhase_) return;
    // Stopping the tagged timer keeps resumeFromStruggle from running a second time when the 4 s
    // run out.
    stopActionByTag(kTagStruggle);
    resumeFromStruggle();
}

void NPCChampion::resumeFromStruggle() {
    resetAnimState();
    runAnimation("hurt");
    deactivateHead();
}

void NPCChampion::animationFinished(const std::string& name) {
    if (name == "attack") {
        resetAnimState();
        runAnimation("struggle");
        CCAction* struggle = CCSequence::actions(CCDelayTime::actionWithDuration(kStruggleSeconds),
                                                 CCCallFunc::actionWithTarget(this, &NPCChampion::resumeFromStruggle));
        struggle->setTag(kTagStruggle);
        runAction(struggle);
    } else if (name == "hurt") {
        attackFinished();
        resetAnimState();
        runAnimation("walk");
        if (animatedSprite()) animatedSprite()->changeTextureOfID("brain", "SkelChamp_brain_001.png");
    } else {
        NPCMelee::animationFinished(name);
    }
}

// The brain is closed before death and on deactivation so no open hit box outlives the body.
void NPCChampion::NPCDeath() {
    deactivateHead();
    NPCMelee::NPCDeath();
}

void NPCChampion::deactivateObject(int callType) {
    NPCMelee::deactivateObject(callType);
    deactivateHead();
}

}  // namespace glimward
