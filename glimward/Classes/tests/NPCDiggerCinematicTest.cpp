// The digger's strike cycle on a fixed clock (dive, hidden, strike with its zone live, back,
// surface, rest), its blindness to an airborne player and its zone switched off by a kill, a
// reset or a deactivation mid-strike; the cinematic idle loop, the floating character and the
// blacksmith's hammering loop.
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "NPCCinematic.h"
#include "NPCDigger.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"
#include "support/ccRandom.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class NPCDiggerCinematicTest : public NPCWorldTest {
protected:
    // Advances the world in 1/60 s ticks, rounding s x 60 to the nearest whole tick: 0.25 gives 15
    // ticks and 1.15 gives 69.
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
    // A hit area counts as live when it sits in any of the layer's four collision lists; a null
    // list is skipped.
    bool registered(BaseGameEntity* e) const {
        for (CCArray* list : {layer_->collisionReg(), layer_->collisionRegProj(), layer_->collisionRegSpecial(),
                              layer_->collisionRegInteract()})
            if (list && list->containsObject(e)) return true;
        return false;
    }
    // A digger that has just noticed a player standing 100 to its right.
    NPCDigger* divingDigger() {
        // The player stands on the ground 100 to the right at the same height, then reactToPlayer
        // starts the dive.
        NPCDigger* d = spawn<NPCDigger>("Digger");
        Player* player = layer_->player();
        player->setPosition(CGPointMake(d->position().x + 100, d->position().y));
        player->setOnGround(true);
        d->reactToPlayer();
        return d;
    }
};

TEST_F(NPCDiggerCinematicTest, DiggerDivesStrikesFromBelowAndComesBackWhereItDived) {
    NPCDigger* d = divingDigger();
    // Kept to show the digger comes back to exactly this x after striking.
    const CGPoint dive = d->position();
    EXPECT_EQ(current(d), NPCDiggerChaseState::instance());
    EXPECT_EQ(d->m_pActiveState(), kStateChase);
    EXPECT_TRUE(d->locked());
    EXPECT_EQ(d->animManager()->activeAnimation(), "dive");
    // Cumulative times from the dive: hidden and moved under the player at 0.25 s, zone still off
    // at 1.15 s, and up and striking with a live zone at 1.25 s.
    seconds(0.25f);
    EXPECT_FALSE(d->visible()) << "hidden after the dive";
    EXPECT_EQ(d->position().x, dive.x + 100);
    seconds(0.9f);
    EXPECT_FALSE(registered(d->hitArea()));
    seconds(0.1f);
    EXPECT_TRUE(d->visible());
    EXPECT_EQ(d->animManager()->activeAnimation(), "attack");
    EXPECT_TRUE(registered(d->hitArea())) << "the zone is live during the strike";
    // The zone is still live at 2.4 s and off at 2.5 s, so it stays on about 1.2 s; the digger is
    // hidden back at the dive x by 2.65 s.
    seconds(1.15f);
    EXPECT_TRUE(registered(d->hitArea()));
    seconds(0.1f);
    EXPECT_FALSE(registered(d->hitArea())) << "live 1.2 s";
    seconds(0.15f);
    EXPECT_FALSE(d->visible()) << "the attack ended: hidden back at the dive point";
    EXPECT_EQ(d->position().x, dive.x);
    // Surfaces at 3.7 s and walks unlocked and aware at 3.95 s; still aware at 8.85 s, it is back
    // in patrol and unaware at 9.05 s.
    seconds(1.05f);
    EXPECT_TRUE(d->visible());
    EXPECT_EQ(d->animManager()->activeAnimation(), "surface");
    seconds(0.25f);
    EXPECT_EQ(d->animManager()->activeAnimation(), "walk");
    EXPECT_FALSE(d->locked());
    EXPECT_TRUE(d->awareOfPlayer());
    seconds(4.9f);
    EXPECT_TRUE(d->awareOfPlayer()) << "blind for 5.0 s";
    seconds(0.2f);
    EXPECT_FALSE(d->awareOfPlayer());
    EXPECT_EQ(current(d), NPCPatrolState::instance());
}

TEST_F(NPCDiggerCinematicTest, DiggerIgnoresAnAirbornePlayerAndItsBodyTakesNoDamage) {
    NPCDigger* d = spawn<NPCDigger>("Digger");
    // The body ignores damage; its separate hit area carries the enemy type, damage type 5 and
    // extendsDamage.
    EXPECT_TRUE(d->ignoreDamage());
    EXPECT_EQ(d->myType(), kEntitySpawningEnemy);
    EXPECT_EQ(d->hitArea()->myTag(), 1);
    EXPECT_EQ(d->hitArea()->myType(), kEntityEnemy);
    EXPECT_EQ(d->hitArea()->damageType(), 5);
    EXPECT_TRUE(d->hitArea()->extendsDamage());
    EXPECT_EQ(d->maxProjectiles(), 0) << "no pool without a projectile kind";
    Player* player = layer_->player();
    player->setPosition(CGPointMake(d->position().x + 100, d->position().y));
    player->setOnGround(false);
    // Both steps start from the same interval, so the only difference between them is whether the
    // player is on the ground.
    d->setPlayerCheckInterval(21);
    NPCDiggerGlobalState::instance()->execute(d, 1);
    EXPECT_FALSE(d->awareOfPlayer());
    EXPECT_EQ(current(d), NPCPatrolState::instance());
    player->setOnGround(true);
    d->setPlayerCheckInterval(21);
    NPCDiggerGlobalState::instance()->execute(d, 1);
    EXPECT_TRUE(d->awareOfPlayer());
    EXPECT_EQ(current(d), NPCDiggerChaseState::instance());
}

TEST_F(NPCDiggerCinematicTest, KillResetOrDeactivationMidStrikeSwitchesTheZoneOff) {
    // Three fresh diggers, ended in turn by NPCDeath, resetObject and a section deactivation; each
    // ending must unregister the zone and clear damageActive.
    for (int ending = 0; ending < 3; ++ending) {
        NPCDigger* d = divingDigger();
        d->activateObject(kCallDirect);
        // initiateAttack puts the zone into the collision lists at once, as the assert right after
        // it shows.
        d->initiateAttack();
        ASSERT_TRUE(registered(d->hitArea())) << ending;
        if (ending == 0) d->NPCDeath();
        if (ending == 1) d->resetObject();
        if (ending == 2) d->deactivateObject(kCallSection);
        EXPECT_FALSE(registered(d->hitArea())) << ending;
        EXPECT_FALSE(d->damageActive()) << ending;
    }
}

TEST_F(NPCDiggerCinematicTest, CinematicIdlePlaysItsSecondIdleAboveEightTenthsAndNeverTwice) {
    NPCCinematic* c = spawn<NPCCinematic>("Villager");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(current(c), NPCIdleState::instance());
    // A fresh cinematic is idle with idleTimer -1, and reactToPlayer leaves it idle.
    EXPECT_EQ(c->idleTimer(), -1);
    EXPECT_TRUE(c->ignoreDamage());
    EXPECT_EQ(c->myType(), kEntitySpawningEnemy);
    c->reactToPlayer();
    EXPECT_EQ(current(c), NPCIdleState::instance());

    // The same draws decide the loop: the second idle exactly when a draw after "idle" exceeds 0.8.
    ccSrandom(11);
    // Feeds each animation it chose back in as the one that just finished, 200 times.
    std::vector<std::string> played;
    std::string last = "idle";
    for (int i = 0; i < 200; ++i) {
        c->animationFinished(last);
        last = c->animManager()->activeAnimation();
        played.push_back(last);
    }
    // The same seed gives this loop the draws animationFinished saw; the && skips a draw after
    // "idle2", so the lists match only if animationFinished draws only after "idle".
    ccSrandom(11);
    std::vector<std::string> expected;
    std::string prev = "idle";
    for (int i = 0; i < 200; ++i) {
        prev = prev == "idle" && randomUnitDraw() > 0.8 ? "idle2" : "idle";
        expected.push_back(prev);
    }
    EXPECT_EQ(played, expected);
    // If the draws are uniform, idle2 settles near 200 x 0.2 / 1.2, about 33 of the 200 plays,
    // well inside the bounds of 10 and 60.
    int seconds = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        if (played[i] != "idle2") continue;
        ++seconds;
        if (i > 0) EXPECT_NE(played[i - 1], "idle2") << i;
    }
    EXPECT_GT(seconds, 10);
    EXPECT_LT(seconds, 60);
}

TEST_F(NPCDiggerCinematicTest, AFloatingCinematicNeitherCollidesNorLands) {
    NPCCinematic* ghost = spawn<NPCCinematic>("Ghost");
    EXPECT_TRUE(ghost->ignoreGravity());
    const CGPoint at = ghost->position();
    Block* block = Block::node();
    block->setPlayLayer(layer_);
    // A 20 by 20 block placed 12 to the right of the ghost.
    block->setTextureRect(CGRectMake(0, 0, 20, 20));
    block->setWidthAndHeight();
    block->setStartPosition(CGPointMake(at.x + 12, at.y));
    // collisionReact returns 0 and collideWithGround returns false, and neither call moves the
    // floating body.
    EXPECT_EQ(ghost->collisionReact(1, block), 0);
    EXPECT_FALSE(ghost->collideWithGround(1, at.y - 5, false, block));
    EXPECT_EQ(ghost->position().x, at.x);
    EXPECT_EQ(ghost->position().y, at.y);
    ghost->activateObject(kCallDirect);
    // Half a second active without gravity leaves y where it was.
    seconds(0.5f);
    EXPECT_EQ(ghost->position().y, at.y) << "no fall";
    NPCCinematic* walker = spawn<NPCCinematic>("Villager");
    EXPECT_NE(walker->collisionReact(1, block), 0) << "a grounded one collides as any actor";
}

TEST_F(NPCDiggerCinematicTest, BlacksmithHammersInAnEndlessLoop) {
    NPCCBlacksmith* smith = spawn<NPCCBlacksmith>("Blacksmith");
    ASSERT_NE(smith, nullptr);
    smith->activateObject(kCallDirect);
    EXPECT_EQ(smith->animManager()->activeAnimation(), "hammering");
    for (int blow = 0; blow < 3; ++blow) {
        // Three spans of 0.65 s, 39 ticks each; the hammering animation is still playing after
        // each one.
        seconds(0.65f);
        EXPECT_EQ(smith->animManager()->activeAnimation(), "hammering") << blow;
    }
    smith->playSparks();  // without a readable sparks file it throws none and does not fail
}

}  // namespace
}  // namespace glimward::test
