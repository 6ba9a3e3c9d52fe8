/*
 * Checks SectionGrid's arithmetic. It covers how a level size becomes section counts, how bad
 * sizes are refused without touching the output, and how a position becomes a section index. It
 * also covers how a step between sections is classed as a strip, an overlap or a jump, and how
 * many sections a zoom spans. Each grid is built through forLevelSize before it is queried.
 */
#include "SectionGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glimward {
namespace {

TEST(SectionGrid, LevelSizeGivesOneSectionOfMarginPerAxis) {
    struct Case {
        float w, h;
        int x, y;
    };
    // The expected counts fit ceil(size / 200) + 1 per axis: 1000 gives 5 + 1 = 6, 199 gives 1 + 1
    // = 2, 201 gives 2 + 1 = 3, and 0 still gives 1.
    for (const Case& c : {Case{1000, 400, 6, 3}, {0, 0, 1, 1}, {199, 1, 2, 2}, {200, 200, 2, 2}, {201, 0, 3, 1}}) {
        SectionGrid grid;
        ASSERT_TRUE(SectionGrid::forLevelSize(CGPointMake(c.w, c.h), &grid)) << c.w << "x" << c.h;
        EXPECT_EQ(grid.countX, c.x);
        EXPECT_EQ(grid.countY, c.y);
        EXPECT_EQ(grid.total, c.x * c.y);
    }
}

TEST(SectionGrid, NegativeInfiniteAndOversizedLevelsAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    for (CGPoint size : {CGPointMake(-1, 10), CGPointMake(10, -0.5f), CGPointMake(inf, 10), CGPointMake(NAN, 10),
                         CGPointMake(200000, 200000), CGPointMake(199800, 199800), CGPointMake(51001, 51000),
                         CGPointMake(3e9f, 0)}) {
        SectionGrid grid;
        // Preset so that a refusal can be seen to leave the grid as it was.
        grid.total = 42;
        EXPECT_FALSE(SectionGrid::forLevelSize(size, &grid)) << size.x << "x" << size.y;
        EXPECT_EQ(grid.total, 42);
    }
    SectionGrid grid;
    // ceil(51000 / 200) + 1 = 256 per axis, and 256 × 256 is the limit, while 51001 by 51000 makes
    // 257 × 256 and is refused above.
    EXPECT_TRUE(SectionGrid::forLevelSize(CGPointMake(51000, 51000), &grid)) << "exactly 65,536";
    EXPECT_EQ(grid.total, kMaxSections);
}

TEST(SectionGrid, PositionsFileRowByRow) {
    SectionGrid grid;
    ASSERT_TRUE(SectionGrid::forLevelSize(CGPointMake(1000, 400), &grid));
    struct Case {
        float x, y;
        int section;
    };
    // With 6 columns the cases fit floor(x / 200) + floor(y / 200) × 6. Columns past the width
    // carry into the next row's numbers: 1400 on row 0 and 399 on row 1 both give 7. Negative
    // positions give 0, and a huge one saturates at the int maximum.
    for (const Case& c : {Case{1199, 0, 5},
                          {1200, 0, 6},
                          {0, 200, 6},
                          {-50, 0, 0},
                          {-500, -500, 0},
                          {399, 399, 7},
                          {1400, 0, 7},
                          {1e30f, 0, std::numeric_limits<int>::max()}})
        EXPECT_EQ(grid.sectionForPos(CGPointMake(c.x, c.y)), c.section) << c.x << ", " << c.y;
    // A NaN coordinate lands on section 0, not on garbage.
    EXPECT_EQ(grid.sectionForPos(CGPointMake(NAN, 0)), 0);
}

TEST(SectionGrid, OneSectionStepsNameTheStripAndDiagonalsTheOverlap) {
    const int x = 10, sx = 3, sy = 2;
    struct Case {
        int step;
        SectionStrip::Kind kind;
        int rowsB, rowsT, colsL, colsR;
    };
    // A straight step names one column or one row on the side against the step, across the whole
    // span of the other axis: step 1 gives column -3 with rows -2 to 2. A diagonal step drops the
    // edge row and column the step leaves. A step of 2 is none of these.
    const Case cases[] = {
        {1, SectionStrip::kStraight, -2, 2, -3, -3},    {-1, SectionStrip::kStraight, -2, 2, 3, 3},
        {x, SectionStrip::kStraight, -2, -2, -3, 3},    {-x, SectionStrip::kStraight, 2, 2, -3, 3},
        {x + 1, SectionStrip::kDiagonal, -1, 2, -2, 3}, {x - 1, SectionStrip::kDiagonal, -1, 2, -3, 2},
        {1 - x, SectionStrip::kDiagonal, -2, 1, -2, 3}, {-x - 1, SectionStrip::kDiagonal, -2, 1, -3, 2},
        {2, SectionStrip::kJump, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SectionStrip s = sectionStripForStep(c.step, sx, sy, x);
        EXPECT_EQ(s.kind, c.kind) << c.step;
        if (c.kind == SectionStrip::kJump) continue;
        EXPECT_EQ((std::vector<int>{s.rowsB, s.rowsT, s.colsL, s.colsR}),
                  (std::vector<int>{c.rowsB, c.rowsT, c.colsL, c.colsR}))
            << c.step;
    }
}

TEST(SectionGrid, SpansFollowTheZoomInSinglePrecision) {
    // Built as a reciprocal in float, so it is not exactly two thirds.
    const float convert = 1.0f / (480.0f / 320.0f);
    EXPECT_EQ(sectionSpanXForZoom(240, 1), 3);
    EXPECT_EQ(sectionSpanYForSpanX(3, convert), 2);
    // The same product in double precision lies just above 2.
    EXPECT_EQ(static_cast<int>(std::ceil(3.0 * static_cast<double>(convert))), 3);
    // Zoom 0 and 100 keep the span of 3, and 200 widens it to 5.
    EXPECT_EQ(sectionSpanXForZoom(240, 0), 3);
    EXPECT_EQ(sectionSpanXForZoom(240, 100), 3);
    EXPECT_EQ(sectionSpanXForZoom(240, 200), 5);
    EXPECT_GE(sectionSpanXForZoom(240, 400), 1) << "past the vanishing point the window stays bounded";
}

}  // namespace
}  // namespace glimward
