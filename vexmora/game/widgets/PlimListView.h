#pragma once
// The game's scrolling list: a layer owning a table view, serving as its delegate and data
// source, with one row per entry. List type 7 shows the maker's games as picture buttons
// (GameCell); other types show plain rows (ListCell) or cells a subclass supplies.
#include "CCLayer.h"
#include "CCTableView.h"

namespace engine {
class CCArray;
}

class PlimListView : public engine::CCLayer, public CCTableViewDelegate, public CCTableViewDataSource {
public:
    static const int kListTypeGames = 7;

    static PlimListView* create(engine::CCArray* entries, float height, float width, int extra, int listType);
    ~PlimListView() override;
    using engine::CCLayer::init;
    virtual bool init(engine::CCArray* entries, float height, float width, int extra, int listType);
    void draw() override {}

    virtual void setupList();
    void tableViewWillAddCell(CCIndexPath* path, CCTableViewCell* cell, CCTableView* table) override {}
    float cellHeightForIndexPath(CCIndexPath* path, CCTableView* table) override { return cellHeight(); }
    virtual float cellHeight() { return m_fRowHeight; }
    void tableViewDidSelectRow(CCIndexPath* path) override {}
    int numberOfRowsInSection(int section, CCTableView* table) override { return numberOfRows(); }
    virtual int numberOfRows();
    int numberOfSections(CCTableView* table) override { return 1; }
    CCTableViewCell* tableCellForIndexPath(CCIndexPath* path, CCTableView* table) override;
    void commitDelete(CCTableView* table, int style, CCIndexPath* path) override {}
    void tableViewRefreshCell(CCIndexPath* path, CCTableViewCell* cell, CCTableView* table) override {}
    // A new (not yet autoreleased) cell for the list's type.
    virtual CCTableViewCell* getListCell(const char* identifier);
    virtual void loadCell(CCTableViewCell* cell, int index);

    CCTableView* getTableView() { return m_pTableView; }
    engine::CCArray* getEntries() { return m_pEntries; }
    int getListType() const { return m_nListType; }
    float getRowHeight() const { return m_fRowHeight; }

protected:
    CCTableView* m_pTableView = nullptr;
    engine::CCArray* m_pEntries = nullptr;
    int m_nListType = 0;
    float m_fHeight = 0;
    float m_fWidth = 0;
    float m_fRowHeight = 0;
    int m_nExtra = 0;
};
