/*
 * Runs a menu layer: the create functions gather items into an array, and initWithArray adds them
 * as children in order. Touches pass through ccTouchBegan, ccTouchMoved and ccTouchEnded or
 * ccTouchCancelled, which share m_eState and m_pSelectedItem. Began may claim a touch only while
 * waiting. Moved lets the selection follow the touch, and Ended activates whatever item is still
 * selected. onExit and the remove overrides clear the selection so it never names an item gone
 * from the menu.
 */
#include "CCMenu.h"

#include "CCDirector.h"
#include "CCMenuItem.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

namespace engine {

namespace {

// On failure the menu is deleted directly, because it was never autoreleased.
CCMenu* finish(CCMenu* menu, bool ok) {
    if (!ok) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CCSize scaledSize(CCNode* child) {
    const CCSize size = child->getContentSize();
    return CCSize(size.width * child->getScaleX(), size.height * child->getScaleY());
}

}  // namespace

CCMenu::~CCMenu() = default;

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::createWithItems(CCMenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    CCMenu* menu = new CCMenu();
    const bool ok = menu->initWithItems(item, args);
    va_end(args);
    return finish(menu, ok);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return createWithItems(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* items) {
    CCMenu* menu = new CCMenu();
    return finish(menu, menu->initWithArray(items));
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithItems(CCMenuItem* item, va_list args) {
    CCArray* items = nullptr;
    // A null first item gives a null array and so an empty menu. Otherwise arguments are read
    // until the terminating null.
    if (item) {
        items = CCArray::create();
        for (CCMenuItem* next = item; next; next = va_arg(args, CCMenuItem*))
            items->addObject(next);
    }
    return initWithArray(items);
}

bool CCMenu::initWithArray(CCArray* items) {
    if (!CCLayer::init())
        return false;
    setTouchEnabled(true);
    m_bEnabled = true;
    // With the anchor ignored, the menu's origin sits at the window centre, which is where the
    // align functions centre their items.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    setContentSize(win);
    setPosition(CCPoint(win.width / 2, win.height / 2));
    if (items) {
        int z = 0;
        CCObject* object = nullptr;
        CCARRAY_FOREACH(items, object) {
            CCNode* item = static_cast<CCNode*>(object);
            addChild(item, z++, item->getTag());
        }
    }
    m_eState = kCCMenuStateWaiting;
    m_pSelectedItem = nullptr;
    m_nTouchPriority = 0;
    return true;
}

void CCMenu::setColor(const ccColor3B& color) {
    m_tColor = color;
    CCObject* child = nullptr;
    // Only children that take colour and opacity receive the value; any others are skipped.
    CCARRAY_FOREACH(m_pChildren, child) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->setColor(color);
    }
}

void CCMenu::setOpacity(unsigned char opacity) {
    m_cOpacity = opacity;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->setOpacity(opacity);
    }
}

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    // The total starts at minus padding because n items have only n-1 gaps. For heights 10 and 20
    // with padding 5 the total is 35 and y starts at 17.5, so the centres are 12.5 and -7.5.
    float height = -padding;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object) {
        height += scaledSize(static_cast<CCNode*>(object)).height + padding;
    }
    float y = height / 2.0f;
    CCARRAY_FOREACH(m_pChildren, object) {
        CCNode* child = static_cast<CCNode*>(object);
        const float h = scaledSize(child).height;
        child->setPosition(CCPoint(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object) {
        width += scaledSize(static_cast<CCNode*>(object)).width + padding;
    }
    // Worked example: for widths 10 and 20 with padding 5, x starts at -17.5, so the centres are
    // -12.5 and 7.5.
    float x = -width / 2.0f;
    CCARRAY_FOREACH(m_pChildren, object) {
        CCNode* child = static_cast<CCNode*>(object);
        const float w = scaledSize(child).width;
        child->setPosition(CCPoint(x + w / 2.0f, 0));
        x += w + padding;
    }
}

void CCMenu::onExit() {
    // If the menu leaves mid-touch, the item is unselected so it does not stay highlighted, and
    // the menu is made ready for the next touch.
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem)
            m_pSelectedItem->unselected();
        m_eState = kCCMenuStateWaiting;
        m_pSelectedItem = nullptr;
    }
    CCLayer::onExit();
}

// The selected item is not retained, so a removed one must be forgotten at once.
void CCMenu::removeChild(CCNode* child, bool cleanup) {
    if (child && child == m_pSelectedItem)
        m_pSelectedItem = nullptr;
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    m_pSelectedItem = nullptr;
    CCLayer::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::registerWithTouchDispatcher() {
    // Passing true makes the dispatcher swallow touches this menu claims.
    const int priority = m_nTouchPriority != 0 ? m_nTouchPriority : kCCMenuHandlerPriority;
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
}

bool CCMenu::isShownWithAncestors() {
    for (CCNode* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    // The touch is converted to GL coordinates and then into each item's node space, where the
    // item spans 0 to width and 0 to height.
    const CCPoint location = CCDirector::sharedDirector()->convertToGL(touch->getLocationInView());
    CCObject* object = nullptr;
    CCARRAY_FOREACH(m_pChildren, object) {
        // Anything but an item is skipped rather than trusted to be one.
        CCMenuItem* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const CCPoint local = item->convertToNodeSpace(location);
        const CCSize size = item->rect().size;
        if (local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height)
            return item;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // Returning false leaves the touch unclaimed, so its later events do not come to this menu.
    if (m_eState != kCCMenuStateWaiting || !m_bEnabled || !isShownWithAncestors())
        return false;
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem)
        return false;
    m_eState = kCCMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CCMenuItem* item = itemForTouch(touch);
    if (item == m_pSelectedItem)
        return;
    // When the touch leaves every item, the selection becomes NULL, and ending the touch there
    // activates nothing.
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_pSelectedItem = item;
    if (m_pSelectedItem)
        m_pSelectedItem->selected();
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CCMenuItem* item = m_pSelectedItem;
    // The state is reset before activate, so a callback sees a waiting menu.
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    if (!item)
        return;
    // The callback may remove the item from the menu; keep it alive until activate returns.
    item->retain();
    item->unselected();
    item->activate();
    item->release();
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
}

}  // namespace engine
