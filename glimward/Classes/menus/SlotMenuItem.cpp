/*
 * A quick slot that shows either its empty frame or the icon of the page item loaded into it.
 * customSetup wraps the icon sprite in a one-item menu. loadItem and unloadItem change the held
 * item, and both end in updateItem, which redraws the slot and sets the lock that keeps a second
 * item out.
 */
#include "SlotMenuItem.h"

#include "menus/CCMenu.h"
#include "ItemInstance.h"
#include "MVMenuItem.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

const char* const kSlotFrame = "interface_item_slot.png";

}  // namespace

SlotMenuItem* SlotMenuItem::createFromItemInstance(ItemInstance* item) {
    auto* made = new SlotMenuItem();
    return ccAutoreleased(made, made->initWithItemInstance(item));
}

void SlotMenuItem::customSetup() {
    // The icon sprite becomes the touchable item, and the slot is its delegate.
    menuItem_ = CCMenuItemSpriteExtra::itemFromNormalSprite(spriteNormal_, nullptr, this, &SlotMenuItem::onTouch);
    menuItem_->setDelegate(this);
    menu_ = CCMenu::menuWithItems(menuItem_);
    menu_->setPosition(CGPointZero);
    menuItem_->setPosition(CGPointZero);
    addChild(menu_, kZMenu);
    // The background shows the slot frame, under the menu at kZMenu.
    showSpriteFrame(bgSprite_, kSlotFrame);
}

void SlotMenuItem::updateItem() {
    // isLocked_ ends true exactly when an item is held; a held item without an instance shows
    // "icon_none.png".
    isLocked_ = false;
    menuItem_->setVisible(true);
    if (loadedItem_) {
        isLocked_ = true;
        ItemInstance* entry = loadedItem_->item();
        showSpriteFrame(spriteNormal_, entry ? entry->iconName() : std::string("icon_none.png"));
    } else {
        menuItem_->setVisible(false);
        showSpriteFrame(spriteNormal_, kSlotFrame);
    }
}

bool SlotMenuItem::loadItem(MVMenuItem* item) {
    // A null item is refused like a second one.
    if (isLocked_ || !item) return false;
    loadedItem_ = item;
    item->setIsLoaded(true);
    updateItem();
    return true;
}

void SlotMenuItem::unloadItem() {
    if (!loadedItem_) return;
    MVMenuItem* item = loadedItem_;
    // The item is reset and marked unloaded before the delegate hears of it. loadedItem_ is
    // cleared only after that, so updateItem then shows the empty frame.
    item->setIsLoaded(false);
    item->resetMenuItem();
    if (delegate_) delegate_->unloadItem(item);
    loadedItem_ = nullptr;
    updateItem();
}

void SlotMenuItem::pickedUpItem() {
    // The item stays held, so the slot stays locked while its icon is hidden.
    if (loadedItem_) menuItem_->setVisible(false);
}

void SlotMenuItem::onTouch() {
    if (loadedItem_ && delegate_) delegate_->setDescriptionForItem(loadedItem_);
}

}  // namespace glimward
