/*
 * Implements a vertical list on top of the scroll layer. Cells come from the data source, are
 * stacked down the container in row order and kept in m_pCells, with a matching array of index
 * paths. reloadData refreshes rows that are already loaded and adds the rest. While a touch is
 * held, a per-frame check adds one more row after the last. Touches run through the scroll layer
 * first. On release the table either toggles a cell's Delete button after a horizontal swipe or
 * reports a selected row when the container isn't moving. The table is its own scroll delegate,
 * while the row delegate supplies heights and hears each addition.
 */
#include "CCTableView.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "CCTouchHandler.h"
#include "TouchClaim.h"

#include <cmath>

using namespace engine;

namespace {

CCPoint worldPointOf(CCTouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()); }

}  // namespace

// Only vertical scrolling, with both bars hidden. The three arrays are retained here and released
// in the destructor.
CCTableView::CCTableView(const CCRect& viewRect) : CCScrollLayerExt(viewRect) {
    setTouchEnabled(true);
    setShowsHorizontalScrollBar(false);
    setShowsVerticalScrollBar(false);
    setLockHorizontal(true);
    CCScrollLayerExt::setDelegate(this);
    m_pCells = CCArray::create();
    m_pCells->retain();
    m_pSpareCells = CCArray::create();
    m_pSpareCells->retain();
    m_pIndexPaths = CCArray::create();
    m_pIndexPaths->retain();
}

CCTableView* CCTableView::create(CCTableViewDelegate* delegate, CCTableViewDataSource* dataSource,
                                 const CCRect& viewRect) {
    CCTableView* table = new CCTableView(viewRect);
    // The delegate and data source are stored without a retain.
    table->m_pTableDelegate = delegate;
    table->m_pDataSource = dataSource;
    // This overrides the viewRect origin that the base constructor set as the position.
    table->setPosition(CCPoint(0, 0));
    table->autorelease();
    return table;
}

CCTableView::~CCTableView() {
    removeAllChildrenWithCleanup(true);
    m_pCells->removeAllObjects();
    m_pCells->release();
    m_pSpareCells->removeAllObjects();
    m_pSpareCells->release();
    m_pIndexPaths->removeAllObjects();
    m_pIndexPaths->release();
}

void CCTableView::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // Lower priorities are served first. The default -138 runs ahead of the cell buttons at -128;
    // in forced mode the table goes one ahead of the dispatcher's target priority.
    const int priority = dispatcher->getForcePrio() ? dispatcher->getTargetPrio() - 1 : -138;
    dispatcher->addTargetedDelegate(this, priority, false);
}

CCTableViewCell* CCTableView::dequeueCell(const char* identifier) { return nullptr; }

CCTableViewCell* CCTableView::loadedCellForIndexPath(const CCIndexPath& path) {
    const unsigned int count = m_pCells->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(i));
        if (cell->getIndexPath().equals(path)) return cell;
    }
    return nullptr;
}

bool CCTableView::hasIndexPath(const CCIndexPath& path) {
    const unsigned int count = m_pIndexPaths->count();
    for (unsigned int i = 0; i < count; ++i) {
        if (static_cast<CCIndexPath*>(m_pIndexPaths->objectAtIndex(i))->equals(path)) return true;
    }
    return false;
}

// Only the first equal path is removed.
void CCTableView::removeIndexPath(const CCIndexPath& path) {
    const unsigned int count = m_pIndexPaths->count();
    for (unsigned int i = 0; i < count; ++i) {
        if (static_cast<CCIndexPath*>(m_pIndexPaths->objectAtIndex(i))->equals(path)) {
            m_pIndexPaths->removeObjectAtIndex(i);
            return;
        }
    }
}

// Makes and places the cell of one row below `previous` (or from the container's top), growing
// the container and restacking the loaded cells when the row would fall below its bottom.
CCTableViewCell* CCTableView::addCellForRow(int section, int row, CCTableViewCell* previous) {
    CCIndexPath* path = CCIndexPath::create(section, row);
    const float h = m_pTableDelegate->cellHeightForIndexPath(path, this);
    // Example: a previous cell at y 100 and h 40 give 60. With no previous cell, a 0-high
    // container and row 0 give -40.
    float y = previous ? previous->getPosition().y - h : m_pContainer->getContentSize().height - row * h - h;
    // The growth happens only for a path not yet stored. Example: an 80-high container with two
    // 40-high rows, the last at y 0. y -40 grows it to 120, the rows move to 81 and 41, and the
    // new row goes to 1.
    if (y < 0 && !hasIndexPath(*path)) {
        const CCSize size = m_pContainer->getContentSize();
        const float height = size.height - y;
        m_pContainer->setContentSize(CCSize(size.width, height));
        // The loaded rows are stacked down from one point above the grown container's top. Placing
        // the last row at 1 - y instead gains a point on every growth that follows a row at y 0,
        // so long lists crept upwards under the top edge.
        float top = height + 1;
        const unsigned int count = m_pCells->count();
        for (unsigned int i = 0; i < count; ++i) {
            CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(i));
            top -= cell->getContentSize().height;
            cell->setPosition(CCPoint(cell->getPosition().x, top));
        }
        if (count > 0) y = top - h;
    }
    CCTableViewCell* cell = m_pDataSource->tableCellForIndexPath(path, this);
    // A null cell returns null with no path stored, though the container may already have grown.
    if (!cell) return nullptr;
    cell->setAnchorPoint(CCPoint(0, 1));
    // The table's width and the delegate's height replace whatever size the cell had.
    cell->setContentSize(CCSize(getContentSize().width, h));
    cell->setPosition(CCPoint(0, y));
    cell->setIndexPath(*path);
    cell->layoutDeleteButton();
    cell->setDeletable(m_bSwipeToDeleteEnabled);
    // Cells and paths are appended together, so both arrays stay in load order.
    m_pCells->addObject(cell);
    m_pIndexPaths->addObject(path);
    // The two delegate calls bracket the moment the cell joins the container.
    m_pTableDelegate->tableViewWillAddCell(path, cell, this);
    m_pContainer->addChild(cell);
    m_pTableDelegate->tableViewDidAddCell(path, cell, this);
    return cell;
}

void CCTableView::reloadData() {
    if (!m_pTableDelegate || !m_pDataSource) return;
    const int sections = m_pDataSource->numberOfSections(this);
    CCTableViewCell* previous = nullptr;
    for (int s = 0; s < sections; ++s) {
        const int rows = m_pDataSource->numberOfRowsInSection(s, this);
        // Loaded cells are matched by row number alone, whatever their section.
        const int loaded = static_cast<int>(m_pCells->count());
        for (int r = 0; r < rows; ++r) {
            if (r < loaded && m_pCells->objectAtIndex(static_cast<unsigned int>(r))) {
                CCTableViewCell* cell =
                    static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(static_cast<unsigned int>(r)));
                // An existing cell is refreshed, not rebuilt, and becomes the anchor that the next
                // new row stacks under.
                m_pTableDelegate->tableViewRefreshCell(&cell->getIndexPath(), cell, this);
                previous = cell;
                continue;
            }
            // A failed add keeps the old anchor, so the next row stacks under the last one that
            // succeeded.
            if (CCTableViewCell* cell = addCellForRow(s, r, previous)) previous = cell;
        }
    }
}

void CCTableView::deleteCell(CCTableViewCell* cell) {
    // A null cell or one this table doesn't hold is ignored.
    if (!cell || !m_pCells->containsObject(cell)) return;
    // The Delete button that called us lives inside the cell: keep both until the touch is over.
    cell->retain();
    cell->autorelease();
    const CCIndexPath deleted = cell->getIndexPath();
    removeIndexPath(deleted);
    const unsigned int index = m_pCells->indexOfObject(cell);
    // The retain and autorelease above keep the cell alive through this removal and the array
    // removal below.
    m_pContainer->removeChild(cell, true);
    m_pCells->removeObjectAtIndex(index);
    if (m_pTouchedCell == cell) m_pTouchedCell = nullptr;
    // The height is truncated, so a 40.7-high row moves the later rows up by 40.
    const float h = std::trunc(cell->getContentSize().height);
    // Deleting row 2 of 5 moves rows 3 and 4 up by h and renumbers them 2 and 3.
    for (unsigned int i = index; i < m_pCells->count(); ++i) {
        CCTableViewCell* below = static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(i));
        const CCPoint at = below->getPosition();
        below->setPosition(CCPoint(at.x, at.y + h));
        below->getIndexPath().setRow(below->getIndexPath().getRow() - 1);
    }
    // The stored paths follow their cells, so later lookups by row still find them.
    const unsigned int paths = m_pIndexPaths->count();
    for (unsigned int i = 0; i < paths; ++i) {
        CCIndexPath* path = static_cast<CCIndexPath*>(m_pIndexPaths->objectAtIndex(i));
        if (path->getSection() == deleted.getSection() && path->getRow() > deleted.getRow())
            path->setRow(path->getRow() - 1);
    }
    if (m_pDataSource) {
        // The data source gets a fresh path with the deleted coordinates and a count of 1.
        CCIndexPath* path = CCIndexPath::create(deleted.getSection(), deleted.getRow());
        m_pDataSource->commitDelete(this, 1, path);
    }
}

CCTableViewCell* CCTableView::cellAtTouch(CCTouch* touch) {
    const CCPoint location = worldPointOf(touch);
    const unsigned int count = m_pCells->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(i));
        const CCSize size = cell->getContentSize();
        // The first cell whose own rectangle holds the point wins, tested in that cell's node
        // space.
        if (CCRect(0, 0, size.width, size.height).containsPoint(cell->convertToNodeSpace(location))) return cell;
    }
    return nullptr;
}

bool CCTableView::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // The base declines touches outside the window or while touches are ignored. Otherwise the
    // table keeps its own copy of the points.
    if (!CCScrollLayerExt::ccTouchBegan(touch, event)) return false;
    m_pTableTouch = touch;
    m_tableTouchStart = worldPointOf(touch);
    m_tableLastTouch = m_tableTouchStart;
    m_fLastClaimY = m_tableTouchStart.y;
    if (!m_bEdgeCheckScheduled) {
        // The edge check is scheduled at most once at a time; end and cancel remove it.
        schedule(schedule_selector(CCTableView::updateEdgeCells));
        m_bEdgeCheckScheduled = true;
    }
    return true;
}

void CCTableView::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CCScrollLayerExt::ccTouchMoved(touch, event);
    setIsTouching(true);
    if (touch != m_pTableTouch) return;
    m_tableLastTouch = worldPointOf(touch);
    // After every 10 points of vertical travel since the last claim, claimTouchFromOthers is
    // called again. A start at y 200 calls it at 210, 220 and so on.
    if (std::fabs(m_tableLastTouch.y - m_fLastClaimY) >= 10) {
        m_fLastClaimY = m_tableLastTouch.y;
        claimTouchFromOthers(this, touch, m_bCancellingOthers);
    }
}

void CCTableView::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CCScrollLayerExt::ccTouchEnded(touch, event);
    handleTouchRelease(touch);
    stopEdgeCheck();
}

void CCTableView::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    // While m_bCancellingOthers is set, a cancel leaves the drag and the edge check running.
    if (m_bCancellingOthers) return;
    CCScrollLayerExt::ccTouchCancelled(touch, event);
    handleTouchRelease(touch);
    stopEdgeCheck();
}

void CCTableView::stopEdgeCheck() {
    if (!m_bEdgeCheckScheduled) return;
    unschedule(schedule_selector(CCTableView::updateEdgeCells));
    m_bEdgeCheckScheduled = false;
}

void CCTableView::handleTouchRelease(CCTouch* touch) {
    if (touch == m_pTableTouch) {
        const CCPoint release = worldPointOf(touch);
        const float dx = m_tableTouchStart.x - release.x;
        const float dy = m_tableTouchStart.y - release.y;
        m_pTouchedCell = cellAtTouch(touch);
        // The swipe needs more than 64 points horizontally, in either direction, and under 16
        // vertically. 80 across and 5 up toggles Delete; 80 across and 20 up may select instead.
        if (std::fabs(dx) > 64 && std::fabs(dy) < 16 && m_bSwipeToDeleteEnabled) {
            if (m_pTouchedCell) m_pTouchedCell->setDeleteVisible(!m_pTouchedCell->isDeleteVisible());
        } else if (m_pTouchedCell && m_pTableDelegate && !getIsMoving()) {
            m_pTableDelegate->tableViewDidSelectRow(&m_pTouchedCell->getIndexPath());
        }
    }
    m_tableLastTouch = CCPoint(0, 0);
    m_tableTouchStart = CCPoint(0, 0);
    setIsTouching(false);
}

// Loaded rows always start at row 0, so only rows after the last can be missing.
void CCTableView::updateEdgeCells(float dt) {
    // Only section 0 takes part in this check.
    if (!m_pTableDelegate || !m_pDataSource || m_pDataSource->numberOfSections(this) < 1) return;
    const int rows = m_pDataSource->numberOfRowsInSection(0, this);
    const unsigned int count = m_pCells->count();
    // When every row is loaded, nothing is added.
    if (static_cast<int>(count) >= rows) return;
    CCTableViewCell* last = count ? static_cast<CCTableViewCell*>(m_pCells->objectAtIndex(count - 1)) : nullptr;
    // The list stops growing while its last loaded cell is hidden.
    if (last && !last->isVisible()) return;
    if (!last) {
        // The first row goes to m_edgePoint instead of its computed place.
        if (CCTableViewCell* cell = addCellForRow(0, 0, nullptr)) cell->setPosition(m_edgePoint);
        return;
    }
    // One row is added per frame: with 20 rows and 5 loaded, row 5 comes now and row 6 on the next
    // frame.
    addCellForRow(0, static_cast<int>(count), last);
}
