#pragma once
// A scroll view showing a long list of equal cells that keeps only the visible ones in the tree:
// cells scrolled out go to a free list, and the data source takes them back with dequeueCell.
// Cells in use are kept sorted by index. Vertical by default, filled bottom up.
#include <set>

#include "RVScrollView.h"
#include "RVTableViewCell.h"

namespace glimward {

class RVTableView;

class RVTableViewDataSource {
public:
    virtual ~RVTableViewDataSource() = default;
    virtual unsigned numberOfCellsInTableView(RVTableView* table) = 0;
    virtual CGSize cellSizeForTable(RVTableView* table) = 0;
    // The cell to show at the index, usually one taken with dequeueCell.
    virtual RVTableViewCell* table(RVTableView* table, unsigned cellAtIndex) = 0;
};

class RVTableViewDelegate {
public:
    virtual ~RVTableViewDelegate() = default;
    virtual void table(RVTableView* table, RVTableViewCell* cellTouched) {}
};

enum RVTableViewVerticalFillOrder : int {
    kRVTableViewFillTopDown = 0,
    kRVTableViewFillBottomUp = 1,
};

class RVTableView : public RVScrollView, public RVScrollViewDelegate {
public:
    static RVTableView* viewWithDataSource(RVTableViewDataSource* dataSource, CGSize size);
    static RVTableView* viewWithDataSource(RVTableViewDataSource* dataSource, CGSize size, CCNode* container);
    ~RVTableView() override;
    bool initWithViewSize(CGSize size, CCNode* container) override;

    void reloadData();
    RVTableViewCell* cellAtIndex(unsigned idx);
    void updateCellAtIndex(unsigned idx);
    void insertCellAtIndex(unsigned idx);
    // Later cells move down one index; the content keeps its size.
    void removeCellAtIndex(unsigned idx);
    // The first recycled cell, or null.
    RVTableViewCell* dequeueCell();
    int verticalFillOrder() const { return vordering_; }
    void setVerticalFillOrder(int order);

    void scrollViewDidScroll(RVScrollView* view) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;

    RVTableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(RVTableViewDataSource* dataSource) { dataSource_ = dataSource; }
    RVTableViewDelegate* tableDelegate() const { return tDelegate_; }
    void setDelegate(RVTableViewDelegate* delegate) { tDelegate_ = delegate; }
    using RVScrollView::setDelegate;

private:
    unsigned cellCount();
    void updateContentSize();
    CGPoint offsetFromIndex(unsigned idx);
    unsigned indexFromOffset(CGPoint offset);
    void placeCell(RVTableViewCell* cell, unsigned idx);
    void addCellIfNecessary(RVTableViewCell* cell);
    void moveCellOutOfSight(RVTableViewCell* cell);

    RVTableViewDataSource* dataSource_ = nullptr;
    RVTableViewDelegate* tDelegate_ = nullptr;
    int vordering_ = kRVTableViewFillBottomUp;
    CCArray* cellsUsed_ = nullptr;
    CCArray* cellsFreed_ = nullptr;
    std::set<unsigned> indices_;
};

}  // namespace glimward
