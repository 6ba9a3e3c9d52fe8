#pragma once
// One of the three quick slots of the item select screen: empty, or holding a page item whose icon
// it shows (touchable and draggable).
#include "BaseMenuItem.h"
#include "CCMenuItemSpriteExtra.h"

namespace glimward {

class SlotMenuItem : public BaseMenuItem, public CCMenuItemSpriteExtraDelegate {
public:
    static constexpr int kZMenu = 1;

    // Autoreleased.
    static SlotMenuItem* createFromItemInstance(ItemInstance* item);

    void customSetup() override;
    void updateItem() override;
    // False, and nothing changes, while the slot holds an item.
    bool loadItem(MVMenuItem* item);
    // The held item goes back to its page.
    void unloadItem();
    // Its icon leaves the slot while it is dragged.
    void pickedUpItem();
    void onTouch() override;
    void onSelected() override { BaseMenuItem::onSelected(); }

    MVMenuItem* loadedItem() const { return loadedItem_; }
    CCMenuItemSpriteExtra* menuItem() const { return menuItem_; }

private:
    CCMenuItemSpriteExtra* menuItem_ = nullptr;  // in the menu
    MVMenuItem* loadedItem_ = nullptr;           // not retained: the screen owns the page items
};

}  // namespace glimward
