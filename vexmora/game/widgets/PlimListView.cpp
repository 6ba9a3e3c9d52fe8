/*
 * A layer that is both the data source and the delegate of the table view it owns, with one row
 * per entry of a retained array. init stores the sizes and the list type, builds the table, then
 * calls setupList, which sets the row height before reloading. For each row shown,
 * tableCellForIndexPath reuses a cell or makes one through getListCell, then fills it through
 * loadCell. Subclasses may override these and the row count.
 */
#include "PlimListView.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCString.h"
#include "GameCell.h"
#include "ListCell.h"

using namespace engine;

namespace {

// One identifier for all cells. A list's type is set once in init, so a reused cell matches what
// getListCell makes.
const char* kCellIdentifier = "cell-identifier";

float iPadFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

}  // namespace

PlimListView* PlimListView::create(CCArray* entries, float height, float width, int extra, int listType) {
    PlimListView* list = new PlimListView();
    if (!list->init(entries, height, width, extra, listType)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

PlimListView::~PlimListView() {
    if (m_pEntries) m_pEntries->release();
}

bool PlimListView::init(CCArray* entries, float height, float width, int extra, int listType) {
    if (!CCLayer::init()) return false;
    // A list without entries is an empty list, not a crash.
    m_pEntries = entries ? entries : CCArray::create();
    m_pEntries->retain();
    m_nExtra = extra;
    m_fHeight = height;
    m_fWidth = width;
    setTouchEnabled(true);
    setContentSize(CCSize(width, height));
    m_pTableView = CCTableView::create(this, this, CCRect(0, 0, width, height));
    addChild(m_pTableView);
    m_nListType = listType;
    setupList();
    // Touch is turned off when every row fits: a height of 400 against three rows of 117 (factor
    // 1, 351 in all) disables scrolling.
    if (height > m_pEntries->count() * m_fRowHeight) m_pTableView->setTouchEnabled(false);
    m_pTableView->setBottomPadding(2 * iPadFactor());
    return true;
}

void PlimListView::setupList() {
    const bool games = m_nListType == kListTypeGames;
    m_fRowHeight = iPadFactor() * (games ? 117 : 40);
    // The row height is set before reloadData because cellHeightForIndexPath reads it.
    m_pTableView->reloadData();
    m_pTableView->setTopPadding(iPadFactor() * (games ? 5 : 30));
    // A single row sits one row below its container; the offset brings it to the top row's place.
    if (m_pEntries->count() == 1)
        m_pTableView->setContentOffsetY(m_fRowHeight);
    else
        m_pTableView->scrollToTop();
}

int PlimListView::numberOfRows() { return static_cast<int>(m_pEntries->count()); }

CCTableViewCell* PlimListView::tableCellForIndexPath(CCIndexPath* path, CCTableView* table) {
    CCTableViewCell* cell = m_pTableView->dequeueCell(kCellIdentifier);
    if (!cell) {
        cell = getListCell(kCellIdentifier);
        if (!cell) return nullptr;
        // getListCell returns a new cell; autorelease hands it to the pool, and a dequeued cell is
        // used without it.
        cell->autorelease();
        cell->setTableView(m_pTableView);
    }
    loadCell(cell, path->getRow());
    return cell;
}

CCTableViewCell* PlimListView::getListCell(const char* identifier) {
    if (m_nListType == kListTypeGames) return new GameCell(identifier, m_fWidth, 117 * iPadFactor());
    return new ListCell(identifier, m_fWidth, 40 * iPadFactor());
}

void PlimListView::loadCell(CCTableViewCell* cell, int index) {
    // Only games lists fill their cells here, and indexes out of range are ignored. An entry that
    // is not a CCString gives an empty code.
    if (m_nListType != kListTypeGames || index < 0 || index >= numberOfRows()) return;
    CCString* code = dynamic_cast<CCString*>(m_pEntries->objectAtIndex(static_cast<unsigned int>(index)));
    if (GameCell* gameCell = dynamic_cast<GameCell*>(cell)) gameCell->setupWithGame(code ? code->getCString() : "");
}
