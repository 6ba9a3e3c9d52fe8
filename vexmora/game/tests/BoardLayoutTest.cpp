/*
 * Checks the board geometry and drag toggling. BoardLayout fits an n-by-n grid of square cells,
 * with 3-point gaps, into a 280-point square box. The box's left edge is 140 points left of the
 * window centre and its top is 200 points above it, all times the scale. It maps touches back to a
 * column and row. CellDragTracker reports a toggle once each time a drag enters a new cell.
 */
#include "BoardLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::CCPoint;
using engine::CCSize;

void expectCell(const BoardLayout& layout, CCPoint at, int column, int row) {
    const CCPoint cell = layout.cellForLocation(at);
    EXPECT_EQ(cell.x, static_cast<float>(column)) << "at " << at.x << "," << at.y;
    EXPECT_EQ(cell.y, static_cast<float>(row)) << "at " << at.x << "," << at.y;
}

TEST(BoardLayout, CellsAndGapsFillTheBoardForEverySize) {
    struct Case {
        int n;
        float cellSize;
    };
    // Each size fits n cells and n-1 gaps into 280 points: n=4 gives (280 - 9) / 4 = 67.75, and
    // n=8 gives (280 - 21) / 8 = 32.375. Thirds and sevenths stay as fractions so the float
    // comparison matches.
    const Case cases[] = {{3, 274.0f / 3}, {4, 67.75f}, {5, 53.6f}, {6, 265.0f / 6}, {7, 262.0f / 7}, {8, 32.375f}};
    for (float s : {1.0f, 2.0f}) {
        const CCSize win(320 * s, 480 * s);
        for (const Case& c : cases) {
            const BoardLayout layout(c.n, win, s);
            EXPECT_FLOAT_EQ(layout.getCellSize(), c.cellSize * s) << "n=" << c.n;
            EXPECT_FLOAT_EQ(layout.getStride(), (c.cellSize + 3) * s);
            EXPECT_FLOAT_EQ(layout.getGridLeft(), win.width / 2 - 140 * s);
            EXPECT_FLOAT_EQ(layout.getGridTop(), win.height / 2 + 200 * s);
            // The last cell's far corner lands on the box's right and bottom edges only if the
            // stride is cell plus gap and origins step downward as rows grow.
            const CCPoint last = layout.cellOrigin(c.n - 1, c.n - 1);
            EXPECT_NEAR(last.x + layout.getCellSize(), win.width / 2 + 140 * s, 1e-3) << "n=" << c.n;
            EXPECT_NEAR(last.y - layout.getCellSize(), win.height / 2 - 80 * s, 1e-3) << "n=" << c.n;
        }
    }
}

TEST(BoardLayout, TouchesMapToCellsAtEveryEdge) {
    for (int n = 3; n <= 8; ++n) {
        const BoardLayout layout(n, CCSize(320, 568), 1.0f);
        const float left = layout.getGridLeft(), top = layout.getGridTop(), stride = layout.getStride();
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                const CCPoint o = layout.cellOrigin(column, row);
                expectCell(layout, CCPoint(o.x + 0.01f, o.y - 0.01f), column, row);
                expectCell(layout, CCPoint(o.x + layout.getCellSize() / 2, o.y - layout.getCellSize() / 2), column,
                           row);
                // The gap right of and below a cell belongs to it.
                expectCell(layout, CCPoint(o.x + stride - 0.01f, o.y - stride + 0.01f), column, row);
            }
        }
        // One stride right of the left edge is column 1. Touches reach n full strides, so the last
        // cell's trailing gap still counts. Points just past any side of that area, or far away,
        // give (-1, -1).
        expectCell(layout, CCPoint(left + stride, top - 1), 1, 0);
        expectCell(layout, CCPoint(left - 0.01f, top - 1), -1, -1);
        expectCell(layout, CCPoint(left + 1, top + 0.01f), -1, -1);
        expectCell(layout, CCPoint(left + n * stride + 0.01f, top - 1), -1, -1);
        expectCell(layout, CCPoint(left + 1, top - n * stride - 0.01f), -1, -1);
        expectCell(layout, CCPoint(left - 500, top + 500), -1, -1);
    }
}

TEST(BoardLayout, ThreeByThreeOnPhoneMatchesTheWorkedNumbers) {
    const BoardLayout layout(3, CCSize(320, 480), 1.0f);
    EXPECT_FLOAT_EQ(layout.getGridLeft(), 20.0f);
    EXPECT_FLOAT_EQ(layout.getGridTop(), 440.0f);
    EXPECT_NEAR(layout.getCellSize(), 91.33f, 0.01f);
    EXPECT_NEAR(layout.getStride(), 94.33f, 0.01f);
}

TEST(CellDragTracker, EachCellEnteredTogglesOnce) {
    struct Step {
        CCPoint cell;
        bool toggles;
    };
    // Leaving the board keeps the remembered cell, so returning to (0,0) is not a new entry.
    // Moving on to (0,1) is.
    const CCPoint none = CellDragTracker::noCell();
    // (0,0) -> (1,0) -> back to (0,0); staying inside a cell; leaving the board and returning.
    const std::vector<Step> drag = {
        {CCPoint(0, 0), true}, {CCPoint(0, 0), false}, {CCPoint(1, 0), true},  {CCPoint(1, 0), false},
        {CCPoint(0, 0), true}, {none, false},          {CCPoint(0, 0), false}, {CCPoint(0, 1), true},
    };
    CellDragTracker tracker;
    for (std::size_t i = 0; i < drag.size(); ++i)
        EXPECT_EQ(tracker.enter(drag[i].cell), drag[i].toggles) << "step " << i;

    // end() clears the remembered cell, so a new touch on the cell where the drag finished toggles
    // it again.
    tracker.end();
    EXPECT_EQ(tracker.getLastCell().x, -1.0f);
    EXPECT_TRUE(tracker.enter(CCPoint(0, 1))) << "a new touch toggles the same cell again";
}

}  // namespace
