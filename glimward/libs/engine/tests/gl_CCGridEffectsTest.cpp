/*
 * Runs each 3D and tiled grid effect on a new node at a chosen time and compares the resulting
 * vertices or tiles with their originals. ranAt starts the effect on the node and applies one
 * update. movedVertices and movedTiles list the grid positions that differ from the original. The
 * cases check which parts move, by how much and in which direction, and that seeded random effects
 * repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "actions/CCActionGrid3D.h"
#include "actions/CCActionTiledGrid.h"
#include "GridGLTest.h"
#include "support/ccRandom.h"

namespace glimward::test {
namespace {

// Held as a float so the expected values are computed with the same precision as the effects.
constexpr float kPi = 3.1415927f;

// Effects on a node of the 480 x 320 landscape window; grids of 10 x 8 have cells of 48 x 40.
class CCGridEffectsTest : public GridGLTest {
protected:
    void SetUp() override { ASSERT_TRUE(startLandscape(1)); }

    // A node running the effect, shown at t.
    static CCNode* ranAt(CCGridAction* effect, float t) {
        CCNode* node = CCNode::node();
        effect->startWithTarget(node);
        effect->update(t);
        return node;
    }
    static bool moved(ccVertex3F now, ccVertex3F was) { return !sameVertex(now, was); }
    // Positions of the mesh where the vertex moved.
    static std::vector<std::pair<int, int>> movedVertices(CCNode* node) {
        CCGrid3D* mesh = meshOf(node);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i <= mesh->gridSize().x; ++i)
            for (int j = 0; j <= mesh->gridSize().y; ++j)
                if (moved(mesh->vertex(ccg(i, j)), mesh->originalVertex(ccg(i, j)))) out.emplace_back(i, j);
        return out;
    }
    static std::vector<std::pair<int, int>> movedTiles(CCNode* node) {
        CCTiledGrid3D* tiles = tilesOf(node);
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < tiles->gridSize().x; ++i)
            for (int j = 0; j < tiles->gridSize().y; ++j)
                if (!sameQuad(tiles->tile(ccg(i, j)), tiles->originalTile(ccg(i, j)))) out.emplace_back(i, j);
        return out;
    }
};

TEST_F(CCGridEffectsTest, WavesInDepthStayFlatWithoutAmplitude) {
    struct Case { float amplitude, rate; bool flat; };
    // Zero amplitude, or an amplitude rate of 0 set after the start and before the update, must
    // leave the mesh exactly flat.
    for (const Case& c : {Case{0, 1, true}, Case{20, 0, true}, Case{20, 1, false}}) {
        CCWaves3D* effect = CCWaves3D::actionWithWaves(3, c.amplitude, ccg(10, 8), 2);
        CCNode* node = CCNode::node();
        effect->startWithTarget(node);
        effect->setAmplitudeRate(c.rate);
        effect->update(0.37f);
        EXPECT_EQ(movedVertices(node).empty(), c.flat) << c.amplitude << " " << c.rate;
    }
}

TEST_F(CCGridEffectsTest, LiquidNeverMovesTheBorder) {
    for (float t : {0.1f, 0.37f, 0.8f}) {
        CCNode* node = ranAt(CCLiquid::actionWithWaves(4, 50, ccg(10, 8), 1), t);
        const auto movedOnes = movedVertices(node);
        EXPECT_FALSE(movedOnes.empty()) << t;
        // Border vertices, with i equal to 0 or 10 or j equal to 0 or 8, never move.
        for (auto [i, j] : movedOnes) EXPECT_TRUE(i > 0 && i < 10 && j > 0 && j < 8) << i << "," << j;
    }
}

TEST_F(CCGridEffectsTest, PlanarWavesMoveXThenYFromTheMovedX) {
    struct Case { bool horizontal, vertical; };
    // phase is t * 2pi * waves, with 2 waves.
    const float t = 0.3f, a = 15, phase = t * kPi * 2 * 2;
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        CCNode* node = ranAt(CCWaves::actionWithWaves(2, a, c.horizontal, c.vertical, ccg(10, 8), 1), t);
        CCGrid3D* mesh = meshOf(node);
        const ccVertex3F was = mesh->originalVertex(ccg(3, 5)), now = mesh->vertex(ccg(3, 5));
        // The vertical flag moves x and the horizontal flag moves y, on vertex (3, 5), originally
        // at (144, 200).
        EXPECT_EQ(now.x != was.x, c.vertical) << c.horizontal << c.vertical;
        EXPECT_EQ(now.y != was.y, c.horizontal) << c.horizontal << c.vertical;
        // The y offset is computed from the already moved x, which is why now.x is used rather
        // than was.x.
        if (c.horizontal) EXPECT_FLOAT_EQ(now.y - was.y, std::sin(phase + now.x * 0.01f) * a);
    }
}

TEST_F(CCGridEffectsTest, RippleStopsAtItsRadiusAndIsFullAtTheCentre) {
    // Centre on vertex (2, 2) = (96, 80); vertex (2, 5) = (96, 200) lies exactly on the radius.
    const float t = 0.2f, a = 30, radius = 120;
    CCNode* node = ranAt(CCRipple3D::actionWithPosition(CGPoint{96, 80}, radius, 2, a, ccg(10, 8), 1), t);
    CCGrid3D* mesh = meshOf(node);
    // At distance 0 from the centre the height is sin(t * 2pi * 2 + radius * 0.1) * amplitude;
    // here t * 2pi * 2 = 0.8pi.
    EXPECT_FLOAT_EQ(mesh->vertex(ccg(2, 2)).z, std::sin(t * kPi * 2 * 2 + radius * 0.1f) * a);
    // A vertex at exactly the radius is outside the ripple and stays at depth 0.
    EXPECT_EQ(mesh->vertex(ccg(2, 5)).z, 0);
    for (auto [i, j] : movedVertices(node)) EXPECT_LT(std::hypot(i * 48.0f - 96, j * 40.0f - 80), radius);
}

TEST_F(CCGridEffectsTest, LensRaisesWithinItsRadiusOnlyWhenMoved) {
    // The centre (240, 160) is vertex (5, 4), at 5 * 48 and 4 * 40. Vertex (4, 4), 48 away, is
    // raised, while (0, 0), about 288 away, is beyond the radius of 100.
    CCLens3D* lens = CCLens3D::actionWithPosition(CGPoint{240, 160}, 100, ccg(10, 8), 1);
    CCNode* node = ranAt(lens, 0.5f);
    CCGrid3D* mesh = meshOf(node);
    EXPECT_EQ(mesh->vertex(ccg(5, 4)).z, 0);  // at the centre
    EXPECT_GT(mesh->vertex(ccg(4, 4)).z, 0);
    EXPECT_EQ(mesh->vertex(ccg(0, 0)).z, 0);
    // Zeroing a vertex by hand shows whether the next update recomputes the lens.
    mesh->setVertex(ccg(4, 4), ccVertex3F{});
    lens->update(0.6f);  // not moved: nothing recomputed
    EXPECT_EQ(mesh->vertex(ccg(4, 4)).z, 0);
    // Moving the centre to (192, 160), vertex (4, 4), makes the next update recompute every
    // vertex.
    lens->setPosition(CGPoint{192, 160});
    lens->update(0.7f);
    EXPECT_EQ(mesh->vertex(ccg(4, 4)).z, 0);  // the new centre
    EXPECT_GT(mesh->vertex(ccg(5, 4)).z, 0);
}

TEST_F(CCGridEffectsTest, FlipsSlideTheEdgesAndBringOneForward) {
    // At t 0.5 the first edge has moved 480 * (1 - cos 45 degrees), about 140.6, and sits
    // floor(480 / 4) = 120 forward. Vertex (1, 1) holds the opposite edge, mirrored in position
    // and in depth. Y flips use 320 instead.
    const float c = std::cos(kPi / 4);
    struct Case { bool y; float t; float edgeMove, forward; };
    const Case cases[] = {
        {false, 0, 0, 0},
        {false, 0.5f, 480 * (1 - c), std::fabs(std::floor(480 / 4.0f))},
        {true, 0.5f, 320 * (1 - c), std::fabs(std::floor(320 / 4.0f))},
    };
    for (const Case& k : cases) {
        CCFlipX3D* flip = k.y ? CCFlipY3D::actionWithDuration(1) : CCFlipX3D::actionWithDuration(1);
        CCGrid3D* mesh = meshOf(ranAt(flip, k.t));
        // The first edge: the left one (column 0) for X, the bottom one (row 0) for Y.
        const ccVertex3F first = mesh->vertex(ccg(0, 0)), farSide = mesh->vertex(ccg(1, 1));
        EXPECT_NEAR(k.y ? first.y : first.x, k.edgeMove, 1e-3) << k.y << " t=" << k.t;
        EXPECT_FLOAT_EQ(first.z, k.forward) << k.y << " t=" << k.t;
        EXPECT_NEAR(k.y ? farSide.y : farSide.x, (k.y ? 320 : 480) - k.edgeMove, 1e-3);
        EXPECT_FLOAT_EQ(farSide.z, -k.forward);
    }
}

TEST_F(CCGridEffectsTest, PageCurlStartsFlatInFrontAndEndsFinite) {
    // At t 0 every vertex of the 16 x 12 page lies in front, at least 0.5 deep, with x and y
    // unchanged; at t 1 every coordinate must still be finite.
    CCGrid3D* start = meshOf(ranAt(CCPageTurn3D::actionWithSize(ccg(16, 12), 1), 0));
    CCGrid3D* end = meshOf(ranAt(CCPageTurn3D::actionWithSize(ccg(16, 12), 1), 1));
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 12; ++j) {
            const ccVertex3F v = start->vertex(ccg(i, j)), was = start->originalVertex(ccg(i, j));
            EXPECT_GE(v.z, 0.5f);
            EXPECT_NEAR(v.x, was.x, 1e-3);
            EXPECT_NEAR(v.y, was.y, 1e-3);
            const ccVertex3F e = end->vertex(ccg(i, j));
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z)) << i << "," << j;
        }
    }
}

TEST_F(CCGridEffectsTest, ShakesOfRangeZeroMoveNothingAndOthersStayInRange) {
    for (int range : {0, 3}) {
        // Seeding makes the random shakes repeat from run to run.
        ccSrandom(5);
        CCNode* mesh = ranAt(CCShaky3D::actionWithRange(range, true, ccg(10, 8), 1), 0.5f);
        CCNode* shaky = ranAt(CCShakyTiles3D::actionWithRange(range, true, ccg(10, 8), 1), 0.5f);
        CCNode* shattered = ranAt(CCShatteredTiles3D::actionWithRange(range, true, ccg(10, 8), 1), 0.5f);
        EXPECT_EQ(movedVertices(mesh).empty(), range == 0);
        EXPECT_EQ(movedTiles(shaky).empty(), range == 0);
        EXPECT_EQ(movedTiles(shattered).empty(), range == 0);
        CCGrid3D* grid = meshOf(mesh);
        for (auto [i, j] : movedVertices(mesh)) {
            const float dx = grid->vertex(ccg(i, j)).x - grid->originalVertex(ccg(i, j)).x;
            // Offsets are whole numbers from -range to range - 1; for range 3 that is -3 to 2.
            EXPECT_TRUE(dx >= -range && dx <= range - 1 && dx == std::floor(dx)) << dx;
        }
    }
}

TEST_F(CCGridEffectsTest, ShatteredTilesShatterInTheFirstRunOnly) {
    CCShatteredTiles3D* shatter = CCShatteredTiles3D::actionWithRange(5, false, ccg(6, 4), 1);
    CCNode* node = ranAt(shatter, 0.1f);
    EXPECT_FALSE(movedTiles(node).empty());
    // Running the same action again on the same node leaves every tile at its original.
    shatter->startWithTarget(node);
    shatter->update(0.5f);
    EXPECT_TRUE(movedTiles(node).empty());
}

TEST_F(CCGridEffectsTest, TurnOffTilesHidesTheFirstOfTheShuffledOrder) {
    CCTiledGrid3D* tiles = tilesOf(ranAt(CCTurnOffTiles::actionWithSeed(11, ccg(3, 3), 1), 0.5f));
    int hidden = 0, shown = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const ccQuad3 q = tiles->tile(ccg(i, j));
            hidden += sameQuad(q, ccQuad3{});
            shown += sameQuad(q, tiles->originalTile(ccg(i, j)));
        }
    }
    // At t 0.5, four of the nine tiles are hidden as all-zero quads and the other five are
    // untouched.
    EXPECT_EQ(hidden, 4);
    EXPECT_EQ(shown, 5);
}

TEST_F(CCGridEffectsTest, ShufflesOfOneSeedArrangeAlikeAndPairSlotsWithTiles) {
    // Records each tile's bottom-left corner after a finished 4 x 4 shuffle, where the cells are
    // 120 x 80.
    auto arrangement = [](int seed) {
        CCTiledGrid3D* tiles = tilesOf(ranAt(CCShuffleTiles::actionWithSeed(seed, ccg(4, 4), 1), 1));
        std::vector<std::pair<float, float>> corners;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) corners.emplace_back(tiles->tile(ccg(i, j)).bl.x, tiles->tile(ccg(i, j)).bl.y);
        return corners;
    };
    const auto first = arrangement(7);
    EXPECT_EQ(arrangement(7), first);
    std::set<std::pair<float, float>> slots(first.begin(), first.end());
    // Sixteen distinct corners, each on a cell boundary, mean that each slot holds exactly one
    // tile.
    EXPECT_EQ(slots.size(), 16u);
    for (auto [x, y] : slots) EXPECT_TRUE(std::fmod(x, 120) == 0 && std::fmod(y, 80) == 0) << x << "," << y;
    // With -1 the generator goes on: two runs in a row differ.
    ccSrandom(3);
    const auto a = arrangement(-1), b = arrangement(-1);
    EXPECT_NE(a, b);
}

TEST_F(CCGridEffectsTest, TileFadesSweepFromTheirCorner) {
    enum Kind { kTR, kBL, kUp, kDown };
    using Tiles = std::vector<std::pair<int, int>>;
    struct Case { Kind kind; float t; Tiles shown, shrunk, hidden; };
    // A shrunk tile has its bottom raised and its top lowered; TR and BL fades also shrink it from
    // the side, while Up and Down fades shrink it only vertically. TR hides (0, 0) first, BL hides
    // (3, 3) first, Up hides the bottom row first and Down hides the top row first.
    const Case cases[] = {
        {kTR, 0, {{0, 0}, {3, 3}}, {}, {}},
        {kTR, 0.01f, {{3, 3}}, {}, {{0, 0}}},
        {kTR, 0.5f, {{3, 3}}, {{1, 1}}, {{0, 0}}},
        {kBL, 0, {{0, 0}, {3, 3}}, {}, {}},
        {kBL, 0.5f, {{0, 0}}, {{3, 3}}, {}},
        {kBL, 1, {{0, 0}}, {}, {{3, 3}, {0, 1}}},
        {kUp, 0.5f, {{3, 3}}, {}, {{0, 0}, {3, 0}}},
        {kDown, 0.5f, {{0, 0}, {3, 0}}, {{0, 3}}, {}},
        {kDown, 1, {{0, 0}, {3, 0}}, {}, {{0, 3}, {2, 1}}},
    };
    for (const Case& c : cases) {
        const ccGridSize size = ccg(4, 4);
        CCFadeOutTRTiles* fade = CCFadeOutTRTiles::actionWithSize(size, 1);
        if (c.kind == kBL) fade = CCFadeOutBLTiles::actionWithSize(size, 1);
        if (c.kind == kUp) fade = CCFadeOutUpTiles::actionWithSize(size, 1);
        if (c.kind == kDown) fade = CCFadeOutDownTiles::actionWithSize(size, 1);
        CCTiledGrid3D* tiles = tilesOf(ranAt(fade, c.t));
        for (auto [i, j] : c.shown)
            EXPECT_TRUE(sameQuad(tiles->tile(ccg(i, j)), tiles->originalTile(ccg(i, j)))) << c.kind << " t=" << c.t;
        for (auto [i, j] : c.hidden) EXPECT_TRUE(sameQuad(tiles->tile(ccg(i, j)), ccQuad3{})) << c.kind << " t=" << c.t;
        for (auto [i, j] : c.shrunk) {
            const ccQuad3 now = tiles->tile(ccg(i, j)), was = tiles->originalTile(ccg(i, j));
            EXPECT_TRUE(now.bl.y > was.bl.y && now.tl.y < was.tl.y) << c.kind << " t=" << c.t;
            EXPECT_EQ(now.bl.x > was.bl.x, c.kind == kTR || c.kind == kBL) << c.kind << " t=" << c.t;
        }
    }
}

TEST_F(CCGridEffectsTest, SplitsSendNeighboursOppositeWays) {
    CCTiledGrid3D* rows = tilesOf(ranAt(CCSplitRows::actionWithRows(3, 1), 0.5f));
    CCTiledGrid3D* cols = tilesOf(ranAt(CCSplitCols::actionWithCols(3, 1), 0.5f));
    // Split rows use one column of tiles and split columns one row.
    ASSERT_EQ(rows->gridSize().x, 1);
    ASSERT_EQ(cols->gridSize().y, 1);
    for (int k = 0; k < 3; ++k) {
        const float direction = k % 2 == 0 ? -1 : 1;
        // Even-indexed rows go left by half of 480 and odd ones go right; columns move half of 320
        // down or up in the same alternating way.
        EXPECT_FLOAT_EQ(rows->tile(ccg(0, k)).tr.x - rows->originalTile(ccg(0, k)).tr.x, direction * 240) << k;
        EXPECT_FLOAT_EQ(cols->tile(ccg(k, 0)).bl.y - cols->originalTile(ccg(k, 0)).bl.y, direction * 160) << k;
    }
}

TEST_F(CCGridEffectsTest, WavingAndJumpingTilesMoveWholeTilesInDepth) {
    CCTiledGrid3D* waving = tilesOf(ranAt(CCWavesTiles3D::actionWithWaves(2, 10, ccg(4, 4), 1), 0.3f));
    CCTiledGrid3D* jumping = tilesOf(ranAt(CCJumpTiles3D::actionWithJumps(2, 10, ccg(4, 4), 1), 0.1f));
    const ccQuad3 w = waving->tile(ccg(1, 2)), a = jumping->tile(ccg(0, 0)), b = jumping->tile(ccg(0, 1));
    EXPECT_TRUE(w.bl.z != 0 && w.bl.z == w.br.z && w.bl.z == w.tl.z && w.bl.z == w.tr.z);
    EXPECT_TRUE(a.bl.z != 0 && a.tr.z == a.bl.z);
    // Whole-tile motion means all four corners of a tile share one depth.
    EXPECT_FLOAT_EQ(b.bl.z, -a.bl.z);  // neighbours in opposite phase
}

}  // namespace
}  // namespace glimward::test
