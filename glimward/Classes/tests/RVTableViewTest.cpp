/*
 * Tests a recycling table view and the ID-sorted array helpers it relies on. A Rows object is both
 * data source and delegate: the table asks it for the row count, the 320 x 40 cell size and each
 * cell, and reports taps back to it. Each fixture test builds a table over Rows, loads it with
 * reloadData, drives it with content offsets, edits or fake touches, reads the placed cells back
 * through placedRows, and ends with onExit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <type_traits>
#include <vector>

#include "EngineTest.h"
#include "RVSortedObject.h"
#include "RVTableView.h"
#include "ScrollTestSupport.h"

namespace glimward::test {
namespace {

// Reads each element's objectID in array order; every element must be a CCSortableObject.
std::vector<uint32_t> idsOf(CCArray* array) {
    std::vector<uint32_t> ids;
    for (NSObject* object : *array) ids.push_back(dynamic_cast<CCSortableObject*>(object)->objectID());
    return ids;
}

TEST(SortedArray, KeepsObjectsInIdOrderAndFindsThemById) {
    NSAutoreleasePool pool;
    CCArray* array = CCArray::array();
    RVSortedObject* one = RVSortedObject::objectWithID(1);
    // Inserted as 5, 1, 3, the array still reads 1, 3, 5, because each insert puts the object at
    // its ID's place.
    array->insertSortedObject(RVSortedObject::objectWithID(5));
    array->insertSortedObject(one);
    array->insertSortedObject(RVSortedObject::objectWithID(3));
    EXPECT_EQ(idsOf(array), (std::vector<uint32_t>{1, 3, 5}));
    EXPECT_EQ(array->objectWithObjectID(4), nullptr);
    EXPECT_EQ(array->indexOfSortedObject(nullptr), NSNotFound);
    // An absent object still gets an index: 9 sorts after 1, 3 and 5, so the answer is 3, the
    // place it would take.
    EXPECT_EQ(array->indexOfSortedObject(RVSortedObject::objectWithID(9)), 3u);
    array->removeSortedObject(RVSortedObject::objectWithID(4));
    EXPECT_EQ(idsOf(array), (std::vector<uint32_t>{1, 3, 5}));
    // Re-keying moves the object to its new sorted place: ID 1 becomes 9 and goes from first to
    // last.
    array->setObjectID(9, one);
    EXPECT_EQ(idsOf(array), (std::vector<uint32_t>{3, 5, 9}));
    EXPECT_EQ(array->objectWithObjectID(9), one);
    EXPECT_EQ(CCArray::array()->objectWithObjectID(0), nullptr);
}

// Only subclasses of the cell base can be made.
static_assert(std::is_abstract<RVTableViewCell>::value, "a plain table cell must not be constructible");
struct Cell : RVTableViewCell {};

// Cells of 320 x 40, made fresh only when no recycled one is left.
struct Rows : RVTableViewDataSource, RVTableViewDelegate {
    unsigned numberOfCellsInTableView(RVTableView*) override { return count; }
    CGSize cellSizeForTable(RVTableView*) override { return CGSize{320, 40}; }
    // A recycled cell is used first; only otherwise is a new one made and counted in made.
    RVTableViewCell* table(RVTableView* table, unsigned) override {
        if (RVTableViewCell* reused = table->dequeueCell()) return reused;
        ++made;
        auto* cell = new Cell();
        cell->init();
        cell->autorelease();
        return cell;
    }
    // Records the row of each cell the table reports as tapped.
    void table(RVTableView*, RVTableViewCell* cell) override { touched.push_back(cell->idx()); }
    unsigned count = 100;
    int made = 0;
    std::vector<unsigned> touched;
};

class RVTableViewTest : public DirectorTest {
protected:
    RVTableView* makeTable(CGSize size) {
        RVTableView* table = RVTableView::viewWithDataSource(&rows, size);
        // Rows is both data source and delegate, and the cast picks its delegate base. Every test
        // pairs this onEnter with an onExit.
        table->setDelegate(static_cast<RVTableViewDelegate*>(&rows));
        table->onEnter();
        return table;
    }
    // The indices of the cells in the tree, each checked to sit at its row.
    static std::vector<unsigned> placedRows(RVTableView* table) {
        std::vector<unsigned> rows;
        CCArray* kids = table->container()->children();
        if (!kids) return rows;
        for (NSObject* object : *kids) {
            auto* cell = static_cast<RVTableViewCell*>(object);
            // With the default fill order, row n sits at y = n * 40, so row 3 must be at 120.
            EXPECT_FLOAT_EQ(cell->position().y, cell->idx() * 40.0f) << "row " << cell->idx();
            rows.push_back(cell->idx());
        }
        // Sorted because the children's order need not follow the rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    Rows rows;
};

TEST_F(RVTableViewTest, OnlyTheVisibleCellsAreInTheTreeAndScrolledOutOnesAreReused) {
    RVTableView* table = makeTable(CGSize{320, 200});
    table->reloadData();
    EXPECT_EQ(placedRows(table), (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
    // Content is 100 * 40 = 4000 high, so 3800 is the farthest offset. At y = 74 the first row
    // shown is 74 / 40 = 1, and rows cut at either edge allow 5 to 7 cells.
    for (float y = 0; y <= 3800; y += 37) {
        table->setContentOffset(CGPoint{0, -y});
        const std::vector<unsigned> shown = placedRows(table);
        EXPECT_GE(shown.size(), 5u) << "at " << y;
        EXPECT_LE(shown.size(), 7u) << "at " << y;
        EXPECT_EQ(shown.front(), static_cast<unsigned>(y / 40)) << "at " << y;
    }
    for (float y = 3800; y >= 0; y -= 53) table->setContentOffset(CGPoint{0, -y});
    // At most 8 cells made for 100 rows, scrolled both ways, shows that scrolled-out cells are
    // dequeued again.
    EXPECT_LE(rows.made, 8);
    table->onExit();
}

TEST_F(RVTableViewTest, RemovingACellShiftsTheLaterOnesUpOneRow) {
    rows.count = 10;
    RVTableView* table = makeTable(CGSize{320, 400});
    table->reloadData();
    ASSERT_EQ(placedRows(table).size(), 10u);
    const CGSize contentBefore = table->contentSize();
    // The data source still reports 10 rows, so the content size stays the same while the cells
    // after row 3 move up one index.
    table->removeCellAtIndex(3);
    EXPECT_EQ(placedRows(table), (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(table->cellAtIndex(9), nullptr);
    EXPECT_TRUE(CGSizeEqualToSize(table->contentSize(), contentBefore));
    table->removeCellAtIndex(42);
    EXPECT_EQ(placedRows(table).size(), 9u);
    table->onExit();
}

TEST_F(RVTableViewTest, InsertingACellShiftsTheLaterOnesDownOneRow) {
    rows.count = 5;
    RVTableView* table = makeTable(CGSize{320, 400});
    table->reloadData();
    rows.count = 6;
    table->insertCellAtIndex(2);
    EXPECT_EQ(placedRows(table), (std::vector<unsigned>{0, 1, 2, 3, 4, 5}));
    // Six rows of 40 give 240.
    EXPECT_FLOAT_EQ(table->contentSize().height, 240);
    table->onExit();
}

TEST_F(RVTableViewTest, FillingTopDownPutsTheFirstRowAtTheTop) {
    rows.count = 10;
    RVTableView* table = makeTable(CGSize{320, 400});
    table->setVerticalFillOrder(kRVTableViewFillTopDown);
    table->reloadData();
    ASSERT_TRUE(table->cellAtIndex(0));
    // Top-down, with 10 rows: row 0 goes to (10 - 1) * 40 = 360 and row 9 to 0.
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->position().y, 360);
    EXPECT_FLOAT_EQ(table->cellAtIndex(9)->position().y, 0);
    table->onExit();
}

TEST_F(RVTableViewTest, ATapWithoutMovementTellsTheDelegateWhichCell) {
    RVTableView* table = makeTable(CGSize{320, 200});
    table->reloadData();
    Fingers fingers(table);
    // Fingers flips y in a 480-high window, so this tap lands inside row 1 (40 to 80).
    UITouch* tap = fingers.down(10, 50);
    fingers.up(tap);
    // This touch moves 5 points, so it is a drag and is not reported.
    UITouch* drag = fingers.down(10, 90);
    fingers.move(drag, 10, 95);
    fingers.up(drag);
    EXPECT_EQ(rows.touched, (std::vector<unsigned>{1}));
    table->onExit();
}

}  // namespace
}  // namespace glimward::test
