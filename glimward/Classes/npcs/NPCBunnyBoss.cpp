/*
 * Runs a boss fight. A global state switches the boss into its attack state whenever it is ready,
 * and each attack ends in a cooldown that readies it again. The belly box takes only melee hits
 * and the head box only ranged ones. Once the belly has taken 15 points, the boss sleeps and the
 * head is exposed for 10 s. Three head hits end the exposure early and start a 6 s frenzy of
 * spitting, with adds spawned once health is 130 or less. Health starts at 180 and is mirrored in
 * the HUD's boss bar.
 */
#include "NPCBunnyBoss.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "CCAnimatedSprite.h"
#include "CCParticleSystemQuadExtra.h"
#include "ControlLayer.h"
#include "DummyHitRect.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "NPCAnimationManager.h"
#include "NPCEffects.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr int kFullHealth = 180;
constexpr int kBellyPoints = 15;
constexpr int kHeadMultiplier = 10;
constexpr float kHeadSeconds = 10;
constexpr int kHeadHitsToFrenzy = 3;
constexpr float kFrenzySeconds = 6;
constexpr int kSummonHealth = 130;
// Tags let pending hits, the head exposure and the cooldown be cancelled by stopActionByTag.
constexpr int kTagPendingAttack = 100, kTagHead = 201, kTagCooldown = 202;
constexpr int kIndicatorZ = 101;
constexpr float kIndicatorWidth = 160;
constexpr int kPartBelly = 0, kPartHead = 1;

PlayWorld* currentPlay() { return GameManager::sharedState()->playWorld(); }
ControlLayer* bossBar() { return GameManager::sharedState()->controlLayer(); }
void shake(float seconds, CGPoint strength) {
    if (PlayWorld* play = currentPlay()) play->shakeCamera(seconds, strength);
}
// Fire immunity refuses fire and fire melee; frost immunity refuses frost and frost melee.
bool refusedByElement(int code, int damageType) {
    return (code == kImmuneFrost && (damageType == kDamageFrost || damageType == kDamageMeleeFrost)) ||
           (code == kImmuneFire && (damageType == kDamageFire || damageType == kDamageMeleeFire));
}
}  // namespace

// dx is the player's x minus the boss's x. For example, -300 gives far, -200 gives middle, and
// -100 or anything to the right gives close.
int bunnyMeleeAttackFor(float dx) {
    if (dx < -280) return kBunnyFar;
    if (dx < -140) return kBunnyMiddle;
    return kBunnyClose;
}

// Splits the draw into thirds: 0.5 picks "BBSpawn02".
const char* bunnySpawnGroupFor(double r) {
    if (r < 0.33) return "BBSpawn01";
    if (r < 0.66) return "BBSpawn02";
    return "BBSpawn03";
}

NPC* NPCBunnyBoss::NPCWithType(const std::string& kind) {
    NPCBunnyBoss* npc = new NPCBunnyBoss();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCBunnyBoss::~NPCBunnyBoss() {
    releaseHitBox(tummy_);
    releaseHitBox(head_);
    releaseEffect(hitEffect_);
    if (attackIndicator_) attackIndicator_->release();
}

// ---- set-up ----

void NPCBunnyBoss::setupNPC(const platform::PlistValue& d) {
    // The belly ignores ranged hits. Both boxes pass damage on through extendsDamage.
    NPC::setupNPC(d);
    setDefaultAnimation("idle");
    setIdleTimer(-1);
    if ((tummy_ = DummyHitRect::dummyWithTag(kPartBelly, this, nullptr, 100, 150))) {
        tummy_->retain();
        tummy_->setMyType(kEntityEnemy);
        tummy_->setImmuneToRanged(true);
        tummy_->setExtendsDamage(true);
    }
    if ((head_ = DummyHitRect::dummyWithTag(kPartHead, this, nullptr, 50, 120))) {
        head_->retain();
        head_->setMyType(kEntityEnemy);
        head_->setExtendsDamage(true);
    }
    // Run after the boxes exist, so it can switch them off.
    specificReset();
    PlayWorld* play = currentPlay();
    if ((hitEffect_ = makeAttachedEffect("BBSnowHit.plist", kCCPositionTypeGrouped, "P1", CGPointZero, nullptr, play)))
        hitEffect_->setVisible(true);
    if ((attackIndicator_ = CCSprite::spriteWithSpriteFrameName("character_shadow.png"))) {
        attackIndicator_->retain();
        if (play && play->actionLayer()) play->actionLayer()->addChild(attackIndicator_, kIndicatorZ);
        attackIndicator_->setVisible(false);
        const float width = attackIndicator_->textureRect().size.width;
        // Guards against a zero width and stretches the shadow to 160 wide.
        if (width > 0) attackIndicator_->setScaleX(kIndicatorWidth / width);
        attackIndicator_->setScaleY(2);
        attackIndicator_->setOpacity(255);
    }
}

void NPCBunnyBoss::specificReset() {
    // Puts the fight back at full health (180) and a full belly (15), with no live parts and no
    // phase, and restarts the idle state.
    isAttackFinished_ = true;
    setReadyToAttack(false);
    tummyHealth_ = kBellyPoints;
    setHealth(kFullHealth);
    // A reset boss has no live part until it is activated again.
    if (tummy_) tummy_->deactivateObject(kCallDirect);
    if (head_) head_->deactivateObject(kCallDirect);
    tummyActive_ = headActive_ = false;
    phaseTwo_ = waitForSpit_ = false;
    firstActivate_ = false;
    deathCalled_ = false;
    projectileSwitcher_ = 0;
    resetAnimState();
    setupNPCInitialState();
    groupCall("BBlock", 0, true, false);
}

void NPCBunnyBoss::setupNPCInitialState() { startInState(NPCIdleState::instance(), NPCBBGlobalState::instance()); }

// The belly sits 20 left of and 60 below the boss, and the head 60 above it.
void NPCBunnyBoss::setPosition(CGPoint p) {
    if (tummy_) tummy_->setPosition(CGPointMake(p.x - 20, p.y - 60));
    if (head_) head_->setPosition(CGPointMake(p.x, p.y + 60));
    NPC::setPosition(p);
}

void NPCBunnyBoss::groupCall(const std::string& group, int mode, bool wake, bool sleep) {
    if (PlayWorld* play = currentPlay()) play->activateGroupID(group, mode, wake, sleep, kCallDirect);
}

// Waits the given time, then calls the step. The tag is what lets stopActionByTag cancel it.
void NPCBunnyBoss::runTagged(int tag, float seconds, void (NPCBunnyBoss::*step)()) {
    CCAction* action = CCSequence::actions(CCDelayTime::actionWithDuration(seconds),
                                           CCCallFunc::actionWithTarget(this, step));
    action->setTag(tag);
    runAction(action);
}

// Clearing the active name makes it rank 99, so runAnimation starts the request instead of
// queueing it.
void NPCBunnyBoss::overrideAndRun(const std::string& animation) {
    if (animManager()) animManager()->overridePrio();
    runAnimation(animation);
}

// ---- activation and frame ----

void NPCBunnyBoss::activateObject(int callType) {
    // Wakes the boss only if it is neither active nor sleeping. Only the belly goes live; the head
    // stays off.
    if (!activated() && !sleeping()) {
        setActivated(true);
        schedule(&NPCBunnyBoss::update, 1.0f / 30);
        setVisible(true);
        if (sprite()) sprite()->setVisible(true);
        resetAnimState();
        runAnimation("idle");
        addToParent();
        if (tummy_) tummy_->activateObject(kCallDirect);
        tummyActive_ = true;
    }
    // Section calls never start the fight. The first other call starts the opening cooldown and
    // shows the boss bar, once.
    if (callType == kCallSection || firstActivate_) return;
    firstActivate_ = true;
    activeAttack_ = kBunnyOpening;
    runAttackCooldown();
    if (ControlLayer* hud = bossBar()) hud->showBossHealthBar();
}

void NPCBunnyBoss::deactivateObject(int callType) {
    setActivated(false);
    setVisible(false);
    if (sprite()) sprite()->setVisible(false);
    setKeyActive(true);
    unscheduleAllSelectors();
    stopAllActions();
    if (sprite()) sprite()->stopAllActions();
    if (ControlLayer* hud = bossBar()) hud->hideBossHealthBar();
    if (tummy_) tummy_->deactivateObject(kCallDirect);
    if (head_) head_->deactivateObject(kCallDirect);
    // Only a direct call makes the death call, and only once per life.
    if (callType == kCallDirect && !deathCalled_) {
        deathCalled_ = true;
        deathCall();
    }
    removeFromParent();
}

void NPCBunnyBoss::update(float seconds) {
    // The state machine ticks every frame. The player's position is sampled every 0.5 s, so melee
    // attacks aim where the player was up to half a second earlier.
    if (m_pStateMachine()) m_pStateMachine()->update(getDeltaValue(seconds));
    playerCheckCounter_ += seconds;
    if (playerCheckCounter_ > 0.5f) {
        updatePlayerPos();
        playerCheckCounter_ = 0;
    }
}

void NPCBunnyBoss::updatePlayerPos() {
    lastLoggedPlayerPosition_ = targetPlayer() ? targetPlayer()->position() : CGPointZero;
}

// ---- attacks ----

void NPCBunnyBoss::runAttackCooldown() {
    // A boss already ready gets no new cooldown.
    if (readyToAttack()) return;
    stopActionByTag(kTagCooldown);
    // After a spit c is 0, so the next attack is readied at once. After the opening it is doubled.
    // The wait spreads over 0.5c to 1.5c; with c = 4 and r = 0.75, 4 + 4 * 0.5 * 0.5 = 5 s.
    const float c = activeAttack_ == kBunnySpit      ? 0
                    : activeAttack_ == kBunnyOpening ? 2 * attackCooldown()
                                                     : attackCooldown();
    const float r = float(randomUnitDraw());
    runTagged(kTagCooldown, c + c * (2 * r - 1) * 0.5f, &NPCBunnyBoss::resetAttack);
}

void NPCBunnyBoss::attackFinished() {
    isAttackFinished_ = true;
    runAttackCooldown();
}

void NPCBunnyBoss::initiateMeleeAttack() {
    if (!readyToAttack()) return;
    isAttackFinished_ = false;
    setReadyToAttack(false);
    // The attack is chosen from the last sampled player x, and its number also names the
    // animation.
    activeAttack_ = bunnyMeleeAttackFor(lastLoggedPlayerPosition_.x - position().x);
    runAnimation("attack" + std::to_string(activeAttack_));
    showIndicatorAtPos(lastLoggedPlayerPosition_);
    // The hit is tested 1.2 s after the wind-up starts.
    runTagged(kTagPendingAttack, 1.2f, &NPCBunnyBoss::checkForHit);
}

void NPCBunnyBoss::showIndicatorAtPos(CGPoint at) {
    // Placed at the player's sampled x, 3 above the bottom of the boss's rect.
    indicatorPos_ = CGPointMake(at.x, position().y - rect().size.height / 2 + 3);
    if (!attackIndicator_) return;
    attackIndicator_->stopAllActions();
    attackIndicator_->setPosition(indicatorPos_);
    attackIndicator_->setVisible(true);
    attackIndicator_->setOpacity(0);
    attackIndicator_->runAction(CCActionTween::actionWithDuration(0.5f, "opacity", 0, 255));
}

void NPCBunnyBoss::hideIndicator() {
    if (!attackIndicator_) return;
    attackIndicator_->stopAllActions();
    attackIndicator_->runAction(CCFadeOut::actionWithDuration(0.2f));
}

CGRect NPCBunnyBoss::getControlRect(int area) const {
    // Area 2 is a 200 square around the boss. Any other area is a column 150 wide and 400 tall
    // rising from the indicator.
    if (area == 2) return CGRectMake(position().x - 140, position().y - 160, 200, 200);
    return CGRectMake(indicatorPos_.x - 75, indicatorPos_.y, 150, 400);
}

void NPCBunnyBoss::checkForHit() {
    // Every attack calls one of two hit groups. A close attack that misses does not shake the
    // camera.
    const bool close = activeAttack_ == kBunnyClose;
    const CGRect area = getControlRect(activeAttack_ - 1);
    Player* player = targetPlayer();
    if (player && CGRectIntersectsRect(area, player->rect())) {
        player->takeDamage(position(), close ? 20 : 5, 10, damage(), kDamagePlain, 0);
        shake(0.3f, CGPointMake(10, 5));
    } else if (!close) {
        shake(0.3f, CGPointMake(10, 5));
    }
    groupCall(randomUnitDraw() >= 0.5 ? "BBHit01" : "BBHit02", 0, false, false);
    hideIndicator();
    if (!close && hitEffect_) {
        hitEffect_->setPosition(indicatorPos_);
        hitEffect_->resetSystem();
    }
}

void NPCBunnyBoss::initiateSpitAttack() {
    if (!readyToAttack()) return;
    isAttackFinished_ = false;
    setReadyToAttack(false);
    activeAttack_ = kBunnySpit;
    // Spitting in phase two comes sooner, after 0.6 s instead of 1 s.
    float delay = 1.0f;
    if (phaseTwo_) {
        resetAnimState();
        runAnimation("dazyspit");
        delay = 0.6f;
    } else {
        runAnimation("attackspit");
    }
    if (animatedSprite())
        animatedSprite()->changeTextureOfID("BBSpit", projectileSwitcher_ == 0 ? "BB_Spit_B_1.png" : "BB_Spit_R_1.png");
    runTagged(kTagPendingAttack, delay, &NPCBunnyBoss::activateSpitball);
}

void NPCBunnyBoss::activateSpitball() {
    // Colours alternate 0, 1, 0 across spits. A 20% draw picks "BBA3" whatever the colour.
    const int colour = projectileSwitcher_;
    projectileSwitcher_ = 1 - projectileSwitcher_;
    const std::string group = randomUnitDraw() < 0.2 ? "BBA3" : colour == 0 ? "BBA1" : "BBA2";
    groupCall(group, 0, true, false);
    // After 1.5 s the same group is switched back off and put to sleep.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(1.5f),
                                  CCCallBlock::actionWithBlock([this, group] { deactivateSpitball(group); })));
}

void NPCBunnyBoss::deactivateSpitball(const std::string& group) { groupCall(group, 1, false, true); }

// ---- damage ----

bool NPCBunnyBoss::takeDamageFromPart(int part, CGPoint source, float pushX, float pushY, int damage, int damageType,
                                      float extra) {
    const bool headHit = part == kPartHead;
    const bool melee = damageType == kDamageMeleeFire || damageType == kDamageMeleeFrost;
    const bool ranged = damageType == kDamageFire || damageType == kDamageFrost;
    // The head is checked against the current light colour and the belly against the boss's own
    // immunity. Melee on the head and ranged on the belly are refused.
    if (refusedByElement(headHit ? bbLight_ : immunity(), damageType) || (headHit && melee) || (!headHit && ranged))
        return false;
    // A head hit of 2 costs 20 health.
    const int points = headHit ? damage * kHeadMultiplier : damage;
    setHealth(health() - points);
    // A killing blow switches off both parts, calls "BBlock" in mode 1 and shakes the camera.
    if (health() <= 0) {
        NPCDeath();
        deactivateHead();
        deactivateTummy();
        groupCall("BBlock", 1, false, true);
        shake(0.8f, CGPointMake(4, 4));
        return true;
    }
    if (headHit) {
        // The third head hit ends the exposure early and starts the frenzy.
        if (++headHitsTaken_ >= kHeadHitsToFrenzy) {
            deactivateHead();
            startPhaseTwo();
        }
    } else {
        tummyHealth_ -= points;
        // Emptying the belly exposes the head and puts the boss to sleep; the belly box is already
        // off, so later belly damage cannot repeat this.
        if (tummyHealth_ <= 0 && tummyActive_) {
            deactivateTummy();
            activateHead();
            sleepBB();
        }
    }
    // 90 of 180 shows a half-full bar.
    if (ControlLayer* hud = bossBar()) hud->updateBossHealthBar(float(health()) / kFullHealth);
    tintToDamage(damageType);
    return true;
}

void NPCBunnyBoss::activateTummy() {
    tummyHealth_ = kBellyPoints;
    if (tummy_) tummy_->activateObject(kCallDirect);
    tummyActive_ = true;
}

void NPCBunnyBoss::deactivateTummy() {
    if (tummy_) tummy_->deactivateObject(kCallDirect);
    tummyActive_ = false;
}

void NPCBunnyBoss::activateHead() {
    headActive_ = true;
    headHitsTaken_ = 0;
    if (head_) head_->activateObject(kCallDirect);
    groupCall("icePlat", 0, false, false);
    groupCall("hintArrow", 0, false, false);
    // After 10 s the head closes, the belly returns and the boss wakes. The tag lets
    // deactivateHead cancel this sequence.
    CCAction* exposure = CCSequence::actions(CCDelayTime::actionWithDuration(kHeadSeconds),
                                             CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::deactivateHead),
                                             CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::activateTummy),
                                             CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::wakeBB));
    exposure->setTag(kTagHead);
    runAction(exposure);
}

void NPCBunnyBoss::deactivateHead() {
    // Cancels the pending exposure sequence, so its later belly and wake steps do not run.
    stopActionByTag(kTagHead);
    headActive_ = false;
    if (head_) head_->deactivateObject(kCallDirect);
    groupCall("icePlat", 1, false, false);
    groupCall("arrowIce", 1, false, false);
    // The ice platform groups are reset 2 s later.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(2.0f),
                                  CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::resetIcePlat)));
}

void NPCBunnyBoss::resetIcePlat() {
    if (PlayWorld* play = currentPlay())
        for (const char* group : {"icePlat", "arrowIce", "hintArrow"}) play->resetGroup(group);
}

void NPCBunnyBoss::sleepBB() {
    // Any pending hit or cooldown is dropped, so the sleeping boss cannot attack.
    stopActionByTag(kTagPendingAttack);
    stopActionByTag(kTagCooldown);
    setReadyToAttack(false);
    setIdleTimer(-1);
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCIdleState::instance());
    overrideAndRun("dazystart");
    hideIndicator();
    const bool blue = randomUnitDraw() < 0.5;
    if (animatedSprite()) animatedSprite()->changeTextureOfID("BBLight", blue ? "BB_Light_B_1.png" : "BB_Light_R_1.png");
    // The light colour sets which element the head refuses: blue refuses frost, red refuses fire.
    bbLight_ = blue ? kImmuneFrost : kImmuneFire;
}

void NPCBunnyBoss::wakeBB() {
    // Marked as far so the cooldown uses the plain attackCooldown.
    activeAttack_ = kBunnyFar;
    runAttackCooldown();
    overrideAndRun("idle");
}

// ---- frenzy ----

void NPCBunnyBoss::startPhaseTwo() {
    phaseTwo_ = true;
    overrideAndRun("dazytospit");
    // Adds come after 1 to 2 s, and the frenzy ends after 6 s.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(1 + float(randomUnitDraw())),
                                  CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::spawnAdds)));
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kFrenzySeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCBunnyBoss::endPhaseTwo)));
}

void NPCBunnyBoss::endPhaseTwo() {
    setReadyToAttack(false);
    phaseTwo_ = false;
    // A spit in progress is allowed to finish; its end then plays "dazyspittoidle".
    if (animManager() && animManager()->activeAnimation() == "dazyspit") {
        waitForSpit_ = true;
    } else {
        resetAnimState();
        runAnimation("dazyspittoidle");
    }
}

void NPCBunnyBoss::spawnAdds() {
    // Adds spawn only at 130 health or less.
    if (health() > kSummonHealth) return;
    const std::string group = bunnySpawnGroupFor(randomUnitDraw());
    if (PlayWorld* play = currentPlay()) play->resetGroup(group);
    groupCall(group, 0, false, false);
}

// ---- animation ends and death ----

void NPCBunnyBoss::animationFinished(const std::string& name) {
    if (name == "dazystart") {
        // Each step of the sleep and frenzy chain starts the next one when it ends.
        overrideAndRun("dazylooped");
    } else if (name == "dazytospit") {
        runAnimation("dazyspit");
    } else if (name == "dazyspittoidle") {
        activeAttack_ = kBunnyFar;
        attackFinished();
        activateTummy();
        wakeBB();
    } else if (name == "dazyspit") {
        if (waitForSpit_) {
            waitForSpit_ = false;
            resetAnimState();
            runAnimation("dazyspittoidle");
        } else {
            // While the frenzy lasts, each spit's end readies and fires the next spit.
            setReadyToAttack(true);
            initiateSpitAttack();
        }
    } else if (name.empty() || name.find("attack") != std::string::npos) {
        attackFinished();
        if (animManager()) animManager()->runQueuedAnimation();
    } else if (name == "death") {
        // Puts a double-size cloud 116 below the boss, then switches the boss off directly.
        if (PlayWorld* play = currentPlay())
            if (CCSprite* cloud = play->playEffect("Cloud", CGPointMake(position().x, position().y - 116)))
                cloud->setScale(cloud->scale() * 2);
        deactivateObject(kCallDirect);
        groupCall("spawnSBT", 0, false, false);
    } else {
        NPC::animationFinished(name);
    }
}

void NPCBunnyBoss::NPCDeath() {
    // Both parts go off first, so no part takes hits after death.
    if (tummy_) tummy_->deactivateObject(kCallDirect);
    if (head_) head_->deactivateObject(kCallDirect);
    // The base death makes the death call.
    deathCalled_ = true;
    NPC::NPCDeath();
}

// ---- states ----

namespace {
NPCBunnyBoss* asBoss(Actor* owner) { return dynamic_cast<NPCBunnyBoss*>(owner); }
}  // namespace

NPCBBGlobalState* NPCBBGlobalState::instance() {
    // One instance is shared by every boss.
    static NPCBBGlobalState* state = new NPCBBGlobalState();  // lives for the process
    return state;
}

// Switches to the attack state whenever a cooldown has readied the boss.
void NPCBBGlobalState::execute(Actor* owner, float) {
    NPCBunnyBoss* boss = asBoss(owner);
    if (boss && boss->readyToAttack() && boss->m_pStateMachine())
        boss->m_pStateMachine()->changeState(NPCBBAttackState::instance());
}

NPCBBAttackState* NPCBBAttackState::instance() {
    static NPCBBAttackState* state = new NPCBBAttackState();  // lives for the process
    return state;
}

void NPCBBAttackState::enter(Actor* owner) {
    NPCBunnyBoss* boss = asBoss(owner);
    if (!boss) return;
    const double r = randomUnitDraw();
    // round(2r) is 0 only for draws below 0.25, so about a quarter of attacks are spits; in phase
    // two every attack is a spit.
    if (std::round(2 * r) == 0 || boss->phaseTwo())
        boss->initiateSpitAttack();
    else
        boss->initiateMeleeAttack();
    boss->setM_pActiveState(kStateBossAttack);
}

void NPCBBAttackState::execute(Actor* owner, float) {
    NPCBunnyBoss* boss = asBoss(owner);
    // Returns to the previous state once the attack reports finished.
    if (boss && boss->isAttackFinished() && boss->m_pStateMachine()) boss->m_pStateMachine()->revertToPreviousState();
}

}  // namespace glimward
