/*
 * A melee enemy that also carries a laser beam. runCustomChaseBehaviour chooses between the
 * inherited swing and fireFlamer. A fire runs as a chain of steps: the cooldown timer and the
 * toFire animation, then (through animationFinished) executeFire, then a sprayDuration timer to
 * fireFinished, then the fromFire animation, and at last endFireAttack. The laser is retained,
 * placed on the action layer, and moved with every setPosition.
 */
#include "NPCGolem.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LaserBeam.h"
#include "NPCAnimationManager.h"
#include "NPCFlamer.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kLaserReach = 400;
constexpr float kCloseFireChance = 0.2f;
// The tag lets finishLaserCooldown cancel the pending cooldown timer when it ends the cooldown
// early.
constexpr int kTagLaserCooldown = 301;
}  // namespace

NPC* NPCGolem::NPCWithType(const std::string& kind) {
    NPCGolem* npc = new NPCGolem();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCGolem::~NPCGolem() {
    if (fire_) fire_->release();
}

void NPCGolem::setupNPC(const platform::PlistValue& d) {
    NPCMelee::setupNPC(d);
    setupFlame();
    laserOnCooldown_ = false;
    setReadyToAttack(true);
}

void NPCGolem::setupFlame() {
    BaseGameEntity* beam = makeEnemyLaser(this);
    if (!beam) return;
    // The new beam is retained before any old one is released.
    beam->retain();
    if (fire_) fire_->release();
    fire_ = beam;
    if (auto* laser = dynamic_cast<LaserBeam*>(beam)) laser->setSpeedMod(2);
    placeJetOnActionLayer(beam);
}

void NPCGolem::runCustomChaseBehaviour(float delta) {
    if (!swingCheckDue(delta)) return;
    Player* player = targetPlayer();
    if (!player) return;
    // Only horizontal distance counts.
    const float d = std::fabs(player->position().x - position().x);
    if (d < swingWidth()) {
        facePlayer();
        // Close up, 20% of due checks fire the laser if it is ready; all the others swing. Farther
        // away it either fires or does nothing.
        if (randomUnitDraw() < kCloseFireChance && !laserOnCooldown_)
            fireFlamer();
        else
            swingAttack();
    } else if (!laserOnCooldown_ && d < kLaserReach) {
        facePlayer();
        fireFlamer();
    }
}

void NPCGolem::fireFlamer() {
    // Cooldown is 10 + 5 × draw seconds; a draw of 0.4 gives 12 s.
    CCAction* cooldown = CCSequence::actions(CCDelayTime::actionWithDuration(10 + 5 * float(randomUnitDraw())),
                                             CCCallFunc::actionWithTarget(this, &NPCGolem::finishLaserCooldown));
    cooldown->setTag(kTagLaserCooldown);
    runAction(cooldown);
    laserOnCooldown_ = true;
    freezeActor();
    setReadyToAttack(false);
    setDontReactToDamage(true);
    resetAnimState();
    runAnimation("toFire");
}

void NPCGolem::executeFire() {
    runAnimation("fire");
    if (auto* laser = dynamic_cast<LaserBeam*>(fire_)) {
        // A flipped golem fires to the right.
        laser->setDirection(isFlipped() ? kLaserRight : kLaserLeft);
        laser->activateObject(kCallDirect);
    }
    fireTimer();
}

void NPCGolem::fireTimer() {
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(sprayDuration()),
                                  CCCallFunc::actionWithTarget(this, &NPCGolem::fireFinished)));
}

void NPCGolem::fireFinished() {
    sleepJet(fire_);
    resetAnimState();
    runAnimation("fromFire");
}

void NPCGolem::finishLaserCooldown() {
    stopActionByTag(kTagLaserCooldown);
    laserOnCooldown_ = false;
}

void NPCGolem::animationFinished(const std::string& name) {
    if (name == "toFire") {
        executeFire();
    } else if (name == "fromFire") {
        endFireAttack(this);
    } else {
        NPCMelee::animationFinished(name);
    }
}

void NPCGolem::NPCDeath() {
    NPCMelee::NPCDeath();
    sleepJet(fire_);
}

void NPCGolem::deactivateObject(int callType) {
    NPCMelee::deactivateObject(callType);
    // Once switched off, any cooldown is cancelled and cleared, so the laser is ready on the next
    // activation.
    if (!activated()) finishLaserCooldown();
}

void NPCGolem::setPosition(CGPoint p) {
    NPCMelee::setPosition(p);
    // The x offset is mirrored by direction: p = (100, 50) with direction -1 puts the laser at
    // (80, 50).
    if (fire_) fire_->setPosition(CGPointMake(p.x + fireOffset_.x * getDirection(), p.y + fireOffset_.y));
}

}  // namespace glimward
