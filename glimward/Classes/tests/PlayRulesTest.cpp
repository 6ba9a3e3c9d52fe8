/*
 * Table-driven tests of the pure rule functions declared in PlayRules.h, with no layer or fixture
 * involved. Each table lists inputs next to expected outputs, and its edge rows show the clamping,
 * the fallbacks and the handling of null or unknown input. The functions cover frame factors,
 * sound falloff, one-way platforms, laser reach, melee bursts, view rectangles, layer z values,
 * damage names, camera goals, the hero's room, coin colours and parallax positions.
 */
#include "PlayRules.h"

#include <gtest/gtest.h>

#include <string>

namespace glimward {
namespace {

TEST(PlayRules, FrameFactorCountsSixtiethsUpToFive) {
    struct Case {
        float dt, f;
    };
    // The factor is dt times 60, capped at 5. So 1/30 gives 2, 0.2 would give 12 and is held at 5,
    // and 0.001 gives 0.06.
    for (const Case& c : {Case{1.0f / 30, 2}, {0.2f, 5}, {1.0f / 60, 1}, {1.0f / 12, 5}, {0.001f, 0.06f}, {0, 0}})
        EXPECT_NEAR(playFrameFactor(c.dt), c.f, 1e-5f) << c.dt;
}

// At zoom 0 the gain falls in a straight line from 1 to silence at 300, so 150 gives 0.5. In these
// cases zoom 100 stretches the silent distance to 390, so 195 gives half and 389 gives 1/390.
TEST(PlayRules, SoundFadesWithDistanceFromTheViewCentre) {
    struct Case {
        float distance, zoom, gain;
    };
    for (const Case& c :
         {Case{150, 0, 0.5f}, {0, 0, 1}, {300, 0, 0}, {450, 0, 0}, {195, 100, 0.5f}, {389, 100, 1.0f / 390}})
        EXPECT_NEAR(soundGainAtDistance(c.distance, c.zoom), c.gain, 1e-5f) << c.distance << " at zoom " << c.zoom;
}

TEST(PlayRules, OneWayPlatformsCatchWithinTenUnitsAFrame) {
    struct Case {
        float below, f;
        bool caught;
    };
    // Only a point less than 10 * f below the platform top is caught, so 20 below at f 2 misses. A
    // point above the top is always caught.
    for (const Case& c : {Case{5, 1, true}, {15, 1, false}, {15, 2, true}, {20, 2, false}, {-30, 1, true}})
        EXPECT_EQ(oneWayPlatformCatches(100, 100 - c.below, c.f), c.caught) << c.below << " below at f " << c.f;
}

TEST(PlayRules, LaserBeamsReachAlongTheirDirection) {
    struct Case {
        float width;
        int direction;
        SectionWindow w;
    };
    // The beam's width sets how far the window reaches in its direction: 100 reaches 2 and 500
    // reaches 4. An unknown direction such as 9 gets the same window as a short beam towards
    // direction 1.
    const Case cases[] = {
        {100, 1, {-1, 1, -1, 2}}, {500, 1, {-1, 1, -1, 4}}, {500, 2, {-1, 4, -1, 1}},
        {500, 4, {-4, 1, -1, 1}}, {500, 3, {-1, 1, -4, 1}}, {0, 9, {-1, 1, -1, 2}},
    };
    for (const Case& c : cases) {
        const SectionWindow w = laserCollisionWindow(c.width, c.direction);
        EXPECT_EQ((std::vector<int>{w.rowsB, w.rowsT, w.colsL, w.colsR}),
                  (std::vector<int>{c.w.rowsB, c.w.rowsT, c.w.colsL, c.w.colsR}))
            << c.width << " towards " << c.direction;
    }
}

TEST(PlayRules, StrongMeleeHitsBurstByElement) {
    struct Case {
        int type, strength;
        const char* effect;
        float scale;
    };
    // In these cases, strength 3 or more gives a 1.5 scale burst. Types 1 and 3 give frost, types
    // 0 and 2 give fire, and type 4 gives the plain burst. Strength 2 gives the plain burst at
    // scale 1.
    const Case cases[] = {
        {1, 3, "hitBurstFrost", 1.5f}, {3, 5, "hitBurstFrost", 1.5f}, {0, 3, "hitBurstFire", 1.5f},
        {2, 3, "hitBurstFire", 1.5f},  {4, 3, "hitBurst", 1.5f},      {1, 2, "hitBurst", 1.0f},
    };
    for (const Case& c : cases) {
        const MeleeBurst burst = meleeBurstFor(c.type, c.strength);
        EXPECT_EQ(std::string(burst.effect), c.effect) << c.type << "/" << c.strength;
        EXPECT_EQ(burst.scale, c.scale);
    }
}

TEST(PlayRules, ViewRectanglesWidenAsTheLayerShrinks) {
    const CGRect full = layerViewRect(CGPointMake(100, 50), CGSizeMake(480, 320), 1);
    EXPECT_TRUE(CGRectEqualToRect(full, CGRectMake(100, 50, 480, 320)));
    const CGRect half = layerViewRect(CGPointMake(0, 0), CGSizeMake(480, 320), 0.5f);
    // Scale 0.5 doubles the size, and the centre (240, 160) stays put, which gives origin (-240,
    // -160).
    EXPECT_TRUE(CGRectEqualToRect(half, CGRectMake(-240, -160, 960, 640)));
}

TEST(PlayRules, LayerTypesGiveTheirZShiftedByOneSign) {
    struct Case {
        const char* type;
        int z;
    };
    // A plus or minus sign anywhere in the name moves the z value by one, so "B1+" gives 51 and
    // "B-3" gives 29. Names that are not layer types give 0.
    for (const Case& c : {Case{"B1+", 51}, {"F2-", 149}, {"-P1", 119}, {"NPC", 90}, {"xyz", 0}, {"F1", 160},
                          {"B4", 20}, {"particle", 0}, {"B-3", 29}, {"", 0}}) {
        const std::string type = c.type;
        EXPECT_EQ(zValueForLayerType(&type), c.z) << c.type;
    }
    // Null returns -1, which keeps it apart from the 0 given to unknown names.
    EXPECT_EQ(zValueForLayerType(nullptr), -1);
}

TEST(PlayRules, DamageNamesGiveTheirTypes) {
    struct Case {
        const char* name;
        int type;
    };
    // Names are matched by exact case. "fire" falls back to 5, the same value given to empty and
    // null names.
    for (const Case& c : {Case{"Fire", 0}, {"Frost", 1}, {"Magic", 4}, {"fire", 5}, {"", 5}}) {
        const std::string name = c.name;
        EXPECT_EQ(damageTypeFromName(&name), c.type) << c.name;
    }
    EXPECT_EQ(damageTypeFromName(nullptr), 5);
}

// The goal is follow minus half the size (160), raised to low and, when a high limit is set,
// lowered to high minus size. So 900 with high 1000 gives 680 instead of 740, and 200 with low 50
// gives 50 instead of 40.
TEST(PlayRules, CameraGoalsKeepToTheLimitsOnEachAxis) {
    struct Case {
        float follow, low, high;
        bool highSet;
        float goal;
    };
    // size 320: half 160
    for (const Case& c : {Case{100, 0, 0, false, 0}, {500, 0, 0, false, 340}, {900, 0, 1000, true, 680},
                          {900, 0, 0, false, 740}, {200, 50, 0, false, 50}})
        EXPECT_FLOAT_EQ(cameraAxisGoal(c.follow, c.low, c.high, c.highSet, 320), c.goal) << c.follow;
}

TEST(PlayRules, TheHerosRoomIsWhatTheCameraShowsAndHoldsHimInside) {
    // No right limit: the level's width, or no end at all for a level without one.
    EXPECT_FLOAT_EQ(heroRoomFor(CameraLimits{0, 0, 0, 0}, 4400).right, 4400);
    EXPECT_FLOAT_EQ(heroRoomFor(CameraLimits{0, 0, 3000, 3500}, 4400).left, 3000);
    EXPECT_FLOAT_EQ(heroRoomFor(CameraLimits{0, 0, 3000, 3500}, 4400).right, 3500);
    // A level with neither a right limit nor a width has a right edge greater than 1e30, so it has
    // no end in practice.
    EXPECT_GT(heroRoomFor(CameraLimits{}, 0).right, 1e30f);

    struct Case {
        float step, minX, maxX, allowed;
    };
    const HeroRoom room{0, 1000};
    // The hero is 28 wide. A step is cut to the room's edge: -5 from x 3 becomes -3, and 5 with
    // the right side at 998 becomes 2. A hero already past a side may only move back towards the
    // room.
    for (const Case& c : {Case{-5, 100, 128, -5}, {-5, 3, 31, -3}, {-5, 0, 28, 0}, {5, 960, 988, 5}, {5, 970, 998, 2},
                          {5, 972, 1000, 0},
                          // beyond a side (walked in from off screen, or a limit set behind him): back in only
                          {-5, -120, -92, 0}, {5, -120, -92, 5}, {5, 1010, 1038, 0}, {-5, 1010, 1038, -5}})
        EXPECT_FLOAT_EQ(stepInsideRoom(c.step, c.minX, c.maxX, room), c.allowed) << c.step << " from " << c.minX;
}

}  // namespace
}  // namespace glimward

namespace glimward {
namespace {

TEST(PlayRulesPickups, CoinSparkleColoursByCoin) {
    struct Case { const char* coin; float r, g, b; };
    // An unknown coin such as "kItemCoin9" falls back to the same green as "kItemCoin1". Alpha is
    // always 1.
    for (const Case& c : {Case{"kItemCoin1", 0.25f, 1, 0.25f}, {"kItemCoin2", 0, 0.5f, 1}, {"kItemCoin5", 1, 0.5f, 0},
                          {"kItemCoin9", 0.25f, 1, 0.25f}}) {
        const ccColor4F colour = coinSparkleColour(c.coin);
        EXPECT_FLOAT_EQ(colour.r, c.r) << c.coin;
        EXPECT_FLOAT_EQ(colour.g, c.g) << c.coin;
        EXPECT_FLOAT_EQ(colour.b, c.b) << c.coin;
        EXPECT_FLOAT_EQ(colour.a, 1) << c.coin;
    }
}

TEST(PlayRulesScenery, ParallaxPositionsAboutTheScreenCentre) {
    struct Case { const char* plane; float x, y; };
    // Each plane scales the offset from the screen centre (240, 160). For mg, 240 + (100 - 240) *
    // 0.5 = 170 and 160 + (100 - 160) * 0.5 = 130. fg scales by 1.5, giving 30 and 70. The sky
    // stays where it is.
    for (const Case& c : {Case{"mg", 170, 130}, {"bg", 198, 148}, {"fg", 30, 70}, {"sky", 100, 100}}) {
        const CGPoint p = parallaxPosition(CGPointMake(100, 100), c.plane, CGSizeMake(480, 320));
        EXPECT_FLOAT_EQ(p.x, c.x) << c.plane;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.plane;
    }
}

}  // namespace
}  // namespace glimward
