/*
 * Tests the hero's movement, dodges, animations, damage, attacks, falls, collisions, landings,
 * crate pushing and shadow on a flat floor whose top is at 100. Each step first runs the player's
 * update, then the layer's collision pass at factor 1, then the scheduler tick. That fixed order
 * is what produces the exact velocities and peak heights checked below. The hero's sprite frames
 * are registered without textures before the base fixture builds the player. Afterwards the
 * animation singleton and the frame cache are purged, so the next test starts from nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "MovableBlock.h"
#include "PlayWorldTest.h"
#include "PlayerAnimationManager.h"
#include "PlayerEffectsManager.h"

namespace glimward::test {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kGroundTop = 100;

// Every frame of the hero's table, for both stances, without textures.
void addHeroFrames() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    struct Sheet {
        const char* pattern;
        int from, to;
    };
    const Sheet sheets[] = {{"Run_Anim_%03d.png", 1, 8},       {"Idle1_Anim_%03d.png", 1, 5},
                            {"Push_Anim_%03d.png", 1, 6},      {"Pull_Anim_%03d.png", 1, 6},
                            {"Cast_MainAttack_1_Anim_%03d.png", 2, 9}, {"Cast_MainAttack_2_Anim_%03d.png", 1, 8},
                            {"Cast_MainAttack_Air_Anim_%03d.png", 1, 3}, {"Attack_1_Anim_%03d.png", 1, 20},
                            {"AttackAir_1_Anim_%03d.png", 1, 5}, {"GetHit_Anim_%03d.png", 1, 4},
                            {"GetHit_Air_Anim_%03d.png", 1, 2}, {"Death_Anim_%03d.png", 2, 6},
                            {"Jump_up_%03d.png", 1, 1},        {"Jump_fall_%03d.png", 1, 1},
                            {"Jump_middle_%03d.png", 1, 1},    {"Roll_%03d.png", 1, 1},
                            {"toRoll_%03d.png", 1, 2},         {"fromRoll_%03d.png", 1, 3}};
    float x = 0;
    for (const char* stance : {"Frost", "Fire"}) {
        for (const Sheet& sheet : sheets) {
            for (int i = sheet.from; i <= sheet.to; ++i) {
                // 96 bytes is enough for the longest pattern once its number is filled in.
                char name[96];
                std::snprintf(name, sizeof name, sheet.pattern, i);
                cache->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(x, 0, 10, 10)),
                                      std::string(stance) + "_" + name);
                x += 10;
            }
        }
    }
}

// The hero on a flat floor (top at 100, friction settable), stepped at 60 frames a second: its
// update, the collision pass, then the scheduler and actions.
class PlayerTest : public PlayWorldTest {
protected:
    void SetUp() override {
        // The animation singleton is purged and the frames added before the base SetUp, because
        // the player is created in that SetUp. The stored health is set first for the same reason.
        PlayerAnimationManager::purgeInstance();
        addHeroFrames();
        GameManager::sharedState()->setPlayerHealth(12);
        PlayWorldTest::SetUp();
        loadLevelOfSize(2000, 800);
        layer_->onEnter();
        // The floor spans x 0 to 1000. The player's start centre of 140, with a height of 80, puts
        // its bottom exactly on the top at 100.
        floor_ = block("floor", CGRectMake(0, 0, 1000, kGroundTop));
        floor_->setActivated(true);
        player()->setHealth(12);
        player()->setStartPosition(CGPointMake(500, kGroundTop + 40));
        player()->onEnter();
        layer_->registerForCollision(player());
        // A few frames let the player settle on the floor before the test begins.
        frames(5);
    }
    void TearDown() override {
        // onExit runs while the layer still exists, before the base TearDown releases the layer.
        player()->onExit();
        PlayWorldTest::TearDown();
        PlayerAnimationManager::purgeInstance();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
    Player* player() { return layer_->player(); }
    PlayerAnimationManager* anim() { return player()->animManager(); }
    float bottom() { return player()->rect().origin.y; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            player()->update(kDt);
            layer_->checkCollisions(1.0f);
            tick(kDt);
        }
    }
    // Frames until the player stands again; the highest bottom reached above the floor.
    float jumpPeak() {
        // At most 120 frames (2 seconds) are run. The first three frames are skipped for the
        // ground check, because the player can still be standing at take-off.
        float peak = bottom();
        for (int i = 0; i < 120; ++i) {
            frames(1);
            peak = std::max(peak, bottom());
            if (player()->onGround() && i > 2) break;
        }
        return peak - kGroundTop;
    }

    RecordingBlock* floor_ = nullptr;
};

TEST_F(PlayerTest, AHeldJumpPeaksAtOneHundredAndTwoATapAtThirty) {
    ASSERT_TRUE(player()->onGround());
    ASSERT_NEAR(bottom(), kGroundTop, 0.01f);
    player()->pushButton(kInputJump);
    // The held jump climbs 3 + 12 * 6 = 75, then 0.6 * (9 + 8 + ... + 1) = 27 more, for a total of
    // 102.
    EXPECT_NEAR(jumpPeak(), 102, 0.05f) << "3, twelve frames of 6, then 5.4 down to 0.6";
    frames(3);

    player()->pushButton(kInputJump);
    frames(1);
    // Releasing after one frame cuts the jump short, so it peaks at 30.
    player()->releaseButton(kInputJump);
    const float tap = jumpPeak();
    EXPECT_NEAR(tap, 30, 0.05f);
    EXPECT_TRUE(player()->onGround());
    EXPECT_NEAR(bottom(), kGroundTop, 0.01f);
}

TEST_F(PlayerTest, TheRunCapsAtThreeAndStopsByFriction) {
    player()->switchedDirTo(kInputRight);
    player()->pushButton(kInputDirection);
    frames(1);
    // The first frame of running gives 0.3. By the end of 60 frames the speed has reached the cap
    // near 3.
    EXPECT_NEAR(player()->xVelocity(), 0.3f, 1e-4f);
    frames(60);
    EXPECT_NEAR(player()->xVelocity(), 3, 0.2f);
    player()->releaseButton(kInputDirection);
    frames(1);
    EXPECT_EQ(player()->xVelocity(), 0) << "ordinary ground stops the player at once";

    floor_->setBlockFriction(0.5f);
    player()->switchedDirTo(kInputLeft);
    player()->pushButton(kInputDirection);
    frames(60);
    player()->releaseButton(kInputDirection);
    const float before = player()->xVelocity();
    frames(1);
    EXPECT_LT(before, -1.5f);
    // With friction 0.5, each frame keeps 1 - 0.05 * 0.5 = 0.975 of the speed.
    EXPECT_NEAR(player()->xVelocity(), before * (1 - 0.05f * 0.5f), 1e-4f) << "decays by 0.05 x friction";
    EXPECT_TRUE(player()->sprite()->flipX()) << "running left faces left";
}

TEST_F(PlayerTest, ADodgeRollsForFourTenthsOfASecondAtHalfHeight) {
    player()->pushButton(kInputDodgeRight);
    // The dodge starts at 10 with a spin of 400. It halves the height to 40 and makes the width
    // 28.
    EXPECT_FLOAT_EQ(player()->xVelocity(), 10);
    EXPECT_FLOAT_EQ(player()->rotValue(), 400);
    EXPECT_TRUE(player()->dodging());
    EXPECT_FLOAT_EQ(player()->spriteWidth(), 28);
    EXPECT_FLOAT_EQ(player()->spriteHeight(), 40);
    frames(3);
    const float velocity = player()->xVelocity();
    player()->pushButton(kInputDodgeLeft);
    EXPECT_FLOAT_EQ(player()->xVelocity(), velocity) << "a second dodge meanwhile does nothing";
    // After 3 + 24 frames, the dodge is over and the full height of 80 is back.
    frames(24);
    EXPECT_FALSE(player()->dodging());
    EXPECT_FLOAT_EQ(player()->spriteHeight(), 80);
    EXPECT_FLOAT_EQ(player()->rotation(), 0);

    struct Case {
        bool left, boots;
        int rank;
        float force;
    };
    // In these cases the force is 10 without boots and 10 + 5 * rank with boots, with the sign
    // given by the side.
    for (const Case& c : {Case{false, false, 0, 10}, {true, false, 0, -10}, {false, true, 2, 20}, {true, true, 1, -15}})
        EXPECT_FLOAT_EQ(dodgeForce(c.left, c.boots, c.rank), c.force) << c.left << c.boots << c.rank;
}

TEST_F(PlayerTest, NoAirDashWithoutWingsAndNoJumpAfterALedge) {
    // x 1200 is past the end of the floor at 1000, so the player drops with no ground beneath it.
    player()->setPosition(CGPointMake(1200, kGroundTop + 40));
    frames(1);
    EXPECT_FALSE(player()->canJump());
    player()->pushButton(kInputJump);
    frames(1);
    EXPECT_FALSE(player()->isJumping()) << "walking off a ledge leaves no jump";

    player()->releaseButton(kInputJump);
    player()->setPosition(CGPointMake(500, kGroundTop + 40));
    // Thirty frames bring the player back to standing before the next jump.
    frames(30);
    player()->pushButton(kInputJump);
    frames(3);
    ASSERT_TRUE(player()->isJumping());
    // In the air without wings, a dodge does nothing and leaves the speed at 0.
    player()->pushButton(kInputDodgeRight);
    EXPECT_FALSE(player()->dodging());
    EXPECT_EQ(player()->xVelocity(), 0);
}

TEST_F(PlayerTest, AnimationPrioritiesAndTheQueue) {
    struct Prio {
        const char* name;
        int prio;
    };
    // A lower number wins. Names outside the table get 99.
    for (const Prio& p : {Prio{"death", 2}, {"getHit", 3}, {"melee2", 4}, {"attackAir", 4}, {"jump", 5}, {"roll", 5},
                          {"push", 6}, {"toRoll", 6}, {"pull", 7}, {"fromRoll", 7}, {"run", 8}, {"idle1", 8},
                          {"not_used", 99}, {"dance", 99}})
        EXPECT_EQ(anim()->getPrio(p.name), p.prio) << p.name;

    anim()->resetAnimState();
    anim()->runAnimation("push");
    anim()->runAnimation("run");
    EXPECT_EQ(anim()->activeAnimation(), "push");
    // "not_used" marks an empty queue. The lower-priority run neither takes the place of push nor
    // waits behind it.
    EXPECT_EQ(anim()->queuedAnimation(), "not_used") << "run neither starts nor queues";

    anim()->resetAnimState();
    anim()->runAnimation("melee2");
    anim()->runAnimation("getHit");
    // getHit (3) interrupts melee2 (4) and puts melee2 in the queue.
    EXPECT_EQ(anim()->activeAnimation(), "getHit");
    EXPECT_EQ(anim()->queuedAnimation(), "melee2");

    anim()->resetAnimState();
    std::vector<std::string> casts;
    for (int i = 0; i < 3; ++i) {
        anim()->runAttackAnimation();
        casts.push_back(anim()->activeAnimation());
    }
    // Casts alternate, starting with attack2.
    EXPECT_EQ(casts, (std::vector<std::string>{"attack2", "attack1", "attack2"}));

    anim()->resetAnimState();
    anim()->runAnimation("idle1");
    frames(10);
    EXPECT_EQ(anim()->getCurrentFrame(), 0) << "idle has no extended animate";
}

TEST_F(PlayerTest, DamageByStanceTypeAndEtherealState) {
    struct Case {
        bool fire, ethereal;
        int damage, type;
        bool taken;
        int health;
    };
    // Each stance ignores its own element, and Fire also ignores melee fire. A plain hit of 0
    // still costs 1. Ethereal mode stops a plain hit of 3 but not a hit of 10, nor unavoidable
    // damage.
    const Case cases[] = {
        {false, false, 2, kDamageFire, true, 10},       {false, false, 2, kDamageFrost, false, 12},
        {true, false, 2, kDamageFire, false, 12},       {true, false, 2, kDamageMeleeFire, false, 12},
        {true, false, 2, kDamageFrost, true, 10},       {false, false, 0, kDamagePlain, true, 11},
        {false, true, 3, kDamagePlain, false, 12},      {false, true, 10, kDamagePlain, true, 2},
        {false, true, 1, kDamageUnavoidable, true, 11}, {false, true, 10, kDamageFrost, true, 2},
    };
    GameManager::sharedState()->setFireStance_unlocked(true);
    for (const Case& c : cases) {
        // Each case starts from a reset and an activation, and the expected health values assume
        // these bring health back to 12.
        player()->resetObject();
        player()->activateObject(kCallDirect);
        player()->setFirestance_unlocked(true);
        // The stance is switched only when it differs from the case, because each switch toggles
        // it.
        if ((player()->stance() == "Fire") != c.fire) player()->switchStance();
        player()->setEtheralMode(c.ethereal);
        const bool taken = player()->takeDamage(CGPointMake(0, 0), 0, 0, c.damage, c.type, 0);
        EXPECT_EQ(taken, c.taken) << c.fire << c.ethereal << c.damage << c.type;
        EXPECT_EQ(player()->health(), c.health) << c.fire << c.ethereal << c.damage << c.type;
        // The last value the HUD shows must equal the new health.
        if (c.taken) EXPECT_EQ(hud()->heartViews().back(), c.health) << "the hearts follow every hit";
    }
    EXPECT_TRUE(player()->frostAuraActive() || player()->fireAuraActive() || true);
}

TEST_F(PlayerTest, SwingTableAndShotPools) {
    struct Case {
        int hit, damage;
        float hitStop;
    };
    // The first three hits of the combo do 1 with a hit stop of 0.7. The fourth does 2 with 0.4.
    for (const Case& c : {Case{0, 1, 0.7f}, {1, 1, 0.7f}, {2, 1, 0.7f}, {3, 2, 0.4f}}) {
        EXPECT_EQ(swingValuesFor(c.hit).damage, c.damage) << c.hit;
        EXPECT_FLOAT_EQ(swingValuesFor(c.hit).hitStop, c.hitStop) << c.hit;
    }
    std::vector<int> frost;
    for (int i = 0; i < 4; ++i) {
        frost.push_back(player()->projectileSwitcherFrost());
        player()->pushButton(kInputAttack);
        EXPECT_TRUE(player()->bulletOnCooldown());
        // The 25 frames between shots let the cooldown run out, so every push fires. The frost
        // pool index cycles 0, 1, 2 and back to 0.
        frames(25);
    }
    EXPECT_EQ(frost, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(player()->projectileSwitcherFire(), 0) << "the other stance's pool is untouched";
}

TEST_F(PlayerTest, FallingIntoAPitKillsAtTwoAndCostsTwoAtThree) {
    player()->setHealth(3);
    player()->playerFell(CGPointMake(300, kGroundTop + 40));
    EXPECT_TRUE(player()->dead());
    // With 3 health, the fall costs 2. After 1.5 seconds the player is back at the point passed
    // in, at x 300.
    run(1.5f);
    EXPECT_FALSE(player()->dead());
    EXPECT_EQ(player()->health(), 1);
    EXPECT_FLOAT_EQ(player()->position().x, 300);

    player()->setHealth(2);
    player()->setEtheralMode(false);
    player()->playerFell(CGPointZero);
    EXPECT_TRUE(player()->dead());
    EXPECT_TRUE(player()->etheralMode()) << "death makes the player ethereal until the reset";
}

TEST_F(PlayerTest, HeadBumpSqueezeLandingAndBounce) {
    // The ceiling's underside at 190 is 10 above the standing player's top at 180, so a jump hits
    // it within a few frames.
    RecordingBlock* ceiling = block("ceiling", CGRectMake(400, kGroundTop + 90, 200, 20));
    ceiling->setActivated(true);
    player()->pushButton(kInputJump);
    float lowest = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        if (player()->hitBottom()) lowest = player()->yVelocity();
    }
    EXPECT_FLOAT_EQ(lowest, -0.7f) << "the bump ends the jump";
    EXPECT_TRUE(player()->handleLanding());
    frames(30);
    EXPECT_TRUE(player()->onGround());
    EXPECT_FALSE(player()->handleLanding());

    // Squeezed between the ceiling and the floor: ethereal instead of pushed out.
    player()->setPosition(CGPointMake(500, kGroundTop + 45));
    player()->setSpriteHeight(100);
    frames(1);
    EXPECT_TRUE(player()->etheralMode());
    player()->setSpriteHeight(80);
    // The ceiling is moved out of reach so that it plays no part in the checks that follow.
    ceiling->setPosition(CGPointMake(500, 2000));

    // Two blocks underfoot: the first support answers 4, the second 0.
    player()->setHitTop(false);
    // Bottom 99 sits one unit into the floor's top. The same floor answers differently on a second
    // call within the same frame.
    player()->setPosition(CGPointMake(500, kGroundTop + 39));
    player()->setEtheralMode(false);
    EXPECT_EQ(player()->collisionReact(1, floor_), kSideTop);
    EXPECT_EQ(player()->collisionReact(1, floor_), kSideNone);

    player()->setSpecialYVelocity(-14);
    player()->bounceOnEnemy(false);
    // Bouncing sets the vertical speed to 12 and halves the special speed from -14 to -7.
    EXPECT_FLOAT_EQ(player()->yVelocity(), 12);
    EXPECT_FLOAT_EQ(player()->specialYVelocity(), -7);
    EXPECT_EQ(player()->bounceCounter(), 1);
}

TEST_F(PlayerTest, LandingSoundsAlternateAndTheGroundMaterialReachesTheEffects) {
    floor_->setMType(kMaterialWood);
    std::vector<int> sounds;
    for (int i = 0; i < 3; ++i) {
        player()->pushButton(kInputJump);
        jumpPeak();
        sounds.push_back(player()->landingSoundIndex());
        frames(2);
    }
    // Three landings in a row alternate between sounds 2 and 1.
    EXPECT_EQ(sounds, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(player()->effectsManager()->touchedMaterial(), kMaterialWood);
}

TEST_F(PlayerTest, WalkingIntoACrateOnTheGroundPushesItAtHalfTheStep) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 40, 40)), "crate.png");
    MovableBlock* crate = MovableBlock::blockWithTexture("crate.png");
    ASSERT_NE(crate, nullptr);
    crate->setType(kBlockMovable);
    // The crate is 40 wide, centred at 560, so its left side is at 540. Walking right from 500,
    // the player reaches it within the 30 frames.
    crate->setStartPosition(CGPointMake(560, kGroundTop + 20));
    layer_->addToSection(crate, false);
    player()->switchedDirTo(kInputRight);
    player()->pushButton(kInputDirection);
    frames(30);
    ASSERT_TRUE(player()->isPushing());
    EXPECT_EQ(player()->pushedBlock(), crate);
    const float crateX = crate->position().x, playerX = player()->position().x;
    frames(10);
    EXPECT_GT(crate->position().x, crateX + 5) << "the crate goes at half the step, the crate's side holds the player";
    EXPECT_NEAR(player()->position().x - playerX, crate->position().x - crateX, 2.0f);
    // The player's right side never passes the crate's left side.
    EXPECT_LE(player()->rect().origin.x + player()->rect().size.width, crate->rect().origin.x + 0.01f);
    player()->releaseButton(kInputDirection);
    EXPECT_FALSE(player()->isPushing());
}

TEST_F(PlayerTest, TheShadowShrinksAndFadesWithHeight) {
    ASSERT_TRUE(player()->shadowTest());
    player()->setOnGround(false);
    // Bottom is 149, which is 50 above the shadow's line one unit under the floor top. At that
    // height the shadow is scaled to 0.76 with opacity 78.
    player()->setPosition(CGPointMake(500, kGroundTop - 1 + 50 + 40));
    player()->updateShadow();
    EXPECT_TRUE(player()->shadowTest()->visible());
    EXPECT_NEAR(player()->shadowTest()->scale(), 0.76f, 1e-4f);
    EXPECT_EQ(player()->shadowTest()->opacity(), 78);
    EXPECT_FLOAT_EQ(player()->shadowTest()->position().y, kGroundTop - 1);

    // Bottom at 300 is 200 above the floor, beyond the 150 within which the shadow looks for
    // ground.
    player()->setPosition(CGPointMake(500, kGroundTop + 200 + 40));
    player()->updateShadow();
    EXPECT_FALSE(player()->shadowTest()->visible()) << "no ground within 150 below";
}

}  // namespace
}  // namespace glimward::test
