/*
 * An enemy that chases and swings at the player. setupNPC reads the swing delay and the size of
 * the hit box from the definition before the base setup. During the chase a timed reach test
 * starts swingAttack, which clears readiness, plays "attack" and schedules checkForHit after
 * swingDelay. checkForHit tests the box in front against the player's rectangle. attackFinished
 * idles the enemy through its cooldown.
 */
#include "NPCMelee.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "LevelValues.h"
#include "NPCAnimationManager.h"
#include "NPCStates.h"
#include "Player.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr int kSwingDamageType = 5;
}  // namespace

NPC* NPCMelee::NPCWithType(const std::string& kind) {
    NPCMelee* npc = new NPCMelee();
    return ccAutoreleased<NPC>(npc, npc->initWithType(kind));
}

void NPCMelee::setupNPC(const platform::PlistValue& d) {
    swingDelay_ = levelReal(d, "swingDelay");
    swingWidth_ = levelReal(d, "swingWidth");
    swingHeight_ = levelReal(d, "swingHeight");
    // The first swing may start as soon as the enemy is set up; specificReset restores the same
    // readiness on a reset.
    setReadyToAttack(true);
    NPC::setupNPC(d);
}

void NPCMelee::reactToPlayer() {
    activateChaseMode();
    NPC::reactToPlayer();
}

void NPCMelee::runCustomChaseBehaviour(float delta) {
    // attackCheckDue is given the swing counter, delta and readiness; while it answers false the
    // reach test is skipped for this step.
    if (!swingCheckDue(delta)) return;
    Player* player = targetPlayer();
    // Only the horizontal gap between positions counts here; height is judged later by the hit
    // box. With swingWidth 40, a player 30 units away starts a swing.
    if (player && std::fabs(player->position().x - position().x) < swingWidth_) {
        facePlayer();
        swingAttack();
    }
}

bool NPCMelee::swingCheckDue(float delta) { return attackCheckDue(swingCheckInterval_, delta, readyToAttack()); }

void NPCMelee::swingAttack() {
    NPCAnimationManager* anims = animManager();
    // No swing starts while the hit reaction plays.
    if (anims && anims->activeAnimation() == "getHit") return;
    freezeActor();
    // With readiness false, swingCheckDue keeps the chase hook from starting a second swing
    // mid-attack.
    setReadyToAttack(false);
    setDontReactToDamage(true);
    runAnimation("attack");
    // The hit is tested swingDelay seconds after the swing starts, not at its first frame.
    runAction(CCSequence::actions(CCDelayTime::actionWithDuration(swingDelay_),
                                  CCCallFunc::actionWithTarget(this, &NPCMelee::checkForHit)));
    // Without an animation to report its end the attack would never finish.
    if (!anims || !anims->hasAnimation("attack"))
        runAction(CCSequence::actions(CCDelayTime::actionWithDuration(2 * swingDelay_),
                                      CCCallFunc::actionWithTarget(this, &NPCMelee::attackFinished)));
}

CGRect NPCMelee::swingRect() {
    const CGRect r = rect();
    // Facing right (direction > 0) the box starts at the rectangle's right edge; otherwise it ends
    // at the left edge. For a rect at x 100, width 20 and swingWidth 30, the box starts at x 120
    // facing right or x 70 facing left, rising swingHeight from the rect's bottom.
    const float x = getDirection() > 0 ? r.origin.x + r.size.width : r.origin.x - swingWidth_;
    return CGRectMake(x, r.origin.y, swingWidth_, swingHeight_);
}

void NPCMelee::checkForHit() {
    Player* player = targetPlayer();
    // One test per swing, so a swing damages the player at most once.
    if (!player || !CGRectIntersectsRect(swingRect(), player->rect())) return;
    player->takeDamage(position(), kickBack().x, kickBack().y, damage(), kSwingDamageType, 0);
}

void NPCMelee::attackFinished() { idleThroughCooldown(attackCooldown()); }

}  // namespace glimward
