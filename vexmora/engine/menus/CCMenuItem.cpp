/*
 * Base menu item: create builds and autoreleases an item, activate fires the stored handler only
 * while enabled, and rect turns position, anchor and content size into the item's rectangle.
 */
#include "CCMenuItem.h"

namespace engine {

CCMenuItem::~CCMenuItem() = default;

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector) {
    CCMenuItem* item = new CCMenuItem();
    item->initWithTarget(target, selector);
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::activate() {
    if (m_bEnabled && m_pListener && m_pfnSelector)
        (m_pListener->*m_pfnSelector)(this);
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

CCRect CCMenuItem::rect() {
    // Example: position (100, 50), size 40x20, anchor (0.5, 0.5) gives a rectangle starting at
    // (100 - 20, 50 - 10) = (80, 40), 40 wide and 20 high.
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

}  // namespace engine
