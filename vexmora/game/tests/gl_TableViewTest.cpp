// The table view on a real view: row stacking on load and reload, cell creation, swipes that
// show and hide the Delete button, deleting rows, and buttons in rows giving way to scrolling.
#include "CCTableView.h"
#include "ScrollWidgetTestSupport.h"

#include "CCArray.h"
#include "CCLayerColor.h"
#include "CCMenu.h"
#include "CCMenuItemLabel.h"
#include "CCTouchHandler.h"

#include <vector>

using namespace engine;
using namespace scrolltest;

namespace {

// Rows of height 40, each with a pressable button over its left half.
class Rows : public CCTableViewDelegate, public CCTableViewDataSource {
public:
    // Every row is 40 high, so the expected positions below all move in steps of 40, and three
    // rows span 120.
    float cellHeightForIndexPath(CCIndexPath*, CCTableView*) override { return 40; }
    // The row count is read from the mutable rows field, so a test can change it between two calls
    // to reloadData.
    int numberOfRowsInSection(int, CCTableView*) override { return rows; }
    int numberOfSections(CCTableView*) override { return 1; }
    // Each call adds one to made and builds a new cell, so made shows whether a reload built a
    // cell or only refreshed a loaded one.
    CCTableViewCell* tableCellForIndexPath(CCIndexPath* path, CCTableView* table) override {
        ++made;
        CCTableViewCell* cell = new CCTableViewCell("row", 320, 40);
        cell->autorelease();
        cell->setTableView(table);
        // The button's target is the receiver member, so a press through the dispatcher adds one
        // to receiver.presses.
        CCMenuItemLabel* button = CCMenuItemLabel::create(CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 100, 30),
                                                          &receiver, menu_selector(Rows::Receiver::pressed));
        CCMenu* menu = CCMenu::createWithItem(button);
        // A touch at x 50 of a row lands on this menu's position, and the tests treat x 200 as a
        // point on the row beside the button.
        menu->setPosition(CCPoint(50, 20));
        cell->getContentLayer()->addChild(menu);
        return cell;
    }
    // Records the row of each refreshed cell, so the reload test can tell rows that were refreshed
    // from rows that were newly made.
    void tableViewRefreshCell(CCIndexPath* path, CCTableViewCell*, CCTableView*) override {
        refreshed.push_back(path->getRow());
    }
    void tableViewDidSelectRow(CCIndexPath* path) override { selected.push_back(path->getRow()); }
    void commitDelete(CCTableView* table, int style, CCIndexPath* path) override {
        // Stored as (style, row); the delete test expects exactly one pair, (1, 1).
        deletes.push_back({style, path->getRow()});
        // The deleted cell is still whole while the table reports the deletion.
        if (lastDeleted) deletedStillThere = lastDeleted->getIndexPath().getRow() == path->getRow();
    }
    // Button presses land here.
    struct Receiver : CCObject {
        // Counts presses delivered through menu_selector from any row's button.
        void pressed(CCObject*) { ++presses; }
        int presses = 0;
    };
    Receiver receiver;
    int rows = 0;
    int made = 0;
    std::vector<int> refreshed, selected;
    std::vector<std::pair<int, int>> deletes;
    CCTableViewCell* lastDeleted = nullptr;
    bool deletedStillThere = false;
};

class TableViewTest : public ScrollWidgetTest {
protected:
    // A 320 x 200 table at the bottom of the screen.
    CCTableView* runTable(int rows) {
        // The row count must be set before reloadData, because the table asks the source for it
        // while loading.
        source.rows = rows;
        CCTableView* table = CCTableView::create(&source, &source, CCRect(0, 0, 320, 200));
        table->reloadData();
        // Scrolling to the top before show puts row 0 in the window, which the touch tests rely
        // on.
        table->scrollToTop();
        show(table);
        return table;
    }
    static CCTableViewCell* cell(CCTableView* table, unsigned int i) {
        // The index is the position in getCells, which the tests expect to follow row order.
        return static_cast<CCTableViewCell*>(table->getCells()->objectAtIndex(i));
    }
    static std::vector<float> rowYs(CCTableView* table) {
        std::vector<float> ys;
        // Collects y positions in getCells order; for three rows this gives {81, 41, 1}.
        for (unsigned int i = 0; i < table->getCells()->count(); ++i) ys.push_back(cell(table, i)->getPosition().y);
        return ys;
    }
    // A point on row i, in GL coordinates.
    static CCPoint onRow(CCTableView* table, unsigned int i, float x) {
        // y 20 is the middle of a 40-high row, and the world point can be passed straight to
        // touch().
        return cell(table, i)->convertToWorldSpace(CCPoint(x, 20));
    }
    Rows source;
};

TEST_F(TableViewTest, LoadStacksRowsFromTheTopAndReloadAddsOnlyNewRows) {
    CCTableView* table = runTable(3);
    // With three rows the container is 120 high and the first row sits at 120 + 1 - 40 = 81, with
    // each later row 40 lower.
    EXPECT_EQ(rowYs(table), (std::vector<float>{81, 41, 1}));
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 120);
    EXPECT_EQ(source.made, 3);
    source.rows = 4;
    // Raising the count to four and reloading builds only row 3 (made goes from 3 to 4), refreshes
    // rows 0 to 2, and restacks everything at 120, 80, 40, 0 in a 159-high container.
    table->reloadData();
    EXPECT_EQ(rowYs(table), (std::vector<float>{120, 80, 40, 0}));
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 159);
    EXPECT_EQ(source.made, 4);
    EXPECT_EQ(source.refreshed, (std::vector<int>{0, 1, 2}));
    source.refreshed.clear();
    // A reload with the same count builds nothing and refreshes all four loaded rows.
    table->reloadData();
    EXPECT_EQ(source.made, 4) << "no cell is made for a loaded row";
    EXPECT_EQ(source.refreshed, (std::vector<int>{0, 1, 2, 3}));
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell(table, i)->getIndexPath().getRow(), static_cast<int>(i));
        EXPECT_TRUE(table->hasIndexPath(CCIndexPath(0, static_cast<int>(i))));
        // Each loaded cell is expected to be deletable by default.
        EXPECT_TRUE(cell(table, i)->isDeletable());
    }
}

TEST_F(TableViewTest, OneRowSitsBelowItsContainerAndNothingLoadsWithoutBothHelpers) {
    CCTableView* table = runTable(1);
    // A single row sits wholly below its container's origin at -40, unlike the one-point-above
    // rule that larger tables follow.
    EXPECT_EQ(rowYs(table), std::vector<float>{-40});
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 40);
    // With either source argument null, reloadData is expected to load no cell at all.
    CCTableView* orphan = CCTableView::create(nullptr, &source, CCRect(0, 0, 320, 200));
    orphan->reloadData();
    EXPECT_EQ(orphan->getCells()->count(), 0u);
    orphan = CCTableView::create(&source, nullptr, CCRect(0, 0, 320, 200));
    orphan->reloadData();
    EXPECT_EQ(orphan->getCells()->count(), 0u);
}

TEST_F(TableViewTest, EveryRowGetsANewCellAndNoneIsKeptForReuse) {
    CCTableView* table = runTable(8);
    // Nothing can be dequeued under the cells' "row" identifier and the spare list stays empty, so
    // each of the eight rows holds its own cell.
    EXPECT_EQ(table->dequeueCell("row"), nullptr);
    EXPECT_EQ(source.made, 8);
    EXPECT_EQ(table->getSpareCells()->count(), 0u);
    for (unsigned int i = 0; i < 8; ++i)
        for (unsigned int j = i + 1; j < 8; ++j) EXPECT_NE(cell(table, i), cell(table, j));
    // Rows out of the window are hidden, and show once scrolled in.
    EXPECT_TRUE(cell(table, 0)->isVisible());
    // Eight rows span 320 while the window is only 200 high, so the last row starts out hidden.
    EXPECT_FALSE(cell(table, 7)->isVisible());
    // Shifting the content offset by 200, the window's height, swaps which end of the list is
    // visible.
    table->setContentOffsetY(200);
    EXPECT_TRUE(cell(table, 7)->isVisible());
    EXPECT_FALSE(cell(table, 0)->isVisible());
}

TEST_F(TableViewTest, SidewaysSwipesToggleTheDeleteButtonAndShortOnesAreTaps) {
    // dx and dy are the release point's distance from the start, deleteShown is the expected
    // Delete state afterwards, and selects says whether a row selection is expected.
    struct Case {
        float dx, dy;
        bool deleteShown;
        bool selects;
    };
    CCTableView* table = runTable(3);
    ASSERT_FALSE(cell(table, 1)->isDeleteVisible());
    for (const Case& c :
         {Case{-65, 15, true, false}, {-65, 15, false, false}, {64, 0, false, true}, {-65, 16, false, true}}) {
        source.selected.clear();
        const CCPoint start = onRow(table, 1, 200);
        touch(CCTOUCHBEGAN, start);
        wait(1.0);  // slow enough never to glide
        touch(CCTOUCHENDED, CCPoint(start.x + c.dx, start.y + c.dy));
        // Thirty frames let any movement settle before the state is read.
        frames(30);
        EXPECT_EQ(cell(table, 1)->isDeleteVisible(), c.deleteShown) << c.dx << "," << c.dy;
        EXPECT_EQ(!source.selected.empty(), c.selects) << c.dx << "," << c.dy;
        // Returning to the top makes each case start from the same row position.
        table->scrollToTop();
    }
}

TEST_F(TableViewTest, PressingDeleteRemovesTheRowAndRenumbersEveryStoredIndex) {
    CCTableView* table = runTable(4);
    CCTableViewCell* second = cell(table, 1);
    CCTableViewCell* third = cell(table, 2);
    CCTableViewCell* fourth = cell(table, 3);
    // The positions of the rows below the deleted one are saved so that their shift can be
    // measured afterwards.
    const float thirdY = third->getPosition().y, fourthY = fourth->getPosition().y;
    // Delete is shown directly rather than by a swipe, so this test depends only on the tap on the
    // button.
    second->setDeleteVisible(true);
    source.lastDeleted = second;
    // Tap the Delete button itself, through the dispatcher, as a finger would.
    const CCPoint button = second->getDeleteMenu()->convertToWorldSpace(CCPoint(0, 0));
    touch(CCTOUCHBEGAN, button);
    touch(CCTOUCHENDED, button);
    ASSERT_EQ(source.deletes.size(), 1u);
    EXPECT_EQ(source.deletes[0], std::make_pair(1, 1));
    EXPECT_TRUE(source.deletedStillThere);
    ASSERT_EQ(table->getCells()->count(), 3u);
    EXPECT_EQ(cell(table, 1), third);
    // Each row below the deleted one moves up by 40, the height of the removed row.
    EXPECT_FLOAT_EQ(third->getPosition().y, thirdY + 40);
    EXPECT_FLOAT_EQ(fourth->getPosition().y, fourthY + 40);
    EXPECT_EQ(third->getIndexPath().getRow(), 1);
    EXPECT_EQ(fourth->getIndexPath().getRow(), 2);
    // The table's own list of rows follows: row 3 is gone, rows 0 to 2 are there.
    EXPECT_EQ(table->getIndexPaths()->count(), 3u);
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(table->hasIndexPath(CCIndexPath(0, row))) << row;
    EXPECT_FALSE(table->hasIndexPath(CCIndexPath(0, 3)));
    // Row 2 now maps to the cell that was fourth, so the table's index lookup follows the
    // renumbering.
    EXPECT_EQ(table->loadedCellForIndexPath(CCIndexPath(0, 2)), fourth);
    // The container keeps its four-row height of 159 after the deletion.
    EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, 159);
    frame();  // the deleted cell goes with the frame's pool
}

TEST_F(TableViewTest, FingerOnARowButtonThatMovesTenPointsScrollsInsteadOfPressing) {
    CCTableView* table = runTable(8);
    // The first content child is the menu added in tableCellForIndexPath, and the menu's first
    // child is the button.
    CCMenu* menu = static_cast<CCMenu*>(cell(table, 0)->getContentLayer()->getChildren()->objectAtIndex(0));
    CCMenuItem* button = static_cast<CCMenuItem*>(menu->getChildren()->objectAtIndex(0));
    const CCPoint start = onRow(table, 0, 50);
    // A plain tap presses it.
    touch(CCTOUCHBEGAN, start);
    // The button is already selected on touch began, before any release.
    EXPECT_TRUE(button->isSelected());
    wait(1.0);
    touch(CCTOUCHENDED, start);
    EXPECT_EQ(source.receiver.presses, 1);
    // The frames let the table settle before the second touch sequence starts.
    frames(30);
    // Nine points keep the press; the tenth takes the touch away from the button.
    const float topY = table->getContainer()->getPosition().y;
    touch(CCTOUCHBEGAN, start);
    frame();
    touch(CCTOUCHMOVED, CCPoint(start.x, start.y + 9));
    EXPECT_TRUE(button->isSelected());
    frame();
    touch(CCTOUCHMOVED, CCPoint(start.x, start.y + 10));
    EXPECT_FALSE(button->isSelected());
    frame();
    touch(CCTOUCHMOVED, CCPoint(start.x, start.y + 30));
    // Once the button has let go, the container follows the finger, so 30 points of travel move it
    // by 30.
    EXPECT_FLOAT_EQ(table->getContainer()->getPosition().y, topY + 30);
    wait(1.0);
    touch(CCTOUCHENDED, CCPoint(start.x, start.y + 30));
    // The release after the drag does not count as a press, so presses stays at 1.
    EXPECT_EQ(source.receiver.presses, 1);
    // After a slow release inside the limits, no edge check is expected to remain scheduled.
    EXPECT_FALSE(table->getEdgeCheckScheduled());
}

TEST_F(TableViewTest, ManyRowsStackFlushFromOnePointAboveTheirContainer) {
    struct Case {
        int rows;
        float containerHeight;
    };
    // Two and three rows both give a 120-high container; from four rows up the height is rows * 40
    // - 1, e.g. 4 gives 159 and 12 gives 479.
    for (const Case& c : {Case{2, 120}, {3, 120}, {4, 159}, {5, 199}, {6, 239}, {12, 479}}) {
        // Each case builds a new table from the same source with its own row count.
        CCTableView* table = runTable(c.rows);
        const std::vector<float> ys = rowYs(table);
        EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, c.containerHeight) << c.rows;
        // The first row's top edge (y + 40) is one point above the container's height; with four
        // rows, 120 + 40 = 160 = 159 + 1.
        EXPECT_FLOAT_EQ(ys.front() + 40, c.containerHeight + 1) << c.rows << " rows";
        for (std::size_t i = 1; i < ys.size(); ++i)
            EXPECT_FLOAT_EQ(ys[i - 1] - ys[i], 40) << c.rows << " rows, row " << i;
    }
}

TEST_F(TableViewTest, RowsAnswerTapsAgainOnceAScrollHasEnded) {
    CCTableView* table = runTable(8);
    const auto tap = [&](unsigned int row) {
        // A tap is a 0.2 s hold at x 200 of the given row, released where it began.
        const CCPoint at = onRow(table, row, 200);
        touch(CCTOUCHBEGAN, at);
        wait(0.2);
        touch(CCTOUCHENDED, at);
    };
    tap(1);
    EXPECT_EQ(source.selected, std::vector<int>{1});
    // A slow drag that ends inside the limits selects nothing and leaves the rows where they are.
    const float top = table->getContainer()->getPosition().y;
    // Row 2 is dragged up by 60 and then held for a second, so the release is slow and the
    // container stays where the finger left it.
    drag(onRow(table, 2, 200), CCPoint(200, onRow(table, 2, 200).y + 60));
    wait(1.0);
    // onRow is read again after the drag, so the release lands on the row's moved position.
    touch(CCTOUCHENDED, CCPoint(200, onRow(table, 2, 200).y));
    frames(30);
    EXPECT_FLOAT_EQ(table->getContainer()->getPosition().y, top + 60);
    EXPECT_EQ(source.selected, std::vector<int>{1});
    tap(3);
    EXPECT_EQ(source.selected, (std::vector<int>{1, 3}));
    // A finger that catches a glide stops it without selecting; the next tap selects again.
    table->scrollToTop();
    // Moving 100 points within one frame and releasing at once leaves the container gliding, and
    // the assertion after three frames checks that a glide is still running.
    touch(CCTOUCHBEGAN, CCPoint(200, 20));
    frame();
    touch(CCTOUCHMOVED, CCPoint(200, 120));
    touch(CCTOUCHENDED, CCPoint(200, 120));
    frames(3);
    ASSERT_GT(table->getContainer()->numberOfRunningActions(), 0u);
    tap(4);
    // The tap that catches the glide selects nothing.
    EXPECT_EQ(source.selected, (std::vector<int>{1, 3}));
    // Forty frames let the glide end, after which the same tap selects row 4.
    frames(40);
    tap(4);
    EXPECT_EQ(source.selected, (std::vector<int>{1, 3, 4}));
}

TEST_F(TableViewTest, RegistersJustAheadOfAForcedPriority) {
    struct Case {
        bool force;
        int expected;
    };
    // The dispatcher is shared, so its forcing settings are put back at the end of this test for
    // the tests that run after it.
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    // With forcing on and a target of -500, the table is expected at -501, one ahead of the
    // target; with forcing off it is expected at -138.
    for (const Case& c : {Case{false, -138}, {true, -501}}) {
        dispatcher->setForcePrio(c.force);
        dispatcher->setTargetPrio(-500);
        CCTableView* table = runTable(3);
        CCTouchHandler* handler = dispatcher->findHandler(table);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getPriority(), c.expected) << c.force;
    }
    dispatcher->setForcePrio(false);
    dispatcher->setTargetPrio(0);
}

}  // namespace
