// The bunny boss at fixed steps with seeded draws: its ground pound chosen by where the player
// was logged, the struck areas and the check 1.2 s in, the parts' refusals and the head's tenfold
// damage, the cooldown's spread, the belly break cancelling a pound, the boss bar, the summon
// groups and its one death call.
#include <algorithm>
#include <set>

#include "ControlLayer.h"
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "NPCBunnyBoss.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

// Each test spawns its own boss and drives it with ticks of 1/60 s, reading the results back as
// HUD calls and as lines in log_.
class NPCBunnyBossTest : public NPCWorldTest {
protected:
    void SetUp() override {
        NPCWorldTest::SetUp();
        // Watching these groups makes each call on them appear in log_ as a line such as
        // "BBHit01.activate:0", which count() matches whole.
        for (const char* group : {"BBlock", "BBHit01", "BBHit02", "BBA1", "BBA2", "BBA3", "BBSpawn01", "BBSpawn02",
                                  "BBSpawn03", "icePlat", "hintArrow", "arrowIce", "spawnSBT", "after"})
            groupWatcher(group);
    }
    // The position is set again after the spawn so every case measures the logged player's offset
    // from x 800; a non-empty callTrigger names the group the boss calls when it dies.
    NPCBunnyBoss* boss(const std::string& callTrigger = "") {
        platform::PlistValue e = entry("BunnyBoss", CGPointMake(800, 300));
        if (!callTrigger.empty()) e.set("callTriggerID", platform::PlistValue::string(callTrigger));
        auto* npc = spawn<NPCBunnyBoss>(e);
        npc->setPosition(CGPointMake(800, 300));
        return npc;
    }
    void playerAt(float x, float y) { layer_->player()->setPosition(CGPointMake(x, y)); }
    // The tick count is rounded to the nearest frame: 1.15 s gives int(69.5) = 69 ticks and 0.1 s
    // gives 6, so successive calls add up in whole frames.
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
    int count(const std::string& call) const { return int(std::count(log_.begin(), log_.end(), call)); }
    // Keeps, in order, the HUD calls whose text contains "Boss", such as "showBossHealthBar" or
    // "updateBossHealthBar:98"; calls made before a clearCalls() are gone.
    std::vector<std::string> barCalls() const {
        std::vector<std::string> bar;
        for (const std::string& call : hud()->calls())
            if (call.find("Boss") != std::string::npos) bar.push_back(call);
        return bar;
    }
    // Seconds until the boss is ready again, in steps of one frame.
    static float secondsUntilReady(NPCBunnyBoss* npc) {
        int frames = 0;
        // The cap of 1200 frames ends the loop for a boss that never becomes ready, which then
        // reads as 20 s and fails the range checks.
        while (!npc->readyToAttack() && frames < 60 * 20) {
            tick(1.0f / 60);
            ++frames;
        }
        return frames / 60.0f;
    }
};

TEST_F(NPCBunnyBossTest, TheGroundPoundFollowsTheLoggedPlayerAndStrikesItsArea) {
    struct Case { float dx; int attack; };
    // The offsets sit on each side of both boundaries: up to -281 gives attack 1, -280 to -141
    // gives attack 2, and -140 or anything to the right of it, 200 included, gives attack 3.
    for (const Case& c : {Case{-400, 1}, {-281, 1}, {-280, 2}, {-141, 2}, {-140, 3}, {0, 3}, {200, 3}}) {
        EXPECT_EQ(bunnyMeleeAttackFor(c.dx), c.attack) << c.dx;
        NPCBunnyBoss* npc = boss();
        npc->setReadyToAttack(true);
        npc->setLastLoggedPlayerPosition(CGPointMake(800 + c.dx, 250));
        // The choice reads only the logged position, not where the player stands, and readiness
        // stays off until the attack ends.
        npc->initiateMeleeAttack();
        EXPECT_EQ(npc->activeAttack(), c.attack) << c.dx;
        EXPECT_FALSE(npc->readyToAttack());
        EXPECT_FALSE(npc->isAttackFinished());
        EXPECT_EQ(npc->animManager()->activeAnimation(), "attack" + std::to_string(c.attack));
        // The warning marker sits at the logged x, and at the boss's y less half its rect height
        // plus 3.
        const float indicatorY = 300 - npc->rect().size.height / 2 + 3;
        EXPECT_EQ(npc->indicatorPosition().x, 800 + c.dx);
        EXPECT_EQ(npc->indicatorPosition().y, indicatorY);
        // Control rects are indexed from 0, so attack n strikes rect n - 1.
        const CGRect area = npc->getControlRect(c.attack - 1);
        // Attacks 1 and 2 strike a column 150 wide and 400 high, centred on the logged x and
        // rising from the marker, so dx -200 gives x 525; attack 3 strikes one fixed 200 by 200
        // box at (660, 140) whatever the offset.
        const CGRect want = c.attack == 3 ? CGRectMake(800 - 140, 300 - 160, 200, 200)
                                          : CGRectMake(800 + c.dx - 75, indicatorY, 150, 400);
        EXPECT_TRUE(CGRectEqualToRect(area, want)) << c.dx;
    }
}

TEST_F(NPCBunnyBossTest, ThePoundLandsOnePointTwoSecondsIn) {
    struct Case { float dx; };
    // One offset for each attack: -400 for 1, -200 for 2 and -60 for 3.
    for (const Case& c : {Case{-400}, {-200}, {-60}}) {
        NPCBunnyBoss* npc = boss();
        Player* player = layer_->player();
        // Health, immunity, ethereal mode and running actions are reset so nothing left from an
        // earlier case can block the hit or change the count.
        player->setHealth(6);
        player->setImmuneToDamage(false);
        player->setEtheralMode(false);
        player->stopAllActions();
        npc->setDamage(2);
        npc->setReadyToAttack(true);
        npc->setLastLoggedPlayerPosition(CGPointMake(800 + c.dx, 250));
        npc->initiateMeleeAttack();
        const CGRect area = npc->getControlRect(npc->activeAttack() - 1);
        // Standing at the centre of the struck area, 20 above its lower edge, puts the player
        // inside it for every attack.
        playerAt(area.origin.x + area.size.width / 2, area.origin.y + 20);
        // Any earlier shake is stopped so shaking() afterwards can only come from this pound.
        layer_->deactivateCameraShake();
        // After 69 ticks nothing has happened; 6 ticks later, at 1.25 s, the player has lost the
        // boss's 2 of 6 and the camera shakes, so the blow lands between the two.
        seconds(1.15f);
        EXPECT_EQ(player->health(), 6) << c.dx;
        EXPECT_FALSE(layer_->shaking());
        seconds(0.1f);
        EXPECT_EQ(player->health(), 4) << "the boss's damage";
        EXPECT_TRUE(layer_->shaking());
        EXPECT_GT(count("BBHit01.activate:0") + count("BBHit02.activate:0"), 0);
        // Cleared so the next case's hit is not blocked and its counts start from an empty log.
        player->setImmuneToDamage(false);
        log_.clear();
    }
    // A miss of the close smash does not shake; a far miss does.
    for (float dx : {-60.0f, -400.0f}) {
        NPCBunnyBoss* npc = boss();
        // At (0, 900) the player is outside every struck area, so only the shake is left to check.
        playerAt(0, 900);
        npc->setReadyToAttack(true);
        npc->setLastLoggedPlayerPosition(CGPointMake(800 + dx, 250));
        npc->initiateMeleeAttack();
        layer_->deactivateCameraShake();
        seconds(1.25f);
        // Offsets below -140 choose attacks 1 and 2, which shake on a miss; -60 chooses attack 3,
        // which does not.
        EXPECT_EQ(layer_->shaking(), dx < -140) << dx;
    }
}

TEST_F(NPCBunnyBossTest, ThePartsRefuseTheirHitsAndTheHeadTakesTenfold) {
    struct Case { int part, light, type; bool counts; };
    // The belly takes melee fire and melee frost and refuses ranged hits; the dazed head takes
    // ranged fire with glow 1, ranged frost with glow 0, and no melee.
    const Case cases[] = {
        {0, 0, kDamageMeleeFire, true}, {0, 0, kDamageMeleeFrost, true}, {0, 0, kDamageFire, false},
        {0, 0, kDamageFrost, false},    {1, 1, kDamageFire, true},       {1, 1, kDamageFrost, false},
        {1, 0, kDamageFrost, true},     {1, 0, kDamageFire, false},      {1, 1, kDamageMeleeFire, false},
        {1, 0, kDamageMeleeFrost, false}};
    for (const Case& c : cases) {
        NPCBunnyBoss* npc = boss();
        npc->activateObject(kCallDirect);
        if (c.part == 1) {
            // Dazed with the glow of the case: seed a draw below or above one half.
            for (unsigned seed = 1;; ++seed) {
                // Seeds are tried in order until the first draw falls on the wanted side of one
                // half; reseeding with that seed makes sleepBB draw the same value again.
                ccSrandom(seed);
                if ((randomUnitDraw() < 0.5) == (c.light == 1)) {
                    ccSrandom(seed);
                    break;
                }
            }
            npc->sleepBB();
            // Glow 1 goes with a draw below one half, as the seed search expects.
            ASSERT_EQ(npc->bbLight(), c.light);
            npc->activateHead();
        }
        DummyHitRect* part = c.part == 0 ? npc->tummy() : npc->head();
        const bool counted = part->takeDamage(CGPointZero, 0, 0, 1, c.type, 0);
        EXPECT_EQ(counted, c.counts) << "part " << c.part << " light " << c.light << " type " << c.type;
        // Each case has a fresh boss at 180, so a counted hit of 1 leaves 179 when it lands on the
        // belly and 170 when it lands on the head.
        EXPECT_EQ(npc->health(), 180 - (c.counts ? (c.part == 1 ? 10 : 1) : 0));
    }
    // The boss's own body refuses even a melee hit, so only its parts can hurt it.
    EXPECT_FALSE(boss()->takeDamage(CGPointZero, 0, 0, 5, kDamageMeleeFire, 0)) << "the body itself";
    EXPECT_TRUE(boss()->tummy()->immuneToRanged());
}

TEST_F(NPCBunnyBossTest, CooldownsSpreadAroundTheBaseNoneAfterASpitTwiceAtTheOpening) {
    std::set<int> tenths;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        NPCBunnyBoss* npc = boss();
        ccSrandom(seed);
        npc->setReadyToAttack(true);
        // Logged at x 700 is an offset of -100, which chooses attack 3 and so matches the
        // animation finished below.
        npc->setLastLoggedPlayerPosition(CGPointMake(700, 300));
        npc->initiateMeleeAttack();
        // With actions stopped, only the explicit finish of "attack3" ends the attack and starts
        // the cooldown.
        npc->stopAllActions();
        npc->animationFinished("attack3");
        EXPECT_TRUE(npc->isAttackFinished());
        const float waited = secondsUntilReady(npc);
        // The wait falls between 0.5 and 1.5 times a 2 s base, with 0.02 s of slack for frame
        // steps: from 0.98 s up to just under 3.02 s.
        EXPECT_GE(waited, 0.5f * 2 - 0.02f) << seed;
        EXPECT_LT(waited, 1.5f * 2 + 0.02f) << seed;
        tenths.insert(int(waited * 10));
    }
    // More than four distinct tenths of a second over twelve seeds show that the wait is drawn,
    // not fixed.
    EXPECT_GT(tenths.size(), 4u) << "the draw spreads it";

    NPCBunnyBoss* spitter = boss();
    spitter->setReadyToAttack(true);
    spitter->initiateSpitAttack();
    spitter->stopAllActions();
    spitter->animationFinished("attackspit");
    // After a spit no cooldown is drawn: the boss is ready again within two frames.
    EXPECT_LE(secondsUntilReady(spitter), 2.0f / 60 + 1e-4f) << "ready at the next action step";

    for (unsigned seed : {3u, 4u}) {
        // The seed is set before the spawn so the draws made on activation come from it.
        ccSrandom(seed);
        NPCBunnyBoss* opener = boss();
        opener->activateObject(kCallDirect);
        EXPECT_EQ(opener->activeAttack(), kBunnyOpening);
        const float waited = secondsUntilReady(opener);
        // A direct activation starts the opening, whose pause runs from 2 to 6 s.
        EXPECT_GE(waited, 2 - 0.02f);
        EXPECT_LT(waited, 6 + 0.02f);
    }
}

TEST_F(NPCBunnyBossTest, ABellyBreakCancelsAPendingPound) {
    NPCBunnyBoss* npc = boss();
    npc->activateObject(kCallDirect);
    Player* player = layer_->player();
    player->setHealth(6);
    npc->setReadyToAttack(true);
    // Logged at x 500 is an offset of -300, which chooses attack 1 and so rect 0; adding 75, half
    // its width, centres the player on it.
    npc->setLastLoggedPlayerPosition(CGPointMake(500, 300));
    npc->initiateMeleeAttack();
    const CGRect area = npc->getControlRect(0);
    playerAt(area.origin.x + 75, area.origin.y + 20);
    seconds(0.5f);
    // Three hits of 5 empty the belly's 15, the value it returns with later.
    for (int i = 0; i < 3; ++i) npc->tummy()->takeDamage(CGPointZero, 0, 0, 5, kDamageMeleeFire, 0);
    EXPECT_FALSE(npc->tummyActive());
    EXPECT_TRUE(npc->headActive());
    // Breaking the belly activates the ice platform group once and exposes the head.
    EXPECT_EQ(count("icePlat.activate:0"), 1);
    layer_->deactivateCameraShake();
    // By now 1.5 s have passed since the pound began, past the 1.2 s mark, yet no damage, shake or
    // hit group came, so the break cancelled the pound.
    seconds(1.0f);
    EXPECT_EQ(player->health(), 6);
    EXPECT_FALSE(layer_->shaking());
    EXPECT_EQ(count("BBHit01.activate:0") + count("BBHit02.activate:0"), 0);
    // Ten seconds later the head is gone and the belly is back.
    seconds(9.1f);
    EXPECT_FALSE(npc->headActive());
    EXPECT_TRUE(npc->tummyActive());
    EXPECT_EQ(npc->tummyHealth(), 15);
}

TEST_F(NPCBunnyBossTest, ASectionActivationShowsTheBossWithoutAFightOrBar) {
    NPCBunnyBoss* npc = boss();
    // A section activation makes the boss active and visible but shows no bar.
    npc->activateObject(kCallSection);
    EXPECT_TRUE(npc->activated());
    EXPECT_TRUE(npc->visible());
    EXPECT_TRUE(barCalls().empty());
    // 8 s, longer than the 6 s the opening pause can take, pass without the boss becoming ready.
    seconds(8);
    EXPECT_FALSE(npc->readyToAttack()) << "no opening pause started";
    npc->activateObject(kCallDirect);
    // The later direct activation shows the bar exactly once and starts the opening attack.
    EXPECT_EQ(barCalls(), std::vector<std::string>{"showBossHealthBar"});
    EXPECT_EQ(npc->activeAttack(), kBunnyOpening);
}

TEST_F(NPCBunnyBossTest, AKillingHitLeavesTheBarAndTheDeathCallComesOnce) {
    NPCBunnyBoss* npc = boss("after");
    npc->activateObject(kCallDirect);
    npc->tummy()->takeDamage(CGPointZero, 0, 0, 3, kDamageMeleeFire, 0);
    // One hit of 3 leaves 177 of 180, and the bar is updated to 98, that share as a whole percent.
    EXPECT_EQ(barCalls().back(), "updateBossHealthBar:98");
    // With 2 health left, the next hit of 3 kills.
    npc->setHealth(2);
    hud()->clearCalls();
    EXPECT_TRUE(npc->tummy()->takeDamage(CGPointZero, 0, 0, 3, kDamageMeleeFire, 0));
    for (const std::string& call : barCalls()) EXPECT_EQ(call.find("update"), std::string::npos) << call;
    // On the kill the boss block group is switched off and "after" is called at once.
    EXPECT_EQ(count("BBlock.deactivate:0"), 1);
    EXPECT_EQ(count("after.activate:0"), 1);
    // Within 2 s the death ends: the boss deactivates, the bar is hidden, spawnSBT is activated
    // once, and "after" is not called again.
    seconds(2);
    EXPECT_FALSE(npc->activated());
    EXPECT_EQ(barCalls().back(), "hideBossHealthBar");
    EXPECT_EQ(count("spawnSBT.activate:0"), 1);
    EXPECT_EQ(count("after.activate:0"), 1) << "the death end makes no second call";

    // A reset and a section switch-off make none; a direct switch-off makes one.
    NPCBunnyBoss* other = boss("after");
    other->activateObject(kCallDirect);
    // Switching off by section and then resetting make no call.
    other->deactivateObject(kCallSection);
    other->resetObject();
    EXPECT_EQ(count("after.activate:0"), 1);
    other->activateObject(kCallDirect);
    other->deactivateObject(kCallDirect);
    // The first direct switch-off calls "after"; the second, on a boss already off, does not, so
    // the count rises from 1 to 2 only.
    other->deactivateObject(kCallDirect);
    EXPECT_EQ(count("after.activate:0"), 2);
}

TEST_F(NPCBunnyBossTest, AllThreeSummonGroupsComeOverSeedsAndOnlyAtLowHealth) {
    // Draws of 0.1, 0.5 and 0.9 pick the three groups in order.
    EXPECT_STREQ(bunnySpawnGroupFor(0.1), "BBSpawn01");
    EXPECT_STREQ(bunnySpawnGroupFor(0.5), "BBSpawn02");
    EXPECT_STREQ(bunnySpawnGroupFor(0.9), "BBSpawn03");
    NPCBunnyBoss* npc = boss();
    // At 131 health no group is activated; from 130 down the adds come.
    npc->setHealth(131);
    npc->spawnAdds();
    EXPECT_EQ(count("BBSpawn01.activate:0") + count("BBSpawn02.activate:0") + count("BBSpawn03.activate:0"), 0);
    npc->setHealth(130);
    // With twenty seeds, every group is drawn at least once.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        ccSrandom(seed);
        npc->spawnAdds();
    }
    for (const char* group : {"BBSpawn01", "BBSpawn02", "BBSpawn03"}) {
        EXPECT_GT(count(std::string(group) + ".activate:0"), 0) << group;
        // Every activation of a group comes with a reset of that group.
        EXPECT_EQ(count(std::string(group) + ".reset"), count(std::string(group) + ".activate:0"));
    }
}

TEST_F(NPCBunnyBossTest, TheFrenzyFinishesARunningSpitBeforeGoingBackToIdle) {
    NPCBunnyBoss* npc = boss();
    npc->activateObject(kCallDirect);
    npc->startPhaseTwo();
    EXPECT_TRUE(npc->phaseTwo());
    // Phase two opens with "dazytospit"; when that ends, the spit loop "dazyspit" plays.
    npc->animationFinished("dazytospit");
    EXPECT_EQ(npc->animManager()->activeAnimation(), "dazyspit");
    // Ending phase two during a spit only marks it to wait; the spit runs to its end first.
    npc->endPhaseTwo();
    EXPECT_TRUE(npc->waitForSpit());
    npc->animationFinished("dazyspit");
    EXPECT_FALSE(npc->waitForSpit());
    // Finishing the spit clears the wait and plays the return to idle.
    EXPECT_EQ(npc->animManager()->activeAnimation(), "dazyspittoidle");
    npc->animationFinished("dazyspittoidle");
    // When that ends, the belly is active again with its full 15.
    EXPECT_TRUE(npc->tummyActive());
    EXPECT_EQ(npc->tummyHealth(), 15);
}

TEST_F(NPCBunnyBossTest, AttackStateSpitsOneTimeInFourAndRunsAsStateSix) {
    int spits = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        NPCBunnyBoss* npc = boss();
        ccSrandom(seed);
        // The first draw is read and the seed set again, so the attack state makes the same draw.
        const bool spit = randomUnitDraw() < 0.25;
        ccSrandom(seed);
        npc->setReadyToAttack(true);
        npc->m_pStateMachine()->changeState(NPCBBAttackState::instance());
        // The state spits exactly when that draw is below 0.25, and it stays the boss attack state
        // either way.
        EXPECT_EQ(npc->activeAttack() == kBunnySpit, spit) << seed;
        EXPECT_EQ(npc->m_pActiveState(), kStateBossAttack);
        spits += spit;
    }
    // From 4 to 19 spits in 40 keeps the share near one in four for these seeds.
    EXPECT_GT(spits, 3);
    EXPECT_LT(spits, 20);
}

}  // namespace
}  // namespace glimward::test
