#pragma once
// A full-window layer of menu items that takes one touch at a time as a targeted, swallowing
// touch delegate (priority -128): the item under the finger is selected while the finger stays
// on it and activated when the finger is lifted over it. Lays its items out in a column, a row
// or a grid, and hands its colour and opacity to its items.
#include <initializer_list>
#include <vector>

#include "nodes/CCLayer.h"
#include "nodes/CCProtocols.h"

namespace glimward {

class CCMenuItem;

enum tCCMenuState {
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

// The touch priority of every menu: asked before plain layers.
constexpr int kCCMenuTouchPriority = -128;

class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    // Autoreleased; the items in order (null entries end the list).
    static CCMenu* menuWithItems(std::initializer_list<CCMenuItem*> items);
    template <class... More>
    static CCMenu* menuWithItems(CCMenuItem* first, More... more) {
        return menuWithItems({first, static_cast<CCMenuItem*>(more)...});
    }
    // Refused: a menu is made with its items.
    bool init() override;
    // Window-sized, centred on the window, touch on; the items get z 0, 1, 2...
    bool initWithItems(std::initializer_list<CCMenuItem*> items);

    using CCLayer::addChild;
    // Only menu items.
    void addChild(CCNode* child, int z, int tag) override;
    // A selected item that leaves the menu is forgotten, so the touch's end cannot reach it.
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;
    void onExit() override;

    // One item per line, centred on the menu's position, the first at the top (or the left).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);
    // Rows from the top, each number the items of one row spread over the window's width.
    void alignItemsInColumns(const std::vector<unsigned>& columnsPerRow);
    // Columns from the left, each number the items of one column.
    void alignItemsInRows(const std::vector<unsigned>& rowsPerColumn);

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;

    int state() const { return state_; }
    CCMenuItem* selectedItem() const { return selectedItem_; }

protected:
    // The first visible, enabled item (lowest z) whose content holds the touch, in its own space.
    CCMenuItem* itemForTouch(UITouch* touch);

private:
    bool isShownWithAncestors() const;
    // Stops unless the counts group the items exactly (none zero, none left over, none half
    // full); answers the number of groups the items fill.
    size_t checkGroups(const std::vector<unsigned>& counts, const char* zeroMessage) const;
    CCMenuItem* item(uint32_t index) const;
    uint32_t itemCount() const;

    int state_ = kCCMenuStateWaiting;
    CCMenuItem* selectedItem_ = nullptr;  // not owned
    uint8_t opacity_ = 0;
    ccColor3B color_{0, 0, 0};
};

}  // namespace glimward
