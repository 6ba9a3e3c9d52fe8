/*
 * Runs a menu layer as a two-state touch machine and lays out its item children. A touch starts
 * only while the menu is waiting, is shown with all its ancestors and lies over a visible, enabled
 * item. The menu then tracks that touch, moving the selection as the finger moves. At the end it
 * returns to waiting before it activates the item last found under the finger. selectedItem_ is
 * the state that the touch handlers, the child removers and onExit share; the removers and onExit
 * clear it so no handler reaches an item that has left. The alignments place items around the
 * menu's origin, which initWithItems puts at the window's centre.
 */
#include "menus/CCMenu.h"

#include <algorithm>

#include "director/CCDirector.h"
#include "menus/CCMenuItem.h"
#include "platform/CCTouchDispatcher.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

// Sizes as drawn, content size times the node's own scale, so the line alignments space scaled
// items by what is seen.
float scaledWidth(const CCNode* node) { return node->contentSize().width * node->scaleX(); }
float scaledHeight(const CCNode* node) { return node->contentSize().height * node->scaleY(); }

// Whole points: the grid layouts measure in integers.
unsigned wholeMax(unsigned whole, float length) { return static_cast<unsigned>(std::max(static_cast<float>(whole), length)); }

// Core Graphics' rule: the minimum edges belong to the rectangle, the maximum edges do not.
bool sizeContains(CGSize size, CGPoint p) { return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height; }

}  // namespace

// Allocates the menu and passes it, with the result of its init, to ccAutoreleased.
CCMenu* CCMenu::menuWithItems(std::initializer_list<CCMenuItem*> items) {
    auto* menu = new CCMenu();
    return ccAutoreleased(menu, menu->initWithItems(items));
}

bool CCMenu::init() {
    NSAssert(false, "CCMenu: Init not supported.");
    return false;
}

bool CCMenu::initWithItems(std::initializer_list<CCMenuItem*> items) {
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    // The alignments below centre items on (0, 0), and the column layout subtracts half the window
    // width; both measure from this centred position.
    const CGSize s = CCDirector::sharedDirector()->winSize();
    setContentSize(s);
    // There is no status bar on this platform: its height is 0.
    setPosition(CGPoint{s.width / 2, s.height / 2});
    int z = 0;
    for (CCMenuItem* menuItem : items) {
        // A null entry ends the list and drops everything after it, so menuWithItems(a, nullptr,
        // b) holds only a.
        if (!menuItem) break;
        addChild(menuItem, z++);
    }
    // Nothing is selected and no touch is tracked until ccTouchBegan accepts one.
    selectedItem_ = nullptr;
    state_ = kCCMenuStateWaiting;
    return true;
}

void CCMenu::addChild(CCNode* child, int z, int tag) {
    // The touch, alignment and colour code reach children through static_cast to CCMenuItem, so
    // any other node would be misread there.
    NSAssert(dynamic_cast<CCMenuItem*>(child) != nullptr, "Menu only supports MenuItem objects as children");
    CCLayer::addChild(child, z, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    // Once forgotten, the removed item is neither unselected nor activated by the rest of the
    // current touch. The state stays tracking, so the next move selects whatever is under the
    // finger.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    CCLayer::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    // Every child goes, so the selection is dropped unconditionally.
    selectedItem_ = nullptr;
    CCLayer::removeAllChildrenWithCleanup(cleanup);
}

// Unchecked: it is only called with an index below itemCount, and children() may be null on an
// empty menu.
CCMenuItem* CCMenu::item(uint32_t index) const { return static_cast<CCMenuItem*>(children()->objectAtIndex(index)); }

uint32_t CCMenu::itemCount() const { return children() ? children()->count() : 0; }

// ---- touches ----

void CCMenu::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kCCMenuTouchPriority, true);
}

bool CCMenu::isShownWithAncestors() const {
    // A hidden parent hides the menu even when the menu's own flag is on, so touches on anything
    // not drawn are refused.
    for (const CCNode* node = this; node; node = node->parent())
        if (!node->visible()) return false;
    return true;
}

CCMenuItem* CCMenu::itemForTouch(UITouch* touch) {
    // The touch goes into GL space, then into each item's own space, where its content runs from
    // (0, 0) to its size. sizeContains keeps the far edges out: on a 40x20 item, (0, 0) hits and
    // (40, 10) misses.
    const CGPoint location = CCDirector::sharedDirector()->convertToGL(touch->locationInView());
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* candidate = item(i);
        // Skipped items let a touch fall through to a later item that overlaps them.
        if (!candidate->visible() || !candidate->isEnabled()) continue;
        if (sizeContains(candidate->rect().size, candidate->convertToNodeSpace(location))) return candidate;
    }
    return nullptr;
}

bool CCMenu::ccTouchBegan(UITouch* touch, UIEvent*) {
    // Returning false declines the touch, so a second finger arriving while one is tracked is
    // refused.
    if (state_ != kCCMenuStateWaiting || !isShownWithAncestors()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    selectedItem_->selected();
    // Only an accepted touch reaches tracking, the state that the moved, ended and cancelled
    // handlers assert.
    state_ = kCCMenuStateTrackingTouch;
    return true;
}

void CCMenu::ccTouchMoved(UITouch* touch, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchMoved] -- invalid state");
    CCMenuItem* current = itemForTouch(touch);
    // The finger is still over the same item, or still over none, so nothing changes.
    if (current == selectedItem_) return;
    // Sliding off every item leaves selectedItem_ null with all items unselected; sliding back
    // reselects. Lifting over empty space therefore activates nothing.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void CCMenu::ccTouchEnded(UITouch*, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchEnded] -- invalid state");
    // Waiting is restored and the selection cleared before the callback runs, so a callback that
    // removes the menu leaves onExit nothing to undo.
    state_ = kCCMenuStateWaiting;
    CCMenuItem* activated = selectedItem_;
    selectedItem_ = nullptr;
    if (!activated) return;
    activated->unselected();
    // A callback may remove the menu or replace the scene: both live until the frame ends.
    retain()->autorelease();
    // The item is kept alive through activate even if its callback takes it out of the menu.
    activated->retain()->autorelease();
    activated->activate();
}

void CCMenu::ccTouchCancelled(UITouch*, UIEvent*) {
    NSAssert(state_ == kCCMenuStateTrackingTouch, "[Menu ccTouchCancelled] -- invalid state");
    // A cancel unselects the item without activating it.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    state_ = kCCMenuStateWaiting;
}

void CCMenu::onExit() {
    // Leaving mid-touch unselects the item and drops the touch, so the menu comes back waiting if
    // it enters again.
    if (state_ == kCCMenuStateTrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = kCCMenuStateWaiting;
        selectedItem_ = nullptr;
    }
    CCLayer::onExit();
}

// ---- alignment ----

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding counts padding only between items: heights 40 and 20 with padding 5
    // total 65. An empty menu places nothing.
    float height = -padding;
    for (uint32_t i = 0; i < itemCount(); ++i) height += scaledHeight(item(i)) + padding;
    // The block is centred on y = 0 from the top down. For heights 40 and 20 with padding 5, y
    // starts at 32.5 and the first centre is 12.5. y then drops by 45 to -12.5, and the second
    // centre is -22.5, putting the bottom edge at -32.5.
    float y = height / 2;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        child->setPosition(CGPoint{0, y - scaledHeight(child) / 2});
        y -= scaledHeight(child) + padding;
    }
}

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum over the widths; x runs from -width/2 to the right, each centre half its width past
    // x.
    float width = -padding;
    for (uint32_t i = 0; i < itemCount(); ++i) width += scaledWidth(item(i)) + padding;
    float x = -width / 2;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        CCMenuItem* child = item(i);
        child->setPosition(CGPoint{x + scaledWidth(child) / 2, 0});
        x += scaledWidth(child) + padding;
    }
}

// Fills the groups in order, one item at a time. Five items over {2, 3} fill two groups and return
// 2, and four over {2, 3} end half full. Counts past the last filled group are neither checked nor
// returned, so {2, 3, 4} over five items also gives 2.
size_t CCMenu::checkGroups(const std::vector<unsigned>& counts, const char* zeroMessage) const {
    size_t group = 0;
    unsigned occupied = 0;
    for (uint32_t i = 0; i < itemCount(); ++i) {
        NSAssert(group < counts.size(), "Too many menu items for the amount of rows/columns.");
        NSAssert(counts[group] != 0, "%s", zeroMessage);
        if (++occupied >= counts[group]) {
            occupied = 0;
            ++group;
        }
    }
    NSAssert(occupied == 0, "Too many rows/columns for available menu items.");
    return group;
}

void CCMenu::alignItemsInColumns(const std::vector<unsigned>& columnsPerRow) {
    // Measured from unscaled content, unlike the line alignments. Each row takes its tallest item,
    // truncated, with 5 between rows: rows of 40 and 31.7 give 40 + 5 + 31 = 76.
    const size_t rows = checkGroups(columnsPerRow, "Can't have zero columns on a row");
    int height = -5;
    for (size_t row = 0, i = 0; row < rows; ++row) {
        unsigned rowHeight = 0;
        for (unsigned k = 0; k < columnsPerRow[row]; ++k) rowHeight = wholeMax(rowHeight, item(i++)->contentSize().height);
        height += static_cast<int>(rowHeight) + 5;
    }
    // Each row is spread evenly over the window's width, whatever its items' widths.
    const CGSize s = CCDirector::sharedDirector()->winSize();
    // Halved in integers before the conversion, so a total of 77 gives y 38.
    float y = static_cast<float>(height / 2);
    for (size_t row = 0, i = 0; row < rows; ++row) {
        // A row of n items splits the width into n + 1 gaps. Three items on a 480-wide window fall
        // at 120, 240 and 360, then at -120, 0 and 120 once shifted by half the width.
        const float w = s.width / static_cast<float>(columnsPerRow[row] + 1);
        float x = w;
        unsigned rowHeight = 0;
        for (unsigned k = 0; k < columnsPerRow[row]; ++k, x += w) {
            CCMenuItem* child = item(i++);
            const float h = child->contentSize().height;
            rowHeight = wholeMax(rowHeight, h);
            // Items hang from the row's top: each centre sits half its own height below y.
            child->setPosition(CGPoint{x - s.width / 2, y - h / 2});
        }
        y -= static_cast<float>(rowHeight + 5);
    }
}

void CCMenu::alignItemsInRows(const std::vector<unsigned>& rowsPerColumn) {
    const size_t columns = checkGroups(rowsPerColumn, "Can't have zero rows on a column");
    // Measured with 10 between columns and 5 between rows; placed the other way round.
    std::vector<unsigned> widths(columns);
    std::vector<int> heights(columns);
    // Each column is as wide as its widest item, truncated, with 10 between columns in this
    // measure: columns 60 and 41 wide total 111.
    int width = -10;
    for (size_t column = 0, i = 0; column < columns; ++column) {
        int columnHeight = -5;
        for (unsigned k = 0; k < rowsPerColumn[column]; ++k) {
            const CGSize size = item(i++)->contentSize();
            widths[column] = wholeMax(widths[column], size.width);
            columnHeight = static_cast<int>(static_cast<float>(columnHeight) + size.height + 5);
        }
        heights[column] = columnHeight;
        width += static_cast<int>(widths[column]) + 10;
    }
    const CGSize s = CCDirector::sharedDirector()->winSize();
    // With integer division, -(111/2) is -55. The first column centres its items at -55 + 30 =
    // -25. The next column starts at -55 + 60 + 5 = 10 and centres at 10 + 20 = 30, since 41/2 is
    // 20.
    float x = static_cast<float>(-(width / 2));
    for (size_t column = 0, i = 0; column < columns; ++column) {
        // Subtracting s.height/2 below cancels the window term, so the first item sits at half its
        // column's measured height. Each next item sits lower by its predecessor's height plus 10.
        float y = (static_cast<float>(heights[column]) + s.height) / 2;
        unsigned columnWidth = 0;
        for (unsigned k = 0; k < rowsPerColumn[column]; ++k) {
            CCMenuItem* child = item(i++);
            const CGSize size = child->contentSize();
            columnWidth = wholeMax(columnWidth, size.width);
            child->setPosition(CGPoint{x + static_cast<float>(widths[column] / 2), y - s.height / 2});
            y -= size.height + 10;
        }
        x += static_cast<float>(columnWidth + 5);
    }
}

// ---- colour ----

void CCMenu::setColor(ccColor3B color) {
    // Only current items take the colour; items added later keep their own, and items without
    // CCRGBAProtocol are skipped.
    color_ = color;
    for (uint32_t i = 0; i < itemCount(); ++i)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(item(i))) rgba->setColor(color);
}

void CCMenu::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    for (uint32_t i = 0; i < itemCount(); ++i)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(item(i))) rgba->setOpacity(opacity);
}

}  // namespace glimward
