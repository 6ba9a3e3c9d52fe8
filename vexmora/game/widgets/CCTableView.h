#pragma once
// A vertical list of rows on a scroll layer. A data source counts the rows and makes a cell for
// each; a delegate gives row heights and hears about added cells and taps. A quick sideways swipe
// across a row shows or hides its Delete button; pressing it removes the row.
#include "CCScrollLayerExt.h"
#include "CCTableViewCell.h"

namespace engine {
class CCArray;
}

class CCTableView;

class CCTableViewDelegate {
public:
    virtual ~CCTableViewDelegate() = default;
    virtual void tableViewWillAddCell(CCIndexPath* path, CCTableViewCell* cell, CCTableView* table) {}
    virtual void tableViewDidAddCell(CCIndexPath* path, CCTableViewCell* cell, CCTableView* table) {}
    // A reload found the row already loaded.
    virtual void tableViewRefreshCell(CCIndexPath* path, CCTableViewCell* cell, CCTableView* table) {}
    virtual float cellHeightForIndexPath(CCIndexPath* path, CCTableView* table) = 0;
    virtual void tableViewDidSelectRow(CCIndexPath* path) {}
};

class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() = default;
    virtual int numberOfRowsInSection(int section, CCTableView* table) = 0;
    virtual int numberOfSections(CCTableView* table) = 0;
    // style 1: the row was deleted.
    virtual void commitDelete(CCTableView* table, int style, CCIndexPath* path) {}
    // A new autoreleased cell, or null for no row.
    virtual CCTableViewCell* tableCellForIndexPath(CCIndexPath* path, CCTableView* table) = 0;
};

class CCTableView : public CCScrollLayerExt, public CCScrollLayerExtDelegate {
public:
    static CCTableView* create(CCTableViewDelegate* delegate, CCTableViewDataSource* dataSource,
                               const engine::CCRect& viewRect);
    ~CCTableView() override;

    bool getIsTouching() override { return m_bTableTouching; }
    void setIsTouching(bool touching) override { m_bTableTouching = touching; }
    bool getClipsToBounds() override { return m_bTableClips; }
    void setClipsToBounds(bool clips) override { m_bTableClips = clips; }
    bool getIgnoreTouches() override { return m_bTableIgnoreTouches; }
    void setIgnoreTouches(bool ignore) override { m_bTableIgnoreTouches = ignore; }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Targeted at -138 (or just before the dispatcher's forced priority), not swallowing.
    void registerWithTouchDispatcher() override;

    bool getSwipeToDeleteEnabled() { return m_bSwipeToDeleteEnabled; }
    void setSwipeToDeleteEnabled(bool enabled) { m_bSwipeToDeleteEnabled = enabled; }
    CCTableViewCell* getTouchedCell() { return m_pTouchedCell; }
    engine::CCArray* getCells() { return m_pCells; }
    engine::CCArray* getSpareCells() { return m_pSpareCells; }
    engine::CCArray* getIndexPaths() { return m_pIndexPaths; }
    CCTableViewDelegate* getTableDelegate() { return m_pTableDelegate; }
    void setTableDelegate(CCTableViewDelegate* delegate) { m_pTableDelegate = delegate; }
    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* dataSource) { m_pDataSource = dataSource; }
    bool getEdgeCheckScheduled() { return m_bEdgeCheckScheduled; }

    // Loads a cell for every row not loaded yet and refreshes the loaded ones.
    void reloadData();
    // Always null: every row gets a new cell.
    CCTableViewCell* dequeueCell(const char* identifier);
    // Removes the row, closes the gap and renumbers the rows after it; the cell outlives the call.
    void deleteCell(CCTableViewCell* cell);
    CCTableViewCell* loadedCellForIndexPath(const CCIndexPath& path);
    bool hasIndexPath(const CCIndexPath& path);
    void removeIndexPath(const CCIndexPath& path);
    CCTableViewCell* cellAtTouch(engine::CCTouch* touch);
    void updateEdgeCells(float dt);

protected:
    explicit CCTableView(const engine::CCRect& viewRect);

private:
    void handleTouchRelease(engine::CCTouch* touch);
    void stopEdgeCheck();
    CCTableViewCell* addCellForRow(int section, int row, CCTableViewCell* previous);

    bool m_bEdgeCheckScheduled = false;
    engine::CCTouch* m_pTableTouch = nullptr;
    engine::CCPoint m_tableTouchStart;
    engine::CCPoint m_edgePoint;
    engine::CCPoint m_tableLastTouch;
    CCTableViewCell* m_pTouchedCell = nullptr;
    bool m_bSwipeToDeleteEnabled = true;
    bool m_bTableTouching = false;
    engine::CCArray* m_pCells = nullptr;
    engine::CCArray* m_pSpareCells = nullptr;
    engine::CCArray* m_pIndexPaths = nullptr;
    CCTableViewDelegate* m_pTableDelegate = nullptr;
    CCTableViewDataSource* m_pDataSource = nullptr;
    bool m_bTableClips = true;
    bool m_bTableIgnoreTouches = false;
    float m_fLastClaimY = 0;
    bool m_bCancellingOthers = false;
};
