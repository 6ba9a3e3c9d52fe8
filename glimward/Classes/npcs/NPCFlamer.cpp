/*
 * Runs flamethrower and laser enemies. Setup builds one jet the enemy retains for its whole life,
 * plus muzzle and backpack smoke effects on its gun and backpack parts. In the chase, a due check
 * with the player close sideways starts "toFire". The end of "toFire" fires the jet and starts a
 * random timer, and fireFinished puts the jet to sleep and plays "fromFire". The end of "fromFire"
 * leads to attackFinished and a cooldown idle. NPCLaser swaps only how the jet is made and fired.
 */
#include "NPCFlamer.h"

#include <cmath>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCAnimatedSprite.h"
#include "CCParticleSystemQuadExtra.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePart.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LaserBeam.h"
#include "NPCAnimationManager.h"
#include "NPCEffects.h"
#include "NPCStates.h"
#include "ObjectAnimationManager.h"
#include "PlayWorld.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kSprayReach = 150;
constexpr float kLaserLength = 400;
constexpr float kMuzzleLeft = 180;

PlayWorld* currentPlay() { return GameManager::sharedState()->playWorld(); }
}  // namespace

NPC* NPCFlamer::NPCWithType(const std::string& kind) {
    NPCFlamer* npc = new NPCFlamer();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCFlamer::~NPCFlamer() {
    if (fire_) fire_->release();
    releaseEffect(fireEffect_);
    releaseEffect(smokeEffect_);
}

void NPCFlamer::setupNPC(const platform::PlistValue& d) {
    // Set before setupFlame, which the laser overrides to move the jet to x 25.
    fireOffset_ = CGPointMake(kFlameOffsetX, kJetOffsetY);
    setReadyToAttack(true);
    NPC::setupNPC(d);
    // The fire frames are loaded before setupFlame makes the block from those textures.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("FireSheet_01.plist");
    setupFlame();
    const bool fireKind = immunity() == kImmuneFire;
    PlayWorld* play = currentPlay();
    // gunSprite_ stays null when there is no animated sprite or no "gun" part. Then the muzzle
    // effect is made but rides no part.
    if (animatedSprite() && (gunSprite_ = animatedSprite()->getSpriteForKey("gun"))) gunSprite_->setConvertToG(true);
    fireEffect_ = makeAttachedEffect(fireKind ? "flamethrowerFire.plist" : "flamethrowerFrost.plist",
                                     kCCPositionTypeRelative, "P2", CGPointMake(-20, 0), gunSprite_, play);
    if (animatedSprite() && (backpackSprite_ = animatedSprite()->getSpriteForKey("backpack")))
        backpackSprite_->setConvertToG(true);
    smokeEffect_ = makeAttachedEffect("smokeEffect003.plist", kCCPositionTypeRelative, "P2", CGPointMake(5, 5),
                                      backpackSprite_, play);
}

void NPCFlamer::setFire(BaseGameEntity* jet) {
    // The new jet is retained before the old is released, so setting the same jet again does not
    // free it.
    if (jet) jet->retain();
    if (fire_) fire_->release();
    fire_ = jet;
    if (!jet) return;
    placeJetOnActionLayer(jet);
}

void sleepJet(BaseGameEntity* jet) {
    if (!jet) return;
    jet->deactivateObject(kCallDirect);
    jet->setSleeping(true);
}

// For example, a draw of 0.25 gives 3 + (0.5 - 1) = 2.5 s.
float sprayDuration() { return 3 + (2 * float(randomUnitDraw()) - 1); }

void endFireAttack(NPC* npc) {
    npc->resetAnimState();
    if (npc->animManager()) npc->animManager()->runQueuedAnimation();
    npc->attackFinished();
}

void placeJetOnActionLayer(BaseGameEntity* jet) {
    // Passing false detaches it without cleanup, so its actions and schedules are kept.
    jet->removeFromParentAndCleanup(false);
    PlayWorld* play = currentPlay();
    // Without a play world or action layer, the jet stays detached.
    if (!play || !play->actionLayer()) return;
    // Blocks leave and rejoin their container as they switch off and on.
    jet->setObjectZ(kJetZ);
    jet->setParentContainer(play->actionLayer());
    jet->addToParent();
}

void NPCFlamer::setupFlame() {
    const std::string texture = immunity() == kImmuneFire ? "FireTrap_r" : "FireTrap_b";
    Block* jet = Block::blockWithTexture(texture + "_looped_001.png");
    // If the block cannot be made, fire_ stays null and executeFire only plays the animation and
    // muzzle.
    if (!jet) return;
    jet->setRotation(90);
    jet->setRotated(true);
    jet->setAnimated(true);
    jet->setType(kBlockDamaging);
    jet->setDamage(1);
    // The element is the immunity code itself, 7 included: no stance absorbs a 7.
    jet->setDmgType(immunity());
    jet->setScaleX(0.8f);
    jet->setScaleY(1.2f);
    jet->setWidthAndHeight();
    // The block is created hidden.
    jet->setVisible(false);
    platform::PlistValue description = platform::PlistValue::dict();
    description.set("texture", platform::PlistValue::string(texture));
    ObjectAnimationManager::sharedState()->getAnimations(description, jet);
    setFire(jet);
}

void NPCFlamer::reactToPlayer() {
    if (m_pStateMachine()) m_pStateMachine()->changeState(NPCChaseState::instance());
    NPC::reactToPlayer();
}

void NPCFlamer::runCustomChaseBehaviour(float delta) {
    // counterIdx_ is the counter handed to attackCheckDue, and the spray reach test runs only when
    // that check is due.
    if (!attackCheckDue(counterIdx_, delta, readyToAttack())) return;
    Player* player = targetPlayer();
    // Only sideways distance counts, so a player straight above or below within 150 is still
    // sprayed.
    if (player && std::fabs(player->position().x - position().x) < kSprayReach) {
        facePlayer();
        fireFlamer();
    }
}

void NPCFlamer::fireFlamer() {
    // The actor is frozen and flagged not ready, so no second attack starts. executeFire runs when
    // "toFire" ends.
    freezeActor();
    setReadyToAttack(false);
    setDontReactToDamage(true);
    resetAnimState();
    runAnimation("toFire");
}

void NPCFlamer::restartMuzzle() {
    if (!fireEffect_) return;
    // A flipped enemy sprays at angle 0, otherwise at 180.
    fireEffect_->setAngle(isFlipped() ? 0 : kMuzzleLeft);
    fireEffect_->resetSystem();
}

void NPCFlamer::executeFire() {
    runAnimation("fire");
    restartMuzzle();
    if (auto* jet = dynamic_cast<Block*>(fire_)) {
        jet->setFlipY(!isFlipped());
        jet->resetObject();
        // The jet is placed at the facing-signed offset. Facing -1 at (500, 200) puts it at (397,
        // 192).
        jet->setPosition(CGPointMake(position().x + getDirection() * fireOffset_.x, position().y + fireOffset_.y));
        jet->activateObject(kCallDirect);
        // Adding it to the level section gives the active block a place among the section's
        // objects.
        if (PlayWorld* play = currentPlay()) play->addToSection(jet, false);
    }
    fireTimer();
}

void NPCFlamer::fireTimer() {
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(sprayDuration()),
                                  CCCallFunc::actionWithTarget(this, &NPCFlamer::fireFinished)));
}

void NPCFlamer::switchJetOff() {
    sleepJet(fire_);
    if (fireEffect_) fireEffect_->stopSystem();
}

void NPCFlamer::fireFinished() {
    // The jet sleeps and the muzzle stops before "fromFire", so nothing burns during the
    // wind-down.
    switchJetOff();
    resetAnimState();
    runAnimation("fromFire");
}

// The end of the spray idles the enemy through its attack cooldown.
void NPCFlamer::attackFinished() { idleThroughCooldown(attackCooldown()); }

void NPCFlamer::animationFinished(const std::string& name) {
    if (name == "toFire") {
        executeFire();
    } else if (name == "fromFire") {
        endFireAttack(this);
    } else {
        NPC::animationFinished(name);
    }
}

void NPCFlamer::NPCDeath() {
    NPC::NPCDeath();
    // Run after the base death so the jet and smoke stop even though the body is dead.
    switchJetOff();
    if (smokeEffect_) smokeEffect_->stopSystem();
}

void NPCFlamer::setPosition(CGPoint p) {
    NPC::setPosition(p);
    // Same offset as executeFire, so a moving enemy carries its active jet along.
    if (fire_) fire_->setPosition(CGPointMake(p.x + fireOffset_.x * getDirection(), p.y + fireOffset_.y));
}

void NPCFlamer::activateObject(int callType) {
    NPC::activateObject(callType);
    // activated() is checked after the base call, so the smoke starts only if activation took
    // effect.
    if (activated() && smokeEffect_) smokeEffect_->resetSystem();
}

void NPCFlamer::deactivateObject(int callType) {
    NPC::deactivateObject(callType);
    if (!activated() && smokeEffect_) smokeEffect_->stopSystem();
}

// ---- the laser gun ----

NPC* NPCLaser::NPCWithType(const std::string& kind) {
    NPCLaser* npc = new NPCLaser();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

BaseGameEntity* makeEnemyLaser(NPC* owner) {
    PlayWorld* play = currentPlay();
    if (!play) return nullptr;
    return play->createLaserBeamWithTexture(owner->immunity() == kImmuneFire ? "Fire" : "Frost", owner->position(),
                                            int(kLaserLength));
}

void NPCLaser::setupFlame() {
    setFireOffset(CGPointMake(kLaserOffsetX, kJetOffsetY));
    // The laser replaces the block with a beam and moves the jet offset to x 25.
    setFire(makeEnemyLaser(this));
}

void NPCLaser::executeFire() {
    runAnimation("fire");
    // Without a beam the muzzle still plays and the timer still ends the attack.
    if (auto* beam = dynamic_cast<LaserBeam*>(fire())) {
        // A flipped enemy sends the beam right, otherwise left, matching the muzzle angle.
        beam->setDirection(isFlipped() ? kLaserRight : kLaserLeft);
        restartMuzzle();
        beam->activateObject(kCallDirect);
    } else {
        restartMuzzle();
    }
    fireTimer();
}

}  // namespace glimward
