/*
 * Adds a bomb to a charger. The bomb explodes once per life when the bomber touches the player,
 * takes plain damage, or is killed. bombDetonated_ blocks a second blast, deathDone_ ensures only
 * one death call, and specificReset clears both for the next life. Two particle systems are made
 * stopped at setup: the fuse rides on the "bomb" sprite part and burns only while the bomber is
 * activated, and the explosion is moved to the blast point when the bomb goes off.
 */
#include "NPCBomber.h"

#include "CCAnimatedSprite.h"
#include "CCCircleAlert.h"
#include "CCParticleSystemQuadExtra.h"
#include "CCSpritePart.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kRingGrowth = 20;
constexpr float kRingSeconds = 0.3f;
constexpr int kRingZ = 161;
constexpr float kThrow = 12;
constexpr int kBlastDamage = 1;
constexpr float kExplosionScale = 1.4f;
const CGPoint kFuseOffset = {7, 15};

// Retained here and released by the bomber's destructor. The system starts stopped, so it shows
// nothing until resetSystem, and it joins the play world's "P2" batch only when a play world
// exists.
CCParticleSystemQuadExtra* stoppedSystem(const std::string& file) {
    CCParticleSystemQuadExtra* system = CCParticleSystemQuadExtra::particleWithFile(file);
    if (!system) return nullptr;
    system->retain();
    system->stopSystem();
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->addParticleSystem(system, "P2");
    return system;
}

}  // namespace

NPC* NPCBomber::NPCWithType(const std::string& kind) {
    NPCBomber* npc = new NPCBomber();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

NPCBomber::~NPCBomber() {
    if (bombEffect_) {
        if (bombSprite_) bombSprite_->detachNode(bombEffect_);
        bombEffect_->release();
    }
    if (explodeEffect_) explodeEffect_->release();
}

void NPCBomber::setupNPC(const platform::PlistValue& d) {
    // A "blastRadius" of 0 or absent means the default of 100.
    blastRadius_ = levelReal(d, "blastRadius");
    if (blastRadius_ == 0) blastRadius_ = kDefaultBlastRadius;
    NPCCharger::setupNPC(d);
    // Null when there is no animated sprite or it has no "bomb" part. In that case the fuse is not
    // attached to anything.
    bombSprite_ = animatedSprite() ? animatedSprite()->getSpriteForKey("bomb") : nullptr;
    if (bombSprite_) bombSprite_->setConvertToG(true);
    else platform::logLine("NPCBomber: " + npcID() + " has no bomb part; the fuse burns at the body");
    bombEffect_ = stoppedSystem("fuseBurnEffect.plist");
    if (bombEffect_) {
        bombEffect_->setOffsetPos(kFuseOffset);
        if (bombSprite_) bombSprite_->attachNode(bombEffect_);
    }
    explodeEffect_ = stoppedSystem("fireExplosion.plist");
}

bool NPCBomber::takeDamage(CGPoint source, float pushX, float pushY, int damage, int damageType, float extra) {
    // Plain damage sets the bomb off instead of hurting the bomber, and reports the hit as not
    // taken.
    if (damageType == kDamagePlain) {
        detonateBomb();
        return false;
    }
    return NPCCharger::takeDamage(source, pushX, pushY, damage, damageType, extra);
}

void NPCBomber::tookDamage(int damage) {
    // Runs after damage lands, so a hit that leaves health under 1 also sets the bomb off.
    if (dead() || health() < 1) detonateBomb();
}

bool NPCBomber::handleActorCollision(Actor* other) {
    detonateBomb();
    return true;
}

// With radius 100, a player 80 away takes 1 unavoidable damage and is pushed 12 away from the bomb
// and 12 up. A ring then grows from 0 to 120 over 0.3 s at z 161.
void NPCBomber::detonateBomb() {
    if (bombDetonated_) return;
    bombDetonated_ = true;
    const CGPoint at = position();
    Player* player = targetPlayer();
    if (player && pointDistance(player->position(), at) <= blastRadius_) {
        player->takeDamage(at, 0, 0, kBlastDamage, kDamageUnavoidable, 0);
        player->propellActor(player->position().x < at.x ? -kThrow : kThrow, kThrow, 0);
    }
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) {
        CCCircleAlert::placeAlert(play->actionLayer(), 0, blastRadius_ + kRingGrowth, kRingSeconds, at,
                                  ccColor3B{255, 255, 0}, kRingZ);
        if (CCSprite* explosion = play->playEffect("Explosion_01", at)) explosion->setScale(kExplosionScale);
    }
    if (explodeEffect_) {
        explodeEffect_->setPosition(at);
        explodeEffect_->resetSystem();
    }
    // A killing hit has had its death call and drops already.
    if (!deathDone_) NPCDeath();
    // The bomber is switched off once the blast is shown.
    deactivateObject(kCallSection);
}

void NPCBomber::NPCDeath() {
    // Recorded first, so a later detonateBomb skips a second death call.
    deathDone_ = true;
    NPCCharger::NPCDeath();
}

void NPCBomber::activateObject(int callType) {
    NPCCharger::activateObject(callType);
    // The fuse burns only while the bomber is activated.
    if (activated() && bombEffect_) bombEffect_->resetSystem();
}

void NPCBomber::deactivateObject(int callType) {
    NPCCharger::deactivateObject(callType);
    if (!activated() && bombEffect_) bombEffect_->stopSystem();
}

void NPCBomber::setPosition(CGPoint position) {
    NPCCharger::setPosition(position);
    // Nodes attached to the bomb follow it at once.
    if (bombSprite_) bombSprite_->setPosition(bombSprite_->position());
}

// Clears the one-blast and one-death guards for the next life.
void NPCBomber::specificReset() {
    bombDetonated_ = false;
    deathDone_ = false;
    NPCCharger::specificReset();
}

}  // namespace glimward
