// The champion mini-bosses at fixed delta 1 with seeded draws: the skeleton's refused body, its
// brain exposed 1.4 s after a swing taking only the element its colour allows, and the early end of
// its struggle; the knight's attack choice, its refusal of jumps, its rage, charge and rest, and
// the boss bar it keeps.
#include "ControlLayer.h"
#include "DummyHitRect.h"
#include "GameRandom.h"
#include "MVChain.h"
#include "NPCChampion.h"
#include "NPCKnightChampion.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

// Each test spawns its own champion or knight, already directly activated, and drives it with
// ticks of 1/60 s or with direct calls.
class NPCChampionTest : public NPCWorldTest {
protected:
    void playerAt(float x, float y) { layer_->player()->setPosition(CGPointMake(x, y)); }
    // True if e is in any of the layer's four collision registries; a registry that does not exist
    // is skipped.
    bool registered(BaseGameEntity* e) const {
        for (CCArray* registry : {layer_->collisionReg(), layer_->collisionRegProj(), layer_->collisionRegSpecial(),
                                  layer_->collisionRegInteract()})
            if (registry && registry->containsObject(e)) return true;
        return false;
    }
    // Rounds to whole ticks: 1.35 s is 81 ticks and 0.1 s is 6.
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
    // The first draw the seed gives.
    static double firstDraw(unsigned seed) {
        // Reseeding after the read makes the code under test draw the same value first.
        ccSrandom(seed);
        const double r = randomUnitDraw();
        ccSrandom(seed);
        return r;
    }
    std::vector<std::string> barCalls() const {
        std::vector<std::string> bar;
        for (const std::string& call : hud()->calls())
            if (call.find("Boss") != std::string::npos) bar.push_back(call);
        return bar;
    }
    NPCChampion* champion() {
        auto* npc = spawn<NPCChampion>("Champion");
        npc->activateObject(kCallDirect);
        return npc;
    }
    // A direct activation of the knight shows the boss bar, which later tests count.
    NPCKnightChampion* knight() {
        auto* npc = spawn<NPCKnightChampion>("KnightChampion");
        npc->activateObject(kCallDirect);
        return npc;
    }
};

TEST_F(NPCChampionTest, TheChampionsBodyRefusesEveryHit) {
    NPCChampion* npc = champion();
    for (int type : {kDamageFire, kDamageFrost, kDamageMeleeFire, kDamageMeleeFrost})
        EXPECT_FALSE(npc->takeDamage(CGPointZero, 0, 0, 1, type, 0)) << type;
    // The champion starts at 10, and none of the hits changed it.
    EXPECT_EQ(npc->health(), 10);
    EXPECT_FALSE(registered(npc->head())) << "the brain is hidden until a swing";
}

TEST_F(NPCChampionTest, TheBrainIsLiveFromOnePointFourSecondsAfterASwingAndTakesOnlyTheAllowedElement) {
    for (unsigned seed : {2u, 5u, 8u, 13u}) {
        NPCChampion* npc = champion();
        // A first draw below one half makes the champion red, immune to fire; otherwise it is
        // immune to frost.
        const bool red = firstDraw(seed) < 0.5;
        npc->swingAttack();
        EXPECT_EQ(npc->immunity(), red ? kImmuneFire : kImmuneFrost);
        // 81 ticks after the swing the brain is still hidden; at 87 ticks, 1.45 s, it is live and
        // registered, so it opens between the two.
        seconds(1.35f);
        EXPECT_FALSE(npc->headActive());
        seconds(0.1f);
        ASSERT_TRUE(npc->headActive());
        EXPECT_TRUE(registered(npc->head()));
        const int refused = red ? kDamageMeleeFire : kDamageMeleeFrost;
        const int allowed = red ? kDamageMeleeFrost : kDamageMeleeFire;
        EXPECT_FALSE(npc->takeDamageFromPart(1, CGPointZero, 0, 0, 1, allowed, 0)) << "only the brain, tag 0";
        // Part tag 0 with the refused element counts nothing either, so neither call changes
        // health.
        EXPECT_FALSE(npc->takeDamageFromPart(0, CGPointZero, 0, 0, 1, refused, 0));
        EXPECT_EQ(npc->health(), 10);
        // A hit with the allowed element on the brain's own box takes 1 of 10.
        EXPECT_TRUE(npc->head()->takeDamage(CGPointZero, 0, 0, 1, allowed, 0)) << "through the box";
        EXPECT_EQ(npc->health(), 9);
        EXPECT_TRUE(npc->immuneToMelee() && npc->immuneToRanged()) << "the body is closed again";
    }
}

TEST_F(NPCChampionTest, EnoughBrainDamageEndsTheStruggleEarlyAndHidesTheBrain) {
    NPCChampion* npc = champion();
    ccSrandom(1);
    npc->swingAttack();
    // The end of the swing animation starts the struggle.
    npc->animationFinished("attack");
    EXPECT_EQ(npc->animManager()->activeAnimation(), "struggle");
    seconds(1.5f);
    ASSERT_TRUE(npc->headActive());
    // The allowed element is the opposite of the immunity drawn at the swing.
    const int allowed = npc->immunity() == kImmuneFire ? kDamageMeleeFrost : kDamageMeleeFire;
    // A first 2 leaves the brain open; one more, 3 in all, ends the struggle at once.
    npc->takeDamageFromPart(0, CGPointZero, 0, 0, 2, allowed, 0);
    EXPECT_TRUE(npc->headActive());
    npc->takeDamageFromPart(0, CGPointZero, 0, 0, 1, allowed, 0);
    EXPECT_FALSE(npc->headActive());
    EXPECT_FALSE(registered(npc->head()));
    // Ending early hides and unregisters the brain and plays "hurt".
    EXPECT_EQ(npc->animManager()->activeAnimation(), "hurt");

    // Untouched, the struggle lasts 4 s.
    NPCChampion* other = champion();
    other->swingAttack();
    other->animationFinished("attack");
    // At 3.9 s into the struggle the brain is still open; at 4.1 s it has closed.
    seconds(3.9f);
    EXPECT_TRUE(other->headActive());
    seconds(0.2f);
    EXPECT_FALSE(other->headActive());
    // A second swing and 1.5 s make the brain live again, so the death below has a registered
    // brain to remove.
    other->swingAttack();
    seconds(1.5f);
    other->NPCDeath();
    EXPECT_FALSE(registered(other->head())) << "death takes the brain out";
}

TEST_F(NPCChampionTest, TheKnightChoosesHammerOrChainByStreakAndDraw) {
    // The streak counts come first: two hammers force the chain, two chains force the hammer, and
    // with both at two the chain wins; with no streak the draw decides.
    struct Case { int hammers, chains; unsigned seed; float dx; const char* attack; };
    // Draws: seed 1 gives r > 0.3 and r <= 0.8; the others are worked out below.
    const Case cases[] = {{2, 0, 1, 50, "chain"}, {0, 2, 1, 50, "hammer"}, {2, 2, 1, 50, "chain"},
                          {0, 0, 1, 50, "byDraw"}, {0, 0, 4, 50, "byDraw"}, {0, 0, 9, 50, "byDraw"},
                          {0, 0, 1, 300, "farByDraw"}, {0, 0, 4, 300, "farByDraw"}, {0, 0, 9, 300, "farByDraw"},
                          {0, 0, 1, 600, "none"}};
    for (const Case& c : cases) {
        NPCKnightChampion* npc = knight();
        npc->setPosition(CGPointMake(400, 100));
        playerAt(400 + c.dx, 100);
        npc->setStreaks(c.hammers, c.chains);
        npc->setSwingCheckInterval(11);
        const double r = firstDraw(c.seed);
        npc->runCustomChaseBehaviour(1);
        std::string want = c.attack;
        // Close, at 50, a draw above 0.3 gives the hammer and any other the chain; at 300 only a
        // draw above 0.8 starts the chain and otherwise nothing; at 600 nothing starts.
        if (want == "byDraw") want = r > 0.3 ? "hammer" : "chain";
        if (want == "farByDraw") want = r > 0.8 ? "chain" : "none";
        // A knight still ready started nothing; otherwise a hammer count above 0 means the hammer
        // was chosen.
        const std::string got = npc->readyToAttack() ? "none" : npc->hammers() > 0 ? "hammer" : "chain";
        EXPECT_EQ(got, want) << c.hammers << "/" << c.chains << " seed " << c.seed << " dx " << c.dx;
        // The player is to the right in every case, so a started attack faces direction 1.
        if (got != "none") EXPECT_EQ(npc->getDirection(), 1) << "faces the player";
    }
}

TEST_F(NPCChampionTest, TheHammerHitsBesideTheKnightAndAlwaysShakes) {
    NPCKnightChampion* npc = knight();
    npc->setPosition(CGPointMake(400, 100));
    npc->flip(true);
    const CGRect body = npc->rect();
    const CGRect blow = npc->swingRect();
    // Flipped with flip(true), the knight's blow starts at the right edge of its body.
    EXPECT_EQ(blow.origin.x, body.origin.x + body.size.width) << "beside it on the side it faces";
    EXPECT_EQ(blow.size.width, 100);
    playerAt(blow.origin.x + blow.size.width / 2, blow.origin.y + blow.size.height / 2);
    layer_->player()->setHealth(6);
    // The blow deals the knight's damage of 2, so 6 becomes 4, and the hit starts the shake.
    const int lives = layer_->player()->health();
    npc->swingAttack();
    EXPECT_EQ(npc->damage(), 2);
    ASSERT_TRUE(CGRectIntersectsRect(npc->swingRect(), layer_->player()->rect()));
    npc->checkForHit();
    EXPECT_EQ(layer_->player()->health(), lives - 2);
    EXPECT_TRUE(layer_->shaking());
    layer_->deactivateCameraShake();
    npc->flip(false);
    // A swing the other way misses; there is no shake after 27 ticks, 0.45 s, and one after 33,
    // 0.55 s, so swingDelay lies between.
    npc->swingAttack();
    seconds(0.45f);
    EXPECT_FALSE(layer_->shaking());
    seconds(0.1f);
    EXPECT_TRUE(layer_->shaking()) << "a miss shakes too, swingDelay after the blow began";
}

TEST_F(NPCChampionTest, JumpsNeverHurtTheKnightAndRangedOnlyWhileTired) {
    NPCKnightChampion* npc = knight();
    // Plain damage, as from a jump, is refused, and so is fire before the knight is tired; health
    // stays at 20.
    EXPECT_FALSE(npc->takeDamage(CGPointZero, 0, 0, 5, kDamagePlain, 0));
    EXPECT_FALSE(npc->takeDamage(CGPointZero, 0, 0, 1, kDamageFire, 0));
    EXPECT_EQ(npc->health(), 20);
    // Once tired, the knight takes the fire hit, 20 to 19, and still refuses plain damage.
    npc->tired();
    EXPECT_FALSE(npc->takeDamage(CGPointZero, 0, 0, 5, kDamagePlain, 0));
    EXPECT_TRUE(npc->takeDamage(CGPointZero, 0, 0, 1, kDamageFire, 0));
    EXPECT_EQ(npc->health(), 19);
}

TEST_F(NPCChampionTest, RageChargesToAWallThenTheKnightRestsFourSeconds) {
    NPCKnightChampion* npc = knight();
    EXPECT_EQ(barCalls(), std::vector<std::string>{"showBossHealthBar"});
    // Three counted hits leave countDamage on; the fourth turns it off, makes the knight angry and
    // closes it to every hit.
    for (int i = 0; i < 3; ++i) npc->takeDamage(CGPointZero, 0, 0, 1, kDamageMeleeFire, 0);
    EXPECT_TRUE(npc->countDamage());
    npc->takeDamage(CGPointZero, 0, 0, 1, kDamageMeleeFire, 0);
    EXPECT_FALSE(npc->countDamage());
    EXPECT_EQ(npc->animManager()->activeAnimation(), "angry");
    EXPECT_TRUE(npc->immuneToMelee() && npc->immuneToRanged());
    EXPECT_FALSE(npc->takeDamage(CGPointZero, 0, 0, 1, kDamageMeleeFire, 0)) << "nothing counts while angry";
    const std::vector<std::string> bar = barCalls();
    // Five bar calls: the show and one update for each of the four hits, the last at 16 of 20, 80.
    ASSERT_EQ(bar.size(), 5u);
    EXPECT_EQ(bar.back(), "updateBossHealthBar:80");
    // 63 ticks after the rage, the charge state has begun.
    seconds(1.05f);
    EXPECT_EQ(current(npc), NPCChargeState::instance());
    npc->animationFinished("angryToRun");
    // When "angryToRun" ends, the knight charges at chase speed and is not ready to attack.
    EXPECT_EQ(npc->xMaxVel(), npc->chaseSpeed());
    EXPECT_FALSE(npc->readyToAttack());
    npc->setXVelocity(6);
    // Hitting the wall stops it dead and sends it to idle, tired and open to melee and ranged
    // hits.
    npc->hitRight();
    EXPECT_EQ(npc->xVelocity(), 0);
    EXPECT_EQ(current(npc), NPCIdleState::instance());
    EXPECT_FALSE(npc->immuneToMelee() || npc->immuneToRanged()) << "open to every hit while tired";
    // The rest lasts 4 s: "tiredToNormal" has not begun at 3.9 s and has by 4.05 s.
    seconds(3.9f);
    EXPECT_NE(npc->animManager()->activeAnimation(), "tiredToNormal");
    seconds(0.15f);
    EXPECT_EQ(npc->animManager()->activeAnimation(), "tiredToNormal");
    npc->animationFinished("tiredToNormal");
    // Recovered, it chases again, closed to ranged hits only, with its damage count cleared and
    // ready to attack.
    EXPECT_EQ(current(npc), NPCChaseState::instance());
    EXPECT_TRUE(npc->immuneToRanged());
    EXPECT_FALSE(npc->immuneToMelee());
    EXPECT_TRUE(npc->countDamage());
    EXPECT_EQ(npc->damageTaken(), 0);
    EXPECT_TRUE(npc->readyToAttack());
}

TEST_F(NPCChampionTest, TheBarShowsOnceAndHidesWithTheKnight) {
    NPCKnightChampion* npc = knight();
    npc->activateObject(kCallDirect);
    npc->deactivateObject(kCallSection);
    // A second direct activation does not show the bar again; the section switch-off hides it.
    EXPECT_EQ(barCalls(), (std::vector<std::string>{"showBossHealthBar", "hideBossHealthBar"}));
    // With no control layer, a reset and an activation still let hits count.
    GameManager::sharedState()->setControlLayer(nullptr);
    npc->resetObject();
    npc->activateObject(kCallDirect);
    EXPECT_TRUE(npc->takeDamage(CGPointZero, 0, 0, 1, kDamageMeleeFire, 0)) << "no HUD is skipped";
}

TEST_F(NPCChampionTest, AChainsSlopeComesFromWholeUnitDifferencesAndBothUnderOneKeepsTheTurn) {
    struct Case { CGPoint p, q; bool laid; float degrees; };
    // Differences are cut to whole units toward zero: 0.5 across counts as 0, which gives a
    // vertical ±90, while 0.9 by 0.9 and -0.8 by 0.7 both become 0 by 0 and lay nothing.
    const Case cases[] = {{CGPointMake(0, 0), CGPointMake(100, 0), true, 0},
                          {CGPointMake(0, 0), CGPointMake(100, 100), true, -45},
                          {CGPointMake(0, 0), CGPointMake(0.5f, 50), true, 90},
                          {CGPointMake(0, 50), CGPointMake(0.5f, 0), true, -90},
                          {CGPointMake(0, 0), CGPointMake(0.9f, 0.9f), false, 0},
                          {CGPointMake(10, 10), CGPointMake(9.2f, 10.7f), false, 0}};
    for (const Case& c : cases) {
        // The value 1234 shows whether the output was written: nothing laid leaves it untouched.
        float degrees = 1234;
        EXPECT_EQ(chainSlopeDegrees(c.p, c.q, &degrees), c.laid) << c.q.x << "," << c.q.y;
        EXPECT_FLOAT_EQ(degrees, c.laid ? c.degrees : 1234) << c.q.x << "," << c.q.y;
    }
}

}  // namespace
}  // namespace glimward::test
