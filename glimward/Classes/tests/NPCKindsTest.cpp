// The melee, caster and hopper enemies at fixed delta 1: the melee's reach test, swing and hit box,
// its cooldown and its end without an attack animation; the caster's pool, muzzle, shots that never
// take a projectile still in flight and its queued attack; the hopper's wall turn.
#include <cmath>

#include "NPCBat.h"
#include "NPCBomber.h"
#include "NPCBouncer.h"
#include "NPCCharger.h"
#include "NPCCaster.h"
#include "NPCCinematic.h"
#include "NPCDigger.h"
#include "NPCHopper.h"
#include "NPCJumper.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"
#include "Projectile.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class NPCKindsTest : public NPCWorldTest {
protected:
    void SetUp() override {
        NPCWorldTest::SetUp();
        // A placeholder 10 by 10 frame under the bolt's first start frame name, added before any
        // caster spawns.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 10, 10)), "kProjMagic_Bolt_start_001.png");
    }
    // A running enemy chasing the player.
    template <class Kind>
    Kind* chaser(const std::string& kind) {
        Kind* npc = spawn<Kind>(kind);
        // Forces the chase state directly, without reactToPlayer, so a test starts mid-chase.
        npc->m_pStateMachine()->changeState(NPCChaseState::instance());
        return npc;
    }
    void playerAt(float x, float y) { layer_->player()->setPosition(CGPointMake(x, y)); }
    // Reach or range tests of delta 1 until the enemy stops being ready; how many it took.
    template <class Kind>
    static int testsUntilAttack(Kind* npc, int limit = 40) {
        // Each call runs one chase step of delta 1; in these tests it returns 12 when an attack
        // starts and the limit of 40 when none does.
        int tests = 0;
        while (npc->readyToAttack() && tests < limit) {
            npc->runCustomChaseBehaviour(1);
            ++tests;
        }
        return tests;
    }
    static void seconds(float s) {
        // Rounds s x 60 to the nearest whole 1/60 s tick.
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
};

TEST_F(NPCKindsTest, MeleeSwingsAtAPlayerWithinReachAtAnyHeightAfterMoreThanTenUnits) {
    struct Case { float dx, dy; bool swings; };
    // Reach is horizontal only: 39 to either side swings even 400 above, while 40 or 41 never
    // does, whatever the height.
    for (const Case& c : {Case{39, 0, true}, {39, 400, true}, {-39, 0, true}, {40, 0, false}, {-41, 300, false}}) {
        NPCMelee* npc = chaser<NPCMelee>("Swinger");
        playerAt(npc->position().x + c.dx, npc->position().y + c.dy);
        EXPECT_EQ(testsUntilAttack(npc), c.swings ? 12 : 40) << c.dx << " " << c.dy;
        if (!c.swings) continue;
        // A swing also turns the enemy toward the player, locks it and stops it reacting to damage
        // while the attack animation plays.
        EXPECT_EQ(npc->getDirection(), c.dx > 0 ? 1 : -1) << "faces the player";
        EXPECT_TRUE(npc->superiorLock());
        EXPECT_TRUE(npc->dontReactToDamage());
        EXPECT_EQ(npc->animManager()->activeAnimation(), "attack");
    }
}

TEST_F(NPCKindsTest, MeleeStartsNoSwingWhileReelingAndRetestsTenUnitsLater) {
    NPCMelee* npc = chaser<NPCMelee>("Swinger");
    playerAt(npc->position().x + 20, npc->position().y);
    npc->runAnimation("getHit");
    // Mid getHit with the check counter at 11, one step starts no swing and only sets the counter
    // back to 0.
    npc->setSwingCheckInterval(11);
    npc->runCustomChaseBehaviour(1);
    EXPECT_TRUE(npc->readyToAttack());
    EXPECT_EQ(npc->swingCheckInterval(), 0);
    // Once the reel is cleared the count starts over, so the swing again takes 12 steps.
    npc->resetAnimState();
    EXPECT_EQ(testsUntilAttack(npc), 12);
}

TEST_F(NPCKindsTest, MeleeHitBoxStandsInFrontAndDamagesThePlayer) {
    for (bool right : {true, false}) {
        NPCMelee* npc = chaser<NPCMelee>("Swinger");
        npc->flip(right);
        const CGRect r = npc->rect();
        const CGRect box = npc->swingRect();
        // The box sits flush against the body's side: at the right edge when facing right, or 40
        // to the left when facing left, with the same bottom and a size of 40 by 30.
        EXPECT_EQ(box.origin.x, right ? r.origin.x + r.size.width : r.origin.x - 40);
        EXPECT_EQ(box.origin.y, r.origin.y);
        EXPECT_EQ(box.size.width, 40);
        EXPECT_EQ(box.size.height, 30);
    }
    NPCMelee* npc = chaser<NPCMelee>("Swinger");
    Player* player = layer_->player();
    const int before = player->health();
    // 30 to the right but 500 up, far outside the 30-high box, so no damage.
    playerAt(npc->position().x + 30, npc->position().y + 500);
    npc->checkForHit();
    EXPECT_EQ(player->health(), before) << "out of the box";
    npc->flip(true);
    const CGRect box = npc->swingRect();
    // Centre of the box; the assert confirms the player's rect really overlaps it before the
    // damage check.
    playerAt(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    ASSERT_TRUE(CGRectIntersectsRect(box, player->rect()));
    npc->checkForHit();
    // One hit costs exactly the enemy's damage value.
    EXPECT_EQ(player->health(), before - npc->damage());
}

TEST_F(NPCKindsTest, MeleeCooldownIdlesThenResetsAndZeroResetsAtOnce) {
    NPCMelee* npc = chaser<NPCMelee>("Swinger");
    playerAt(npc->position().x + 20, npc->position().y);
    testsUntilAttack(npc);
    seconds(0.25f);
    // With cooldown 0 the enemy is ready, unlocked and still chasing within 0.25 s of the swing.
    EXPECT_TRUE(npc->readyToAttack()) << "cooldown 0: ready when the attack animation ends";
    EXPECT_FALSE(npc->superiorLock());
    EXPECT_EQ(current(npc), NPCChaseState::instance());

    // With cooldown 2 it idles with idleTimer 2 after the swing; it is not ready at 0.25 + 1.9 =
    // 2.15 s, and is ready and back in chase at 2.35 s.
    npc->setAttackCooldown(2);
    testsUntilAttack(npc);
    seconds(0.25f);
    EXPECT_EQ(current(npc), NPCIdleState::instance());
    EXPECT_EQ(npc->idleTimer(), 2);
    EXPECT_FALSE(npc->readyToAttack());
    seconds(1.9f);
    EXPECT_FALSE(npc->readyToAttack());
    seconds(0.2f);
    EXPECT_TRUE(npc->readyToAttack());
    EXPECT_EQ(current(npc), NPCChaseState::instance());
}

TEST_F(NPCKindsTest, MeleeWithoutAnAttackAnimationFinishesAfterTwiceTheSwingDelay) {
    // StiffSwinger has no attack animation, so its swing ends on a timer: not ready at 0.95 s and
    // ready at 1.05 s, twice the 0.5 s swing delay.
    NPCMelee* npc = chaser<NPCMelee>("StiffSwinger");
    playerAt(npc->position().x + 20, npc->position().y);
    testsUntilAttack(npc);
    ASSERT_FALSE(npc->readyToAttack());
    seconds(0.95f);
    EXPECT_FALSE(npc->readyToAttack());
    seconds(0.1f);
    EXPECT_TRUE(npc->readyToAttack()) << "ready again after 2 x 0.5 s";
    EXPECT_FALSE(npc->superiorLock());
}

TEST_F(NPCKindsTest, CasterPoolHoldsTheShotsInFlightPlusOne) {
    struct Case { const char* kind; int pool; int logLines; };
    // Each row gives a kind, its pool size and how many captured log lines mention "bInt";
    // BrokenCaster builds a pool of 2 and logs once.
    for (const Case& c : {Case{"Caster", 4, 0}, {"ShortCaster", 4, 0}, {"BrokenCaster", 2, 1}}) {
        platform::LogCapture log;
        NPCCaster* npc = spawn<NPCCaster>(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        EXPECT_EQ(npc->maxProjectiles(), c.pool) << c.kind;
        EXPECT_EQ(int(npc->projectileContainer().size()), c.pool) << c.kind;
        EXPECT_EQ(log.count("bInt"), c.logLines) << c.kind;
        for (Projectile* shot : npc->projectileContainer()) {
            EXPECT_EQ(shot->projTarget(), kProjTargetPlayer);
            EXPECT_EQ(shot->xVelMod(), 4);
            EXPECT_EQ(shot->yVelMod(), 4);
        }
        EXPECT_GE(npc->attackDistance(), 100);
        EXPECT_LT(npc->attackDistance(), 110);
    }
}

TEST_F(NPCKindsTest, CasterShootsFromItsMuzzleAndNeverRefiresAShotInFlight) {
    NPCCaster* npc = spawn<NPCCaster>("Caster");
    const CGPoint at = npc->position();
    npc->flip(true);
    // Facing right the shot leaves from 20 ahead and 10 up with heading 1; facing left it leaves
    // from 20 behind the position with heading -1.
    npc->executeAttack();
    Projectile* first = npc->activeProj();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position().x, at.x + 20);
    EXPECT_EQ(first->position().y, at.y + 10);
    EXPECT_EQ(first->bulletDirection(), 1);
    EXPECT_TRUE(first->activated());
    npc->flip(false);
    npc->executeAttack();
    // The second attack takes a different shot, because the first is still active.
    Projectile* second = npc->activeProj();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->position().x, at.x - 20);
    EXPECT_EQ(second->position().y, at.y + 10);
    EXPECT_EQ(second->bulletDirection(), -1);

    // Two of the four free: the next shots take them; a fifth finds none free and is skipped.
    npc->executeAttack();
    npc->executeAttack();
    for (Projectile* shot : npc->projectileContainer()) {
        EXPECT_TRUE(shot->activated());
        // Every shot is moved to (500, 500), so a shot reused by the next attack would show as
        // moved.
        shot->setPosition(CGPointMake(500, 500));
    }
    Projectile* last = npc->activeProj();
    // With all four in flight the attack fires nothing: activeProj keeps the last shot and no
    // position changes.
    npc->executeAttack();
    EXPECT_EQ(npc->activeProj(), last);
    for (Projectile* shot : npc->projectileContainer()) EXPECT_EQ(shot->position().x, 500) << "none moved";
    // One lands: it is the one the next shot takes.
    second->deactivateObject(kProjHit);
    // Two seconds let the landed shot finish deactivating before the next attack looks for a free
    // one.
    seconds(2);
    ASSERT_FALSE(second->activated());
    npc->executeAttack();
    EXPECT_EQ(npc->activeProj(), second);
}

TEST_F(NPCKindsTest, CasterAttackShootsAfterTheDelayAndCoolsDownInIdle) {
    NPCCaster* npc = chaser<NPCCaster>("Caster");
    npc->setAttackCooldown(2);
    // Player 60 to the left, inside the caster's attack distance of at least 100.
    playerAt(npc->position().x - 60, npc->position().y);
    EXPECT_EQ(testsUntilAttack(npc), 12);
    // When the attack starts the caster stops and has not fired yet.
    EXPECT_EQ(npc->xVelocity(), 0);
    EXPECT_EQ(npc->activeProj(), nullptr);
    seconds(0.25f);
    ASSERT_NE(npc->activeProj(), nullptr) << "shot after the 0.2 s delay";
    // After shooting it idles with idleTimer -1, and with cooldown 2 it is ready and chasing again
    // by 2.35 s.
    EXPECT_EQ(current(npc), NPCIdleState::instance());
    EXPECT_EQ(npc->idleTimer(), -1);
    seconds(2.1f);
    EXPECT_TRUE(npc->readyToAttack());
    EXPECT_EQ(current(npc), NPCChaseState::instance());
    // With cooldown 0 it is ready and chasing again within 0.25 s of the attack.
    npc->setAttackCooldown(0);
    testsUntilAttack(npc);
    seconds(0.25f);
    EXPECT_TRUE(npc->readyToAttack());
    EXPECT_EQ(current(npc), NPCChaseState::instance());
}

TEST_F(NPCKindsTest, CasterWithoutAttackAnimationFinishesAfterTwiceTheDelay) {
    NPCCaster* npc = chaser<NPCCaster>("BrokenCaster");
    playerAt(npc->position().x + 60, npc->position().y);
    testsUntilAttack(npc);
    // BrokenCaster has no attack animation: not ready at 0.35 s and ready at 0.45 s, twice the 0.2
    // s shot delay.
    seconds(0.35f);
    EXPECT_FALSE(npc->readyToAttack());
    seconds(0.1f);
    EXPECT_TRUE(npc->readyToAttack());
}

TEST_F(NPCKindsTest, CasterHitBeforeItsAttackQueuesItAndReleasesItWhenThePlayerLeaves) {
    NPCCaster* npc = chaser<NPCCaster>("Caster");
    playerAt(npc->position().x + 60, npc->position().y);
    npc->runAnimation("getHit");
    // Mid getHit with the scan counter at 11, the step queues the attack instead of starting it,
    // holding the lock while the caster stays ready.
    npc->setAttackScanCounter(11);
    npc->runCustomChaseBehaviour(1);
    EXPECT_TRUE(npc->attackQueued());
    EXPECT_TRUE(npc->superiorLock());
    EXPECT_TRUE(npc->readyToAttack());
    // With the player 500 away the next scan drops the queued attack: the caster is unlocked,
    // reacts to damage again and fires no shot.
    playerAt(npc->position().x + 500, npc->position().y);
    npc->setAttackScanCounter(11);
    npc->runCustomChaseBehaviour(1);
    EXPECT_FALSE(npc->attackQueued());
    EXPECT_FALSE(npc->superiorLock());
    EXPECT_FALSE(npc->dontReactToDamage());
    EXPECT_EQ(npc->activeProj(), nullptr);
}

TEST_F(NPCKindsTest, HopperRunningIntoAWallGivesUpTheChaseButKeepsItsLock) {
    NPCHopper* npc = chaser<NPCHopper>("Hopper");
    // Locked with duration 0 before the wall hit, to see whether giving up the chase clears the
    // lock.
    npc->lockActorForDuration(0);
    // In chase, a left wall sends it to patrol with check interval -20 and faces it right (1),
    // while keeping the lock.
    npc->hitLeft();
    EXPECT_EQ(current(npc), NPCPatrolState::instance());
    EXPECT_EQ(npc->playerCheckInterval(), -20);
    EXPECT_TRUE(npc->locked());
    EXPECT_EQ(npc->getDirection(), 1);
    // Out of chase, a right wall only turns it to -1; the interval of 5 is left as it is.
    npc->setPlayerCheckInterval(5);
    npc->hitRight();
    EXPECT_EQ(npc->playerCheckInterval(), 5) << "out of the chase nothing changes";
    EXPECT_EQ(npc->getDirection(), -1);
}

TEST_F(NPCKindsTest, EachKindGivesUpTheChaseItsOwnWay) {
    struct Case { const char* kind; const char* how; void (*giveUp)(NPC*); bool keepsLock; };
    // Every kind ends in patrol with interval -20; only the Swinger's abortChase drops the lock.
    const Case cases[] = {{"Swinger", "abortChase", [](NPC* n) { n->abortChase(); }, false},
                          {"Hopper", "abortChase", [](NPC* n) { n->abortChase(); }, true},
                          {"Digger", "abortChase", [](NPC* n) { n->abortChase(); }, true},
                          {"Digger", "hitLeft", [](NPC* n) { n->hitLeft(); }, true}};
    for (const Case& c : cases) {
        NPC* npc = chaser<NPC>(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        npc->lockActorForDuration(0);
        c.giveUp(npc);
        EXPECT_EQ(current(npc), NPCPatrolState::instance()) << c.kind << " " << c.how;
        EXPECT_EQ(npc->playerCheckInterval(), -20) << c.kind << " " << c.how;
        EXPECT_EQ(npc->locked(), c.keepsLock) << c.kind << " " << c.how;
    }
}

TEST_F(NPCKindsTest, NoticingThePlayerStartsTheChase) {
    NPCMelee* melee = spawn("Swinger");
    NPCCaster* caster = spawn<NPCCaster>("Caster");
    NPCHopper* hopper = spawn<NPCHopper>("Hopper");
    // reactToPlayer alone starts the chase and sets awareness for melee, caster and hopper alike.
    for (NPC* npc : std::initializer_list<NPC*>{melee, caster, hopper}) {
        npc->reactToPlayer();
        EXPECT_EQ(current(npc), NPCChaseState::instance()) << npc->npcID();
        EXPECT_TRUE(npc->awareOfPlayer());
    }
}

}  // namespace
}  // namespace glimward::test

namespace glimward::test {
namespace {

// The shipped definitions, with their frames standing in as cells: one enemy per AI type, each of
// its own class.
TEST_F(NPCKindsTest, TheShippedDefinitionsBuildOneEnemyPerAIType) {
    // Points file lookups at the shipped bundle and purges the manager, so its definitions are
    // read again from there.
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    NPCManager::purgeSharedManager();
    const platform::PlistValue& definitions = NPCManager::instance()->definitions();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // For every definition and each of its animations, adds placeholder 30 by 40 frames numbered 1
    // up to that animation's frame count, named by kind and animation.
    for (size_t k = 0; k < definitions.size(); ++k) {
        const platform::PlistValue& anims = definitions.at(k).get("animations");
        for (size_t a = 0; a < anims.size(); ++a)
            for (int i = 1; i <= anims.at(a).get("frames").asInt(); ++i)
                frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 30, 40)),
                                       frameName(definitions.keyAt(k) + "_" + anims.keyAt(a), i));
    }
    struct Case { const char* type; bool (*isKind)(NPC*); };
    // Eleven AI types, each mapped to the class its enemies must be; the extra negative casts keep
    // a Digger from passing as a Caster, a Blacksmith as a Cinematic and a Bomber as a Charger.
    const Case cases[] = {
        {"Caster", [](NPC* n) { return dynamic_cast<NPCCaster*>(n) != nullptr && !dynamic_cast<NPCDigger*>(n); }},
        {"Melee", [](NPC* n) { return dynamic_cast<NPCMelee*>(n) != nullptr; }},
        {"Hopper", [](NPC* n) { return dynamic_cast<NPCHopper*>(n) != nullptr; }},
        {"Digger", [](NPC* n) { return dynamic_cast<NPCDigger*>(n) != nullptr; }},
        {"Cinematic", [](NPC* n) { return dynamic_cast<NPCCinematic*>(n) != nullptr && !dynamic_cast<NPCCBlacksmith*>(n); }},
        {"Bat", [](NPC* n) { return dynamic_cast<NPCBat*>(n) != nullptr; }},
        {"Jumper", [](NPC* n) { return dynamic_cast<NPCJumper*>(n) != nullptr; }},
        {"Blacksmith", [](NPC* n) { return dynamic_cast<NPCCBlacksmith*>(n) != nullptr; }},
        {"Charger", [](NPC* n) { return dynamic_cast<NPCCharger*>(n) != nullptr && !dynamic_cast<NPCBomber*>(n); }},
        {"Bomber", [](NPC* n) { return dynamic_cast<NPCBomber*>(n) != nullptr; }},
        {"Bouncer", [](NPC* n) { return dynamic_cast<NPCBouncer*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        int built = 0;
        for (size_t k = 0; k < definitions.size(); ++k) {
            // Builds every definition of the current type and checks its class, its sprite and
            // that each animation it defines is loaded.
            if (definitions.at(k).getString("AIType") != c.type) continue;
            NPC* npc = spawn<NPC>(definitions.keyAt(k));
            ASSERT_NE(npc, nullptr) << definitions.keyAt(k);
            EXPECT_TRUE(c.isKind(npc)) << definitions.keyAt(k);
            EXPECT_NE(npc->sprite(), nullptr) << definitions.keyAt(k);
            const platform::PlistValue& anims = definitions.at(k).get("animations");
            for (size_t a = 0; a < anims.size(); ++a)
                EXPECT_TRUE(npc->animManager()->hasAnimation(anims.keyAt(a))) << definitions.keyAt(k);
            ++built;
        }
        // Each type must have at least one shipped definition.
        EXPECT_GE(built, 1) << c.type;
    }
}

}  // namespace
}  // namespace glimward::test
