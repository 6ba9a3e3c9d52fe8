/*
 * Builds one table row. A transparent background sits at z -1, the content layer sits above it,
 * and the Delete menu sits at z 20 and starts hidden. The Delete button sends the cell back to its
 * table's deleteCell. updateVisibility hides the row once the table's scrolled container carries
 * it fully out of the window.
 */
#include "CCTableViewCell.h"

#include "CCDirector.h"
#include "CCLabelTTF.h"
#include "CCTableView.h"

using namespace engine;

// The path is autoreleased, so a caller must retain it to keep it.
CCIndexPath* CCIndexPath::create(int section, int row) {
    CCIndexPath* path = new CCIndexPath(section, row);
    path->autorelease();
    return path;
}

CCTableViewCell::CCTableViewCell(const char* reuseIdentifier, float width, float height)
    : m_reuseIdentifier(reuseIdentifier ? reuseIdentifier : ""), m_fWidth(width), m_fHeight(height) {
    m_pBackground = CCLayerColor::create(ccColor4B{0, 0, 0, 0}, width, height);
    addChild(m_pBackground, -1);
    m_pContentLayer = CCLayer::create();
    addChild(m_pContentLayer);
    m_pDeleteItem = CCMenuItemLabel::create(CCLabelTTF::create("Delete", "Arial", 16), this,
                                            menu_selector(CCTableViewCell::requestDelete));
    m_pDeleteMenu = CCMenu::createWithItem(m_pDeleteItem);
    addChild(m_pDeleteMenu, 20);
    // The button stays hidden until the table shows it for a swipe.
    setDeleteVisible(false);
}

CCTableViewCell::~CCTableViewCell() { removeAllChildrenWithCleanup(true); }

void CCTableViewCell::requestDelete(CCObject* sender) {
    // A cell that is not in a table ignores the press.
    if (m_pTableView) m_pTableView->deleteCell(this);
}

void CCTableViewCell::setDeleteVisible(bool visible) {
    m_pDeleteMenu->setVisible(visible);
    m_pDeleteItem->setVisible(visible);
}

bool CCTableViewCell::isDeleteVisible() { return m_pDeleteMenu->isVisible(); }

void CCTableViewCell::layoutDeleteButton() {
    if (!m_pDeleteItem) return;
    const CCSize size = getContentSize();
    // The button sits 8 points in from the right edge and centred in height, e.g. width 300 and
    // item width 50 give x = 300 - 25 - 8 = 267.
    m_pDeleteMenu->setPosition(
        CCPoint(size.width - m_pDeleteItem->getContentSize().width * 0.5f - 8, size.height * 0.5f));
    m_pDeleteItem->setColor(m_deleteColor);
}

void CCTableViewCell::updateVisibility() {
    if (!m_pTableView) return;
    // The row's offset inside the window is its own y plus the container's scroll offset.
    const float y = m_pTableView->getContainer()->getPosition().y + getPosition().y;
    // With height 40 and a window 200 high, y = -30 is still shown and y = -50 is hidden.
    setVisible(-getContentSize().height <= y && y <= m_pTableView->getContentSize().height);
}
