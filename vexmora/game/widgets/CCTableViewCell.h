#pragma once
// One row of a table view: a transparent background, a content layer for the row's own nodes and
// a red "Delete" button, hidden until a sideways swipe shows it.
#include "CCContentLayer.h"
#include "CCLayer.h"
#include "CCLayerColor.h"
#include "CCMenu.h"
#include "CCMenuItemLabel.h"
#include "CCProtocols.h"

#include <string>

class CCTableView;

// A row in a section, compared by value.
class CCIndexPath : public engine::CCObject {
public:
    CCIndexPath() = default;
    CCIndexPath(int section, int row) : m_nRow(row), m_nSection(section) {}
    static CCIndexPath* create(int section, int row);
    int getRow() const { return m_nRow; }
    void setRow(int row) { m_nRow = row; }
    int getSection() const { return m_nSection; }
    void setSection(int section) { m_nSection = section; }
    bool equals(const CCIndexPath& other) const { return m_nRow == other.m_nRow && m_nSection == other.m_nSection; }

private:
    int m_nRow = 0;
    int m_nSection = 0;
};

class CCTableViewCell : public engine::CCLayer, public CCContentLayerItem {
public:
    CCTableViewCell(const char* reuseIdentifier, float width, float height);
    ~CCTableViewCell() override;

    virtual bool isDeletable() { return m_bDeletable; }
    virtual void setDeletable(bool deletable) { m_bDeletable = deletable; }
    virtual engine::ccColor3B getDeleteColor() { return m_deleteColor; }
    virtual void setDeleteColor(engine::ccColor3B color) { m_deleteColor = color; }
    virtual engine::CCMenuItemLabel* getDeleteItem() { return m_pDeleteItem; }
    virtual void setDeleteItem(engine::CCMenuItemLabel* item) { m_pDeleteItem = item; }
    virtual const std::string& getReuseIdentifier() { return m_reuseIdentifier; }
    virtual void setReuseIdentifier(const std::string& identifier) { m_reuseIdentifier = identifier; }

    CCTableView* getTableView() { return m_pTableView; }
    void setTableView(CCTableView* table) { m_pTableView = table; }
    CCIndexPath& getIndexPath() { return m_indexPath; }
    void setIndexPath(const CCIndexPath& path) { m_indexPath = path; }
    engine::CCLayer* getContentLayer() { return m_pContentLayer; }
    engine::CCLayerColor* getBackground() { return m_pBackground; }
    engine::CCMenu* getDeleteMenu() { return m_pDeleteMenu; }

    // Asks the table to delete this row (the Delete button's action).
    void requestDelete(engine::CCObject* sender);
    void setDeleteVisible(bool visible);
    bool isDeleteVisible();
    void layoutDeleteButton();
    // Shown exactly while some of the row lies in the table's window.
    void updateVisibility() override;

protected:
    engine::CCMenu* m_pDeleteMenu = nullptr;
    CCTableView* m_pTableView = nullptr;
    CCIndexPath m_indexPath;
    bool m_bDeletable = false;
    engine::ccColor3B m_deleteColor = {255, 0, 0};
    engine::CCMenuItemLabel* m_pDeleteItem = nullptr;
    std::string m_reuseIdentifier;
    float m_fWidth = 0;
    float m_fHeight = 0;
    engine::CCLayerColor* m_pBackground = nullptr;
    engine::CCLayer* m_pContentLayer = nullptr;
};
