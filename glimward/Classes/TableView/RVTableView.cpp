/*
 * Recycles equal-sized cell nodes as the list scrolls. The table is its own scroll delegate, so
 * every offset change runs scrollViewDidScroll. That works out the first and last visible index,
 * moves cells outside the range to cellsFreed_ and asks the data source for each missing index.
 * cellsUsed_ stays sorted by cell index, and indices_ mirrors its indices; both change together. A
 * cell's idx must be final before insertion and still valid at removal. Positions come from
 * offsetFromIndex, with top-down ordering flipping y.
 */
#include "RVTableView.h"

#include <algorithm>
#include <vector>

#include "director/CCDirector.h"
#include "base/NSAutoreleasePool.h"

namespace glimward {

RVTableView* RVTableView::viewWithDataSource(RVTableViewDataSource* dataSource, CGSize size) {
    return viewWithDataSource(dataSource, size, nullptr);
}

RVTableView* RVTableView::viewWithDataSource(RVTableViewDataSource* dataSource, CGSize size, CCNode* container) {
    auto* table = new RVTableView();
    if (!table->initWithViewSize(size, container)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    // The data source is set only after initialization, then the content is sized from it; a
    // failed init drops the new object and returns null.
    table->dataSource_ = dataSource;
    table->updateContentSize();
    return table;
}

RVTableView::~RVTableView() {
    if (cellsUsed_) cellsUsed_->release();
    if (cellsFreed_) cellsFreed_->release();
}

bool RVTableView::initWithViewSize(CGSize size, CCNode* container) {
    if (!RVScrollView::initWithViewSize(size, container)) return false;
    cellsUsed_ = new CCArray();
    cellsFreed_ = new CCArray();
    if (!cellsUsed_->init() || !cellsFreed_->init()) return false;
    setDirection(kRVScrollViewDirectionVertical);
    // The table is its own scroll delegate, so scrolling drives cell recycling.
    RVScrollView::setDelegate(this);
    return true;
}

// No data source counts as an empty list.
unsigned RVTableView::cellCount() { return dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0; }

void RVTableView::reloadData() {
    // Scoped pool for objects autoreleased while the cells are rebuilt.
    NSAutoreleasePool pool;
    for (NSObject* object : *cellsUsed_) {
        auto* cell = static_cast<RVTableViewCell*>(object);
        // Each cell is parked in the free list before it leaves the container, so the array's
        // reference keeps it alive for dequeueCell.
        cellsFreed_->addObject(cell);
        cell->reset();
        if (cell->parent() == container_) container_->removeChild(cell, true);
    }
    indices_.clear();
    cellsUsed_->release();
    cellsUsed_ = new CCArray();
    cellsUsed_->init();
    updateContentSize();
    // Refills the visible cells at the current offset.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

RVTableViewCell* RVTableView::cellAtIndex(unsigned idx) {
    // indices_ answers membership cheaply; only a shown index reaches the sorted lookup by object
    // id.
    if (!indices_.count(idx)) return nullptr;
    return static_cast<RVTableViewCell*>(cellsUsed_->objectWithObjectID(idx));
}

void RVTableView::updateCellAtIndex(unsigned idx) {
    if (idx == NSNotFound || idx >= cellCount()) return;
    // The old cell goes to the free list first, so the data source can dequeue it for the same
    // row.
    if (RVTableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    RVTableViewCell* cell = dataSource_->table(this, idx);
    if (!cell) return;
    placeCell(cell, idx);
    addCellIfNecessary(cell);
}

void RVTableView::insertCellAtIndex(unsigned idx) {
    // The index must be below the data source's count, so the count must already include the new
    // cell.
    if (idx == NSNotFound || idx >= cellCount()) return;
    if (RVTableViewCell* existing = cellAtIndex(idx)) {
        // E.g. shown indices {3, 4, 5} and an insert at 4: cells 4 and 5 move to 5 and 6, indices_
        // becomes {3, 5, 6}, then the new cell 4 is added.
        const uint32_t from = cellsUsed_->indexOfSortedObject(existing);
        for (uint32_t i = from; i < cellsUsed_->count(); ++i) {
            auto* later = static_cast<RVTableViewCell*>(cellsUsed_->objectAtIndex(i));
            placeCell(later, later->idx() + 1);
        }
    }
    std::set<unsigned> shifted;
    for (unsigned i : indices_) shifted.insert(i >= idx ? i + 1 : i);
    indices_.swap(shifted);
    if (RVTableViewCell* cell = dataSource_->table(this, idx)) {
        placeCell(cell, idx);
        addCellIfNecessary(cell);
    }
    updateContentSize();
}

void RVTableView::removeCellAtIndex(unsigned idx) {
    if (idx == NSNotFound || idx >= cellCount()) return;
    RVTableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Captured before removal, so afterwards it points at the following cell; e.g. {3, 4, 5} minus
    // 4 renumbers cell 5 as 4, leaving {3, 4}.
    const uint32_t from = cellsUsed_->indexOfSortedObject(cell);
    moveCellOutOfSight(cell);
    std::set<unsigned> shifted;
    for (unsigned i : indices_) shifted.insert(i > idx ? i - 1 : i);
    indices_.swap(shifted);
    for (uint32_t i = from; i < cellsUsed_->count(); ++i) {
        auto* later = static_cast<RVTableViewCell*>(cellsUsed_->objectAtIndex(i));
        placeCell(later, later->idx() - 1);
    }
}

// Takes the oldest freed cell. The retain and autorelease keep it alive after the array drops it,
// so the caller must retain it or add it to keep it.
RVTableViewCell* RVTableView::dequeueCell() {
    if (cellsFreed_->count() == 0) return nullptr;
    auto* cell = static_cast<RVTableViewCell*>(cellsFreed_->objectAtIndex(0));
    cell->retain();
    cellsFreed_->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

void RVTableView::setVerticalFillOrder(int order) {
    if (vordering_ == order) return;
    vordering_ = order;
    // A new order is laid out only when cells are shown.
    if (cellsUsed_->count() > 0) reloadData();
}

// ---- geometry ----

void RVTableView::updateContentSize() {
    if (!dataSource_) return;
    const CGSize cell = dataSource_->cellSizeForTable(this);
    // E.g. 320×60 cells and 10 cells in a vertical table give 320×600 content.
    const float n = static_cast<float>(cellCount());
    if (direction() == kRVScrollViewDirectionHorizontal)
        setContentSize(CGSize{cell.width * n, cell.height});
    else
        setContentSize(CGSize{cell.width, cell.height * n});
}

// Returns a cell's lower-left corner; top-down flips y, so with 600-high content and 60-high
// cells, index 0 sits at y 540.
CGPoint RVTableView::offsetFromIndex(unsigned idx) {
    const CGSize cell = dataSource_->cellSizeForTable(this);
    CGPoint offset = direction() == kRVScrollViewDirectionHorizontal ? CGPoint{idx * cell.width, 0}
                                                                     : CGPoint{0, idx * cell.height};
    if (vordering_ == kRVTableViewFillTopDown) offset.y = container_->contentSize().height - offset.y - cell.height;
    return offset;
}

unsigned RVTableView::indexFromOffset(CGPoint offset) {
    const CGSize cell = dataSource_->cellSizeForTable(this);
    const long last = static_cast<long>(cellCount()) - 1;
    if (vordering_ == kRVTableViewFillTopDown) offset.y = container_->contentSize().height - offset.y - cell.height;
    const float along = direction() == kRVScrollViewDirectionHorizontal ? offset.x / cell.width : offset.y / cell.height;
    const long idx = static_cast<long>(along);
    // Truncates, then clamps to [0, last]: with no cells, last is -1 and the result is 0; bottom
    // up, y 130 with 60-high cells gives index 2.
    return static_cast<unsigned>(std::max(0L, std::min(idx, last)));
}

void RVTableView::placeCell(RVTableViewCell* cell, unsigned idx) {
    cell->setAnchorPoint(CGPoint{0, 0});
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void RVTableView::addCellIfNecessary(RVTableViewCell* cell) {
    // The sorted insert orders by idx and indices_ records it, so placeCell must have set it.
    if (cell->parent() != container_) container_->addChild(cell);
    cellsUsed_->insertSortedObject(cell);
    indices_.insert(cell->idx());
}

void RVTableView::moveCellOutOfSight(RVTableViewCell* cell) {
    // The bookkeeping runs before reset, because reset sets idx to NSNotFound, which the sorted
    // removal and the indices_ erase would then miss.
    cellsFreed_->addObject(cell);
    cellsUsed_->removeSortedObject(cell);
    indices_.erase(cell->idx());
    cell->reset();
    if (cell->parent() == container_) container_->removeChild(cell, true);
}

// ---- scrolling and touch ----

void RVTableView::scrollViewDidScroll(RVScrollView*) {
    const unsigned n = cellCount();
    if (n == 0) return;
    const CGSize cell = dataSource_->cellSizeForTable(this);
    // Visible extent in container units: a zoom of 2 halves it.
    const float visibleHeight = viewSize_.height / container_->scaleY();
    CGPoint p{-contentOffset().x, -contentOffset().y};
    // Top-down rows count from the top, so the start point moves up to the top visible row.
    if (vordering_ == kRVTableViewFillTopDown) p.y += visibleHeight - cell.height;
    const unsigned start = indexFromOffset(p);
    // Bottom up, with offset (0, -120), 60-high cells and a 300-high view: start is index 2 from y
    // 120, end is index 7 from y 420.
    p.y += vordering_ == kRVTableViewFillTopDown ? -visibleHeight : visibleHeight;
    p.x += viewSize_.width / container_->scaleX();
    const unsigned end = indexFromOffset(p);

    // Cells before start leave from the front and cells past end from the back, which relies on
    // cellsUsed_ being sorted.
    while (cellsUsed_->count() > 0) {
        auto* first = static_cast<RVTableViewCell*>(cellsUsed_->objectAtIndex(0));
        if (first->idx() >= start) break;
        moveCellOutOfSight(first);
    }
    while (cellsUsed_->count() > 0) {
        auto* last = static_cast<RVTableViewCell*>(cellsUsed_->lastObject());
        if (!(last->idx() > end && last->idx() <= n - 1)) break;
        moveCellOutOfSight(last);
    }
    // Every missing index in the range is then requested.
    for (unsigned i = start; i <= end; ++i)
        if (!indices_.count(i)) updateCellAtIndex(i);
}

void RVTableView::ccTouchEnded(UITouch* touch, UIEvent* event) {
    if (!visible()) return;
    // Only a single-finger tap selects; a drag or pinch sets touchMoved.
    if (touches().size() == 1 && !touchMoved() && dataSource_ && cellCount() > 0) {
        CGPoint point = touchInContainer(touch);
        // Lowering the point by one cell height cancels the height that indexFromOffset subtracts
        // after its flip, so the touched row is found.
        if (vordering_ == kRVTableViewFillTopDown) point.y -= dataSource_->cellSizeForTable(this).height;
        RVTableViewCell* cell = cellAtIndex(indexFromOffset(point));
        if (cell && tDelegate_) tDelegate_->table(this, cell);
    }
    // The base runs last, so touches() still includes this touch during the check.
    RVScrollView::ccTouchEnded(touch, event);
}

}  // namespace glimward
