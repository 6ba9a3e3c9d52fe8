/*
 * Builds one entry of the item pages from an item instance. It stacks two buttons at the entry's
 * origin in one menu: a toggler showing the icon and its highlight, and a sprite button showing
 * the dimmed icon that starts disabled. A tap on either button reaches the delegate's selectItem.
 * onLoad swaps the toggler for the dimmed button while the entry sits in a slot, and resetMenuItem
 * and select bring the toggler back for entries that are not loaded.
 */
#include "MVMenuItem.h"

#include "menus/CCMenu.h"
#include "CCMenuItemToggler.h"
#include "ItemInstance.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Everything from the last ".png" on is dropped before the suffix goes on: "potion.png" with
// "_on.png" gives "potion_on.png", and a name with no ".png" keeps all of it ("potion" gives
// "potion_on.png").
std::string withSuffix(const std::string& icon, const char* suffix) {
    const size_t dot = icon.rfind(".png");
    return (dot == std::string::npos ? icon : icon.substr(0, dot)) + suffix;
}

}  // namespace

std::string MVMenuItem::highlightName(const std::string& icon) { return withSuffix(icon, "_on.png"); }
std::string MVMenuItem::dimmedName(const std::string& icon) { return withSuffix(icon, "_off.png"); }

MVMenuItem* MVMenuItem::createFromItemInstance(ItemInstance* item) {
    auto* made = new MVMenuItem();
    return ccAutoreleased(made, made->initWithItemInstance(item));
}

void MVMenuItem::customSetup() {
    toggler_ = CCMenuItemToggler::itemFromNormalSprite(spriteNormal_, spriteSelected_, this, &MVMenuItem::onTouch);
    toggler_->setDelegate(this);
    // The retain keeps the background sprite alive between leaving its old parent and being taken
    // by the new button, and the release afterwards hands the hold over to that button.
    bgSprite_->retain();
    bgSprite_->removeFromParentAndCleanup(false);
    menuItem_ = CCMenuItemSprite::itemFromNormalSprite(bgSprite_, nullptr, this, &MVMenuItem::onSelect);
    bgSprite_->release();
    // The dimmed button stays inert until onLoad, so only the toggler answers taps on an unloaded
    // entry.
    menuItem_->setIsEnabled(false);
    menu_ = CCMenu::menuWithItems(menuItem_, toggler_);
    // All three sit at zero, so both buttons overlap exactly on the entry.
    menu_->setPosition(CGPointZero);
    menuItem_->setPosition(CGPointZero);
    toggler_->setPosition(CGPointZero);
    addChild(menu_);
}

void MVMenuItem::updateItem() {
    updateDict();
    // An entry with no item instance shows "icon_none.png" and its "_on" and "_off" variants.
    const std::string icon = item_ ? item_->iconName() : std::string("icon_none.png");
    showSpriteFrame(spriteNormal_, icon);
    showSpriteFrame(spriteSelected_, highlightName(icon));
    showSpriteFrame(bgSprite_, dimmedName(icon));
    updateCount();
}

void MVMenuItem::onTouch() {
    // A tap on an inactive entry goes to the delegate. A tap on the already active one is only
    // turned back on, unless the entry is locked.
    if (!toggler_->isActive()) {
        if (delegate_) delegate_->selectItem(this);
    } else if (!isLocked_) {
        toggler_->toggle(true);
    }
}

void MVMenuItem::onSelect() {
    if (delegate_) delegate_->selectItem(this);
}

void MVMenuItem::onLoad() {
    menuItem_->setIsEnabled(true);
    toggler_->setVisible(false);
}

void MVMenuItem::resetMenuItem() {
    // A loaded entry keeps its dimmed button and hidden toggler.
    if (isLoaded_) return;
    toggler_->setIsEnabled(true);
    toggler_->toggle(false);
    toggler_->setVisible(true);
    menuItem_->setIsEnabled(false);
}

void MVMenuItem::select() {
    // A hidden toggler means the entry is loaded, so it is left dimmed.
    if (!toggler_->visible()) return;
    toggler_->setIsEnabled(true);
    toggler_->toggle(true);
    toggler_->setVisible(true);
    menuItem_->setIsEnabled(false);
}

}  // namespace glimward
