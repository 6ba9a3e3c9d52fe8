/*
 * Runs a burrowing enemy as a chain of animation ends and timed callbacks. reactToPlayer dives it,
 * and the end of "dive" moves it hidden to where the player stood. After 1 s it strikes with its
 * attack zone live for 1.2 s, then the end of "attack" hides it back at the dive spot. After
 * another 1 s it surfaces, walks and rests 5 s, and endCooldown lets the global state look for the
 * player again. The zone's active flag is kept in step by every teardown path.
 */
#include "NPCDigger.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "NPCStates.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kZoneHeight = 100;
constexpr int kZoneDamageType = 5;
constexpr float kHiddenSeconds = 1.0f;
constexpr float kStrikeSeconds = 1.2f;
constexpr float kRestSeconds = 5.0f;
constexpr float kPlayerCheckInterval = 20;
constexpr float kAbortedChaseInterval = -20;
}  // namespace

NPC* NPCDigger::NPCWithType(const std::string& kind) {
    NPCDigger* npc = new NPCDigger();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCDigger::~NPCDigger() {
    // The zone is switched off before it is released, so it is not left active with the enemy
    // gone.
    deactivateDamage();
    if (hitArea_) hitArea_->release();
}

void NPCDigger::setupNPC(const platform::PlistValue& d) {
    NPCCaster::setupNPC(d);
    // A repeated setup retires the old zone first, so exactly one zone is held.
    if (hitArea_) {
        deactivateDamage();
        hitArea_->release();
    }
    // The zone is as wide as the sprite and 100 high. It is created for this enemy.
    hitArea_ = DummyHitRect::dummyWithTag(1, this, this, spriteWidth(), kZoneHeight);
    if (hitArea_) {
        hitArea_->retain();
        hitArea_->setMyType(kEntityEnemy);
        hitArea_->setDamageType(kZoneDamageType);
        hitArea_->setExtendsDamage(true);
    }
    // The body never takes damage: only the attack zone does.
    setIgnoreDamage(true);
    setMyType(kEntitySpawningEnemy);
}

void NPCDigger::specificReset() {
    NPCCaster::specificReset();
    deactivateDamage();
}

void NPCDigger::NPCDeath() {
    deactivateDamage();
    NPCCaster::NPCDeath();
}

void NPCDigger::deactivateObject(int callType) {
    deactivateDamage();
    NPCCaster::deactivateObject(callType);
}

void NPCDigger::activateDamage() {
    // damageActive_ pairs the zone's activate and deactivate calls, so repeated calls from timers
    // and teardown do nothing extra.
    if (!hitArea_ || damageActive_) return;
    hitArea_->activateObject(kCallDirect);
    damageActive_ = true;
}

void NPCDigger::deactivateDamage() {
    if (!hitArea_ || !damageActive_) return;
    hitArea_->deactivateObject(kCallDirect);
    damageActive_ = false;
}

void NPCDigger::setupNPCInitialState() {
    startInState(NPCPatrolState::instance(), NPCDiggerGlobalState::instance());
}

void NPCDigger::reactToPlayer() {
    Player* player = targetPlayer();
    // It reacts only to a grounded player, since the strike lands where he stands.
    if (!player || !player->onGround()) return;
    // The player's position now is where the strike will land, and the enemy's own position is
    // where it will surface.
    lastPlayerPosition_ = player->position();
    divePosition_ = position();
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCDiggerChaseState::instance());
    // Being aware stops NPCDiggerGlobalState from calling reactToPlayer again until endCooldown
    // clears it.
    setAwareOfPlayer(true);
    runAnimation("dive");
    lockActorForDuration(0);
}

void NPCDigger::abortChase() {
    if (m_pActiveState() != kStateChase) return;
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCPatrolState::instance());
    // Setting -20 makes the next search wait longer. With a check above 20, about 40 units of
    // delta pass instead of 20.
    setPlayerCheckInterval(kAbortedChaseInterval);
}

void NPCDigger::startAttackDelay() {
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kHiddenSeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCDigger::initiateAttack)));
}

void NPCDigger::initiateAttack() {
    if (Player* player = targetPlayer()) turnTowardsPosition(player->position().x);
    setVisible(true);
    // While striking, the enemy does not react to hits.
    setDontReactToDamage(true);
    runAnimation("attack");
    activateDamage();
    // The zone turns off after 1.2 s even if "attack" runs longer, and attackFinished turns it off
    // too.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kStrikeSeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCDigger::deactivateDamage)));
}

void NPCDigger::attackFinished() {
    resetAnimState();
    deactivateDamage();
    setVisible(false);
    // The enemy goes back to the dive spot hidden, so it surfaces where it went under, not under
    // the player.
    setPosition(divePosition_);
    startSurfaceDelay();
}

void NPCDigger::startSurfaceDelay() {
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kHiddenSeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCDigger::returnToSurface)));
}

void NPCDigger::returnToSurface() {
    setVisible(true);
    resetAnimState();
    runAnimation("surface");
}

void NPCDigger::startAttackCooldown() {
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(kRestSeconds),
                                  CCCallFunc::actionWithTarget(this, &NPCDigger::endCooldown)));
}

void NPCDigger::endCooldown() {
    setAwareOfPlayer(false);
    // Straight back to the default state, without its enter or exit.
    if (m_pStateMachine()) m_pStateMachine()->setM_pCurrentState(defaultState());
}

void NPCDigger::animationFinished(const std::string& name) {
    if (name == "dive") {
        // It moves while still visible but is hidden at once, and it surfaces from this spot after
        // the 1 s delay.
        setPosition(lastPlayerPosition_);
        setVisible(false);
        startAttackDelay();
    } else if (name == "attack") {
        attackFinished();
    } else if (name == "surface") {
        // This ends the lock that reactToPlayer set when the dive began.
        unlockActor();
        resetAnimState();
        runAnimation("walk");
        startAttackCooldown();
    } else {
        NPCCaster::animationFinished(name);
    }
}

// ---- states ----

NPCDiggerGlobalState* NPCDiggerGlobalState::instance() {
    static auto* state = new NPCDiggerGlobalState();  // lives for the process
    return state;
}

NPCDiggerChaseState* NPCDiggerChaseState::instance() {
    static auto* state = new NPCDiggerChaseState();  // lives for the process
    return state;
}

void NPCDiggerGlobalState::execute(Actor* owner, float delta) {
    auto* npc = dynamic_cast<NPCDigger*>(owner);
    // Owners of other types are skipped entirely, including their custom global behaviour.
    if (!npc) return;
    if (!npc->brainOverride() && !npc->awareOfPlayer() && !npc->dead()) {
        // playerCheckInterval gathers delta, and only above 20 does it zero and measure
        // straight-line distance against aggroRange.
        if (npc->playerCheckInterval() > kPlayerCheckInterval) {
            npc->setPlayerCheckInterval(0);
            Player* player = npc->targetPlayer();
            if (player && pointDistance(player->position(), npc->position()) < npc->aggroRange()) npc->reactToPlayer();
        } else {
            npc->setPlayerCheckInterval(npc->playerCheckInterval() + delta);
        }
    }
    npc->runCustomGlobalBehaviour(delta);
}

// Setting kStateChase here is what lets abortChase know a chase is under way.
void NPCDiggerChaseState::enter(Actor* owner) { static_cast<SmartActor*>(owner)->setM_pActiveState(kStateChase); }

}  // namespace glimward
