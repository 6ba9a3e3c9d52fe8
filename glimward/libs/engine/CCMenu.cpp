/*
 * Implements a full-window layer that accepts only menu items, and a two-state touch tracker. A
 * touch that begins on a visible, enabled item selects it. Moving the touch moves the highlight
 * between items. Ending the touch activates the item still selected, and cancelling or leaving the
 * scene just clears it. Alignment helpers place items relative to the menu's centre, which sits at
 * the window's centre. Colour and opacity are passed on to the items that take them.
 */
#include "CCMenu.h"

#include <algorithm>

#include "CCDirector.h"
#include "CCMenuItem.h"
#include "CCTouchDispatcher.h"
#include "ccCreate.h"
#include "ccMacros.h"

namespace glimward {

namespace {

// Both helpers give the item's size after its own scale.
float scaledWidth(const CCNode* node) { return node->contentSize().width * node->scaleX(); }
float scaledHeight(const CCNode* node) { return node->contentSize().height * node->scaleY(); }

// Core Graphics' rule: the minimum edges belong to the rectangle, the maximum edges do not.
bool sizeContains(CGSize size, CGPoint p) { return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height; }

}  // namespace

CCMenu* CCMenu::menuWithItems(std::initializer_list<CCMenuItem*> items) {
    auto* menu = new CCMenu();
    return ccAutoreleased(menu, menu->initWithItems(items));
}

bool CCMenu::init() {
    // A menu must be built with initWithItems, so plain init fails.
    NSAssert(false, "CCMenu: Init not supported.");
    return false;
}

bool CCMenu::initWithItems(std::initializer_list<CCMenuItem*> items) {
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    const CGSize s = CCDirector::sharedDirector()->winSize();
    setContentSize(s);
    // There is no status bar on this platform: its height is 0.
    setPosition(CGPoint{s.width / 2, s.height / 2});
    int z = 0;
    for (CCMenuItem* menuItem : items) {
        // A null item ends the list, and any items after it are ignored.
        if (!menuItem) break;
        // The z order follows the order of the list.
        addChild(menuItem, z++);
    }
    selectedItem_ = nullptr;
    state_ = kCCMenuStateWaiting;
    return true;
}

void CCMenu::addChild(CCNode* child, int z, int tag) {
    NSAssert(dynamic_cast<CCMenuItem*>(child) != nullptr, "Menu only supports MenuItem objects as children");
    CCLayer::addChild(child, z, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    // The selection is dropped so that a touch in progress does not refer to a removed item.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    CCLayer::removeAllChildrenWithCleanup(cleanup);
}

CCMenuItem* CCMenu::item(uint32_t index) const { return static_cast<CCMenuItem*>(children()->objectAtIndex(index)); }

// A menu with no children array has zero items.
uint32_t CCMenu::itemCount() const { return children() ? children()->count() : 0; }

// ---- touches ----

void CCMenu::registerWithTouchDispatcher() {
    // The menu registers as a targeted delegate at kCCMenuTouchPriority and swallows the touches
    // it claims.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kCCMenuTouchPriority, true);
}

// A hidden ancestor makes the menu ignore touches even when the menu itself is visible.
bool CCMenu::isShownWithAncestors() const {
    for (const CCNode* node = this; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

CCMenuItem* CCMenu::itemForTouch(UITouch* touch) {
    // The touch is converted to GL coordinates, then into each item's own space. The first
    // visible, enabled item in child order whose size contains the point wins.
    const CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView());
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* candidate = item(i);
        if (!candidate->visible() || !candidate->isEnabled()) continue;
        if (sizeContains(candidate->rect().size, candidate->convertToNodeSpace(location))) return candidate;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(UITouch* touch, UIEvent*) {
    // Returning false declines the touch: the menu is already tracking one, is hidden, or nothing
    // is under the touch.
    if (state_ != kCCMenuStateWaiting || !isShownWithAncestors()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    state_ = kCCMenuStateTrackingTouch;
    return true;
}

void CCMenu::ccTouchMoved(UITouch* touch, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    CCMenuItem* current = itemForTouch(touch);
    // Moving off every item clears the selection, and moving back onto an item selects it again.
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void CCMenu::ccTouchEnded(UITouch*, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    // The state is reset before the callback runs, so the menu is ready for a new touch even if
    // the callback starts one.
    state_ = kCCMenuStateWaiting;
    CCMenuItem* activated = selectedItem_;
    selectedItem_ = nullptr;
    if (!activated) return;
    activated->unselected();
    // A callback may remove the menu or replace the scene: both live until the frame ends.
    retain()->autorelease();
    activated->retain()->autorelease();
    activated->activate();
}

void CCMenu::ccTouchCancelled(UITouch*, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchCancelled] -- invalid state");
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = kCCMenuStateWaiting;
}

void CCMenu::onExit() {
    // Leaving the scene mid-touch removes the highlight, because no end or cancel will arrive.
    if (state_ == kCCMenuStateTrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = kCCMenuStateWaiting;
        selectedItem_ = nullptr;
    }
    CCLayer::onExit();
}

// ---- alignment ----

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding gives n items n - 1 gaps. Three items 20 high with padding 5 make a
    // height of 70, with centres at 25, 0 and -25.
    float height = -padding;
    for (uint32_t i = 0; i < itemCount(); ++i) height += scaledHeight(item(i)) + padding;
    float y = height / 2;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        child->setPosition(CGPoint{0, y - scaledHeight(child) / 2});
        y -= scaledHeight(child) + padding;
    }
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (uint32_t i = 0; i < itemCount(); ++i) width += scaledWidth(item(i)) + padding;
    // Items run left to right, centred on the menu's x origin, with the same gap rule as the
    // vertical layout.
    float x = -width / 2;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        child->setPosition(CGPoint{x + scaledWidth(child) / 2, 0});
        x += scaledWidth(child) + padding;
    }
}

void CCMenu::alignItemsInColumns(const std::vector<unsigned>& columnsPerRow) {
    // Measure: row heights are whole points, rows 5 apart.
    int height = -5;
    size_t row = 0;
    unsigned rowHeight = 0, columnsOccupied = 0;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        NSAssert(row < columnsPerRow.size(), "Too many menu items for the amount of rows/columns.");
        const unsigned rowColumns = columnsPerRow[row];
        NSAssert(rowColumns != 0, "Can't have zero columns on a row");
        rowHeight = static_cast<unsigned>(std::max(static_cast<float>(rowHeight), item(i)->contentSize().height));
        if (++columnsOccupied >= rowColumns) {
            height += static_cast<int>(rowHeight) + 5;
            columnsOccupied = rowHeight = 0;
            ++row;
        }
    }
    // The last row must be exactly full.
    NSAssert(columnsOccupied == 0, "Too many rows/columns for available menu items.");

    // Place: each row spread evenly over the window's width.
    const CGSize s = CCDirector::sharedDirector()->winSize();
    row = 0;
    rowHeight = columnsOccupied = 0;
    unsigned rowColumns = 0;
    // The integer halving of height drops any odd point.
    float w = 0, x = 0, y = static_cast<float>(height / 2);
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        if (rowColumns == 0) {
            rowColumns = columnsPerRow[row];
            // Columns split the window width into rowColumns + 1 equal parts. Two columns in a
            // width of 480 give w = 160, so items sit at -80 and 80 from the centre.
            w = s.width / static_cast<float>(rowColumns + 1);
            x = w;
        }
        const float h = child->contentSize().height;
        rowHeight = static_cast<unsigned>(std::max(static_cast<float>(rowHeight), h));
        // x is moved from window space to centre-relative space. y places the item's centre half
        // its height below the running top edge.
        child->setPosition(CGPoint{x - s.width / 2, y - h / 2});
        x += w;
        if (++columnsOccupied >= rowColumns) {
            // The next row starts below the tallest item of this row plus a gap of 5.
            y -= static_cast<float>(rowHeight + 5);
            columnsOccupied = rowColumns = rowHeight = 0;
            ++row;
        }
    }
}

void CCMenu::alignItemsInRows(const std::vector<unsigned>& rowsPerColumn) {
    // Measure: columns 10 apart, rows 5 apart (the placing below swaps the two gaps).
    std::vector<unsigned> columnWidths;
    std::vector<int> columnHeights;
    // Each column records its own width and its height, which is summed item heights plus 5
    // between rows.
    int width = -10, columnHeight = -5;
    size_t column = 0;
    unsigned columnWidth = 0, rowsOccupied = 0;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        NSAssert(column < rowsPerColumn.size(), "Too many menu items for the amount of rows/columns.");
        const unsigned columnRows = rowsPerColumn[column];
        NSAssert(columnRows != 0, "Can't have zero rows on a column");
        const CGSize size = item(i)->contentSize();
        columnWidth = static_cast<unsigned>(std::max(static_cast<float>(columnWidth), size.width));
        columnHeight = static_cast<int>(static_cast<float>(columnHeight) + size.height + 5);
        if (++rowsOccupied >= columnRows) {
            columnWidths.push_back(columnWidth);
            columnHeights.push_back(columnHeight);
            width += static_cast<int>(columnWidth) + 10;
            rowsOccupied = columnWidth = 0;
            columnHeight = -5;
            ++column;
        }
    }
    NSAssert(rowsOccupied == 0, "Too many rows/columns for available menu items.");

    const CGSize s = CCDirector::sharedDirector()->winSize();
    column = 0;
    columnWidth = rowsOccupied = 0;
    unsigned columnRows = 0;
    // Columns start from the left at half the total width, again using integer halving.
    float x = static_cast<float>(-(width / 2)), y = 0;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        if (columnRows == 0) {
            columnRows = rowsPerColumn[column];
            // After s.height / 2 is subtracted below, each column's first item sits at half that
            // column's height, so each column is centred vertically on its own.
            y = (static_cast<float>(columnHeights[column]) + s.height) / 2;
        }
        const CGSize size = child->contentSize();
        columnWidth = static_cast<unsigned>(std::max(static_cast<float>(columnWidth), size.width));
        // The column width is halved as an unsigned integer, so odd widths lose half a point.
        child->setPosition(CGPoint{x + static_cast<float>(columnWidths[column] / 2), y - s.height / 2});
        y -= size.height + 10;
        if (++rowsOccupied >= columnRows) {
            x += static_cast<float>(columnWidth + 5);
            rowsOccupied = columnRows = columnWidth = 0;
            ++column;
        }
    }
}

// ---- colour ----

void CCMenu::setColor(ccColor3B color) {
    // Items that do not implement CCRGBAProtocol keep their own colour.
    color_ = color;
    for (uint32_t i = 0; i < itemCount(); ++i)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(item(i))) rgba->setColor(color);
}

void CCMenu::setOpacity(uint8_t opacity) {
    // As with colour, only items implementing CCRGBAProtocol take the menu's opacity.
    opacity_ = opacity;
    for (uint32_t i = 0; i < itemCount(); ++i)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(item(i))) rgba->setOpacity(opacity);
}

}  // namespace glimward
