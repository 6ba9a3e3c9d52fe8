// Armed enemies at fixed delta 1 with seeded draws: the arrow's aim, its capped flight and its
// stuck end; the archer aiming only arrows; the golem's laser cooldown; the flamer's and laser
// enemy's element, jet placement, spray time, and the jet going off with the enemy.
#include <cmath>
#include <vector>

#include "Arrow.h"
#include "Block.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "LaserBeam.h"
#include "NPCArcher.h"
#include "NPCBunnyBoss.h"
#include "NPCChampion.h"
#include "NPCFlamer.h"
#include "NPCGolem.h"
#include "NPCKnightChampion.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

class NPCArmedTest : public NPCWorldTest {
protected:
    // Builds the level layers and enters the action layer so that projectiles and jets have a live
    // parent; TearDown exits it again before the world fixture tears down.
    void SetUp() override {
        NPCWorldTest::SetUp();
        layer_->createLevelLayers();
        layer_->actionLayer()->onEnter();
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        // Each jet frame its own cell, so the shown frame tells the element.
        const struct { const char* name; float x; } cells[] = {
            {"kProjMagic_Arrow_start_001.png", 0}, {"kProjMagic_Bolt_start_001.png", 0},
            {"FireTrap_r_looped_001.png", 100},    {"FireTrap_b_looped_001.png", 200},
            {"fireLaser_01.png", 300},             {"frostLaser_01.png", 400}};
        // The frames have no texture; only the rect's x matters, and each jet frame gets a
        // different one.
        for (const auto& c : cells)
            frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(c.x, 0, 10, 10)), c.name);
    }
    void TearDown() override {
        layer_->actionLayer()->onExit();
        NPCWorldTest::TearDown();
    }
    void playerAt(float x, float y) { layer_->player()->setPosition(CGPointMake(x, y)); }
    // Creates an arrow at a point with a starting x speed of 5 and adds it to the action layer;
    // returns nullptr if the layer makes none.
    Arrow* arrowAt(CGPoint at) {
        auto* arrow = static_cast<Arrow*>(
            layer_->createProjectile(at, 1, CGPointMake(5, 0), 3, "kProjMagic_Arrow", nullptr, kProjModeArrow));
        if (!arrow) return nullptr;
        arrow->setPosition(at);
        layer_->actionLayer()->addChild(arrow);
        return arrow;
    }
    // Ticks at 1/60 s, rounding the count, so 0.25 s is 15 ticks.
    static void seconds(float s) {
        for (int i = 0; i < int(s * 60 + 0.5f); ++i) tick(1.0f / 60);
    }
};

// The aim worked by hand from the same two draws.
struct Aim { float vx, vy; };
Aim expectedAim(CGPoint from, CGPoint to, unsigned seed) {
    // Reseeds and takes the same two draws the arrow takes, so the result must match fireAtPos
    // exactly when the arrow is fired under the same seed.
    ccSrandom(seed);
    const float r1 = float(randomUnitDraw()), r2 = float(randomUnitDraw());
    // r1 sets the x speed in [2, 3), made negative for a target on the left.
    float vx = 2 + r1;
    if (from.x > to.x) vx = -vx;
    // n is the frame count needed to cover the x distance: a target 1 unit to the right gives 1 /
    // 2.x, which truncates to 0 and is raised to 1.
    int n = int((to.x - from.x) / vx);
    if (n < 1) n = 1;
    const float dy = to.y - from.y;
    // Aims 15 to 20 units above the target, the amount set by r2.
    const float a = dy + 15 + 5 * r2;
    // The total-value term times 0.12 (0.6 × 0.2, the same 0.12 the flight test adds each frame)
    // makes up for the drop over n frames; the result is capped at 7.
    return {vx, std::fmin(7.0f, (2 * a - dy + Arrow::getTotalValue(n) * 0.6f * 0.2f) / n)};
}

TEST_F(NPCArmedTest, ArrowsAimAnArcCappedAtSevenAndCopeWithAnAdjacentTarget) {
    const CGPoint from = CGPointMake(300, 200);
    struct Case { CGPoint target; bool capped; };
    // Right, left, far above, and two neighbours within one unit. The last target is 60 above, so
    // with n forced to 1 the speed is at least 90 before the cap and the case is marked capped.
    const Case cases[] = {{CGPointMake(700, 200), false}, {CGPointMake(0, 150), false},
                          {CGPointMake(700, 1400), true}, {CGPointMake(301, 200), false},
                          {CGPointMake(299.5f, 260), true}};
    for (unsigned seed : {1u, 7u, 99u}) {
        for (const Case& c : cases) {
            Arrow* arrow = arrowAt(from);
            ASSERT_NE(arrow, nullptr);
            const Aim want = expectedAim(from, c.target, seed);
            // Reseeded after expectedAim so fireAtPos takes the same draws.
            ccSrandom(seed);
            arrow->fireAtPos(c.target);
            EXPECT_FLOAT_EQ(arrow->xVelocity(), want.vx) << c.target.x;
            EXPECT_GE(std::fabs(arrow->xVelocity()), 2);
            EXPECT_LT(std::fabs(arrow->xVelocity()), 3);
            EXPECT_EQ(arrow->xVelocity() < 0, c.target.x < from.x);
            EXPECT_TRUE(std::isfinite(arrow->yVelocity()));
            EXPECT_FLOAT_EQ(arrow->yVelocity(), want.vy) << c.target.x << "," << c.target.y;
            EXPECT_LE(arrow->yVelocity(), 7);
            if (c.capped) EXPECT_EQ(arrow->yVelocity(), 7);
            EXPECT_FLOAT_EQ(arrow->arrowGravityMod(), 0.2f);
        }
    }
    // Zero and negative counts give 0, while 5 gives 10.
    EXPECT_EQ(Arrow::getTotalValue(0), 0);
    EXPECT_EQ(Arrow::getTotalValue(-3), 0);
    EXPECT_EQ(Arrow::getTotalValue(5), 10);
}

TEST_F(NPCArmedTest, ArrowFlightFallsByAFifthOfGravityUntilSevenAndTurnsAlongItsPath) {
    Arrow* arrow = arrowAt(CGPointMake(100, 100));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->projMode(), kProjModeArrow);
    EXPECT_TRUE(arrow->flipX());
    ccSrandom(3);
    arrow->fireAtPos(CGPointMake(600, 100));
    // Velocity is set by hand after aiming so the step below is exact.
    arrow->setXVelocity(2);
    arrow->setYVelocity(-6.95f);
    arrow->update(1.0f / 60);
    // One update adds the 0.12 fall, giving -7.07, then moves by the new velocity: 2 right and
    // 7.07 down.
    EXPECT_FLOAT_EQ(arrow->yVelocity(), -6.95f - 0.12f);
    EXPECT_FLOAT_EQ(arrow->position().x, 102);
    EXPECT_FLOAT_EQ(arrow->position().y, 100 - 7.07f);
    // lastPos keeps the position from before the step.
    EXPECT_FLOAT_EQ(arrow->lastPos().x, 100);
    arrow->update(1.0f / 60);
    EXPECT_FLOAT_EQ(arrow->yVelocity(), -7.07f) << "no more fall past -7";
    // Heading down-right at about 74 degrees clockwise: each step turns 35 % of the way.
    const float before = arrow->rotation();
    arrow->update(1.0f / 60);
    // The path heading in degrees, 57.29578 being the number of degrees per radian.
    const float heading = std::atan2(7.07f, 2.0f) * 57.29578f;
    EXPECT_NEAR(arrow->rotation(), before + (heading - before) * 0.35f, 1e-2);
}

TEST_F(NPCArmedTest, AnArrowThatStrikesStaysThenFadesAway) {
    Arrow* arrow = arrowAt(CGPointMake(100, 100));
    ASSERT_NE(arrow, nullptr);
    arrow->activateObject(0);
    ccSrandom(5);
    arrow->fireAtPos(CGPointMake(400, 100));
    // The arrow flies for 6 ticks; deactivating it with kProjSpecial then stops it where it is.
    seconds(0.1f);
    arrow->deactivateObject(kProjSpecial);
    const CGPoint stuck = arrow->position();
    // For 0.25 s after the strike it stays visible at full opacity without moving; by 0.55 s it is
    // hidden.
    seconds(0.25f);
    EXPECT_TRUE(arrow->visible());
    EXPECT_EQ(arrow->opacity(), 255);
    EXPECT_EQ(arrow->position().x, stuck.x) << "stuck where it struck";
    seconds(0.3f);
    EXPECT_FALSE(arrow->visible());
}

TEST_F(NPCArmedTest, ArchersAimArrowsAtThePlayerAndLaunchOtherShotsUnchanged) {
    playerAt(500, 100);
    auto* archer = spawn<NPCArcher>("Archer");
    ASSERT_NE(archer, nullptr);
    ASSERT_FALSE(archer->projectileContainer().empty());
    // With the player at (500, 100), every shot the archer holds must be an Arrow.
    for (Projectile* shot : archer->projectileContainer()) ASSERT_NE(dynamic_cast<Arrow*>(shot), nullptr);
    archer->flip(true);
    // Once the archer faces right, its muzzle is 20 right of and 10 above its position. The
    // expected aim uses that point with seed 11, the seed set just before the attack.
    const CGPoint muzzle = CGPointMake(archer->position().x + 20, archer->position().y + 10);
    const Aim want = expectedAim(muzzle, CGPointMake(500, 100), 11);
    ccSrandom(11);
    archer->executeAttack();
    auto* arrow = dynamic_cast<Arrow*>(archer->projectileContainer()[0]);
    EXPECT_TRUE(arrow->activated());
    EXPECT_FLOAT_EQ(arrow->xVelocity(), want.vx);
    EXPECT_FLOAT_EQ(arrow->yVelocity(), want.vy);
    EXPECT_EQ(archer->activeProj(), nullptr) << "forgotten once aimed";

    // A kind that shoots bolts launches with zero velocity and keeps its bullet speed of 5: only
    // arrows are aimed.
    auto* bolts = spawn<NPCArcher>("BoltArcher");
    ASSERT_NE(bolts, nullptr);
    Projectile* bolt = bolts->projectileContainer()[0];
    EXPECT_EQ(dynamic_cast<Arrow*>(bolt), nullptr);
    bolts->flip(true);
    bolts->executeAttack();
    EXPECT_TRUE(bolt->activated());
    EXPECT_EQ(bolt->xVelocity(), 0);
    EXPECT_EQ(bolt->yVelocity(), 0);
    EXPECT_EQ(bolt->bulletSpeedX(), 5);
}

TEST_F(NPCArmedTest, GolemLaserFollowsItAndNeverFiresTwiceWithinTenSeconds) {
    auto* golem = spawn<NPCGolem>("Golem");
    ASSERT_NE(golem, nullptr);
    auto* laser = dynamic_cast<LaserBeam*>(golem->fire());
    ASSERT_NE(laser, nullptr);
    // The laser is a fire projectile in the action layer at z 51.
    EXPECT_EQ(laser->projType(), kProjTypeFire);
    EXPECT_EQ(laser->parent(), layer_->actionLayer());
    EXPECT_EQ(laser->zOrder(), 51);
    // After each move the laser sits 20 ahead of the golem on the side it faces, at the golem's
    // height.
    for (bool right : {true, false}) {
        golem->flip(right);
        golem->setPosition(CGPointMake(300, 120));
        EXPECT_EQ(laser->position().x, right ? 320 : 280);
        EXPECT_EQ(laser->position().y, 120);
    }
    // The golem chases a player 300 to its right for 30 s of frames.
    golem->m_pStateMachine()->changeState(NPCChaseState::instance());
    playerAt(600, 120);
    std::vector<float> shots;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        const bool wasCooling = golem->laserOnCooldown();
        golem->runCustomChaseBehaviour(1);
        // A shot is counted on the frame the cooldown turns on; finishing toFire then switches the
        // laser on, facing right.
        if (!wasCooling && golem->laserOnCooldown()) {
            shots.push_back(frame / 60.0f);
            golem->animationFinished("toFire");
            EXPECT_TRUE(laser->activated());
            EXPECT_EQ(laser->laserDirection(), kLaserRight);
        }
        tick(1.0f / 60);
        // Once the laser is off and the golem is not ready, fromFire is finished so the golem can
        // attack again.
        if (!golem->readyToAttack() && !laser->activated() && golem->animManager()) golem->animationFinished("fromFire");
    }
    ASSERT_GE(shots.size(), 2u);
    // Successive shots must be between 10 and 15.5 s apart.
    for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 10);
        EXPECT_LE(shots[i] - shots[i - 1], 15.5f) << "free again once the 10 to 15 s cooldown ends";
    }
    EXPECT_TRUE(laser->sleeping() || laser->activated());
}

TEST_F(NPCArmedTest, AGolemSwitchedOffDuringItsCooldownHasTheLaserBackOnReturn) {
    auto* golem = spawn<NPCGolem>("FrostGolem");
    ASSERT_NE(golem, nullptr);
    // A frost golem's laser is of frost type.
    EXPECT_EQ(static_cast<LaserBeam*>(golem->fire())->projType(), kProjTypeFrost);
    golem->activateObject(kCallDirect);
    golem->fireFlamer();
    EXPECT_TRUE(golem->laserOnCooldown());
    // Deactivating the golem through its section clears the cooldown that firing started.
    golem->deactivateObject(kCallSection);
    EXPECT_FALSE(golem->laserOnCooldown());
}

TEST_F(NPCArmedTest, TheJetsElementFollowsTheImmunitySevenIncluded) {
    struct Case { const char* kind; int immunity; float cell; };
    // Immunity 0 gives the fire frame (cell 100 for flamers, 300 for lasers); immunity 1 and 7
    // both give the frost frame (200 or 400).
    for (const Case& c : {Case{"FireFlamer", 0, 100}, {"FrostFlamer", 1, 200}, {"PlainFlamer", 7, 200},
                          {"FireLaser", 0, 300}, {"FrostLaser", 1, 400}, {"PlainLaser", 7, 400}}) {
        auto* npc = spawn<NPCFlamer>(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        EXPECT_EQ(npc->immunity(), c.immunity);
        auto* jet = static_cast<CCSprite*>(npc->fire());
        ASSERT_NE(jet, nullptr) << c.kind;
        // The texture rect's x tells which of the frames registered in SetUp is shown.
        EXPECT_EQ(jet->textureRect().origin.x, c.cell) << c.kind;
        EXPECT_EQ(jet->parent(), layer_->actionLayer());
        EXPECT_EQ(jet->zOrder(), 51);
        // A jet that is a Block is a hidden, rotated damaging block that deals 1 of the enemy's
        // immunity type.
        if (auto* block = dynamic_cast<Block*>(npc->fire())) {
            EXPECT_EQ(block->type(), kBlockDamaging);
            EXPECT_EQ(block->damage(), 1);
            EXPECT_EQ(block->dmgType(), c.immunity);
            EXPECT_TRUE(block->rotated());
            EXPECT_FALSE(block->visible());
        }
    }
}

TEST_F(NPCArmedTest, TheJetSitsInFrontOfTheGunAfterEveryMove) {
    struct Case { const char* kind; float dx; };
    // The fire flamer's jet sits 103 ahead of the enemy and the frost laser's 25 ahead; both sit 8
    // below it.
    for (const Case& c : {Case{"FireFlamer", 103}, {"FrostLaser", 25}}) {
        auto* npc = spawn<NPCFlamer>(c.kind);
        for (bool right : {true, false}) {
            npc->flip(right);
            npc->setPosition(CGPointMake(400, 150));
            EXPECT_EQ(npc->fire()->position().x, 400 + (right ? c.dx : -c.dx)) << c.kind;
            EXPECT_EQ(npc->fire()->position().y, 142) << c.kind;
        }
    }
}

TEST_F(NPCArmedTest, ASprayLastsTwoToFourSecondsAndAKillStopsItAtOnce) {
    float shortest = 10, longest = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Six seeds, alternating between a fire flamer and a frost laser.
        auto* npc = spawn<NPCFlamer>(seed % 2 ? "FireFlamer" : "FrostLaser");
        npc->activateObject(kCallDirect);
        // Firing leaves the enemy not ready and locked until the spray ends.
        npc->fireFlamer();
        EXPECT_FALSE(npc->readyToAttack());
        EXPECT_TRUE(npc->superiorLock());
        // Seeded just before toFire ends, where the spray length is drawn.
        ccSrandom(seed);
        npc->animationFinished("toFire");
        EXPECT_TRUE(npc->fire()->activated());
        int frames = 0;
        // Counts frames until the jet switches off, stopping at 600 (10 s) if it never does.
        while (npc->fire()->activated() && frames < 600) {
            tick(1.0f / 60);
            ++frames;
        }
        shortest = std::fmin(shortest, frames / 60.0f);
        longest = std::fmax(longest, frames / 60.0f);
        EXPECT_TRUE(npc->fire()->sleeping());
    }
    // The 0.02 s slack allows about one 1/60 s frame on either side of the 2 to 4 s range.
    EXPECT_GE(shortest, 2 - 0.02f);
    EXPECT_LE(longest, 4 + 0.02f);

    auto* victim = spawn<NPCFlamer>("FireFlamer");
    victim->activateObject(kCallDirect);
    victim->fireFlamer();
    victim->animationFinished("toFire");
    ASSERT_TRUE(victim->fire()->activated());
    // Death switches the jet off and puts it to sleep at once.
    victim->NPCDeath();
    EXPECT_FALSE(victim->fire()->activated());
    EXPECT_TRUE(victim->fire()->sleeping());
}

TEST_F(NPCArmedTest, WithoutCooldownTheFlamerSpraysAgainAtTheNextCheck) {
    auto* npc = spawn<NPCFlamer>("FireFlamer");
    npc->m_pStateMachine()->changeState(NPCChaseState::instance());
    // With zero cooldown the flamer may attack again as soon as a spray cycle ends.
    npc->setAttackCooldown(0);
    playerAt(npc->position().x + 149, npc->position().y);
    int checks = 0;
    while (npc->readyToAttack() && checks < 40) {
        npc->runCustomChaseBehaviour(1);
        ++checks;
    }
    // With the player 149 away, the flamer attacks on exactly the 12th check.
    EXPECT_EQ(checks, 12);
    // toFire, fireFinished and fromFire complete one spray cycle, after which the flamer is ready
    // again.
    npc->animationFinished("toFire");
    npc->fireFinished();
    npc->animationFinished("fromFire");
    EXPECT_TRUE(npc->readyToAttack());
    // At 150 away it does not attack in 40 checks, so its reach ends below 150.
    playerAt(npc->position().x + 150, npc->position().y);
    for (int i = 0; i < 40; ++i) npc->runCustomChaseBehaviour(1);
    EXPECT_TRUE(npc->readyToAttack()) << "150 away is out of reach";
}

TEST_F(NPCArmedTest, TheShippedArmedKindsAndBossesBuildTheirClasses) {
    // Loads the real NPC definitions from the bundle, purging the manager so they are read again.
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    NPCManager::purgeSharedManager();
    const platform::PlistValue& definitions = NPCManager::instance()->definitions();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // Each definition's texture, and each numbered frame of each animation from 1 up to its frame
    // count, gets a blank 30 × 40 frame so that spawning finds them.
    for (size_t k = 0; k < definitions.size(); ++k) {
        const platform::PlistValue& d = definitions.at(k);
        frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 30, 40)), d.getString("texture"));
        const platform::PlistValue& anims = d.get("animations");
        for (size_t a = 0; a < anims.size(); ++a)
            for (int i = 1; i <= anims.at(a).get("frames").asInt(); ++i)
                frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 30, 40)),
                                       frameName(anims.at(a).getString("animFrameName"), i));
    }
    struct Case { const char* kind; bool (*isKind)(NPC*); };
    const Case cases[] = {
        {"Archer", [](NPC* n) { return dynamic_cast<NPCArcher*>(n) != nullptr; }},
        {"Golem", [](NPC* n) { return dynamic_cast<NPCGolem*>(n) != nullptr; }},
        {"Flamer", [](NPC* n) { return dynamic_cast<NPCFlamer*>(n) != nullptr && !dynamic_cast<NPCLaser*>(n); }},
        {"Laser", [](NPC* n) { return dynamic_cast<NPCLaser*>(n) != nullptr; }},
        {"Champion", [](NPC* n) { return dynamic_cast<NPCChampion*>(n) != nullptr; }},
        {"KnightChampion", [](NPC* n) { return dynamic_cast<NPCKnightChampion*>(n) != nullptr; }},
        {"BunnyBoss", [](NPC* n) { return dynamic_cast<NPCBunnyBoss*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        NPC* npc = spawn<NPC>(c.kind);
        ASSERT_NE(npc, nullptr) << c.kind;
        EXPECT_TRUE(c.isKind(npc)) << c.kind;
        EXPECT_NE(npc->sprite(), nullptr) << c.kind;
        const platform::PlistValue& anims = NPCManager::instance()->getDefinition(c.kind)->get("animations");
        // Every animation the definition lists must be registered with the manager.
        for (size_t a = 0; a < anims.size(); ++a)
            EXPECT_TRUE(npc->animManager()->hasAnimation(anims.keyAt(a))) << c.kind << " " << anims.keyAt(a);
    }
}

}  // namespace
}  // namespace glimward::test
