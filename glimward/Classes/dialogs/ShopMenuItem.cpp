/*
 * Builds one ware cell of the gold shop around a retained ItemInstance: a toggler menu made of the
 * icon and its "_on" variant, an optional count badge, and a PriceLabel. A touch on the toggler
 * goes to the delegate's selectItem. The shop then switches the toggler with select, resetMenuItem
 * or deactivateItem.
 */
#include "ShopMenuItem.h"

#include "menus/CCMenu.h"
#include "CCMenuItemToggler.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ItemInstance.h"
#include "MVShopLayer.h"
#include "PriceLabel.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The icon's frame name with ".png" replaced by the suffix.
std::string iconVariant(const std::string& icon, const char* suffix) {
    // Cuts at the last ".png", or appends the suffix to the whole name when there is none. For
    // example, "sword.png" and "sword" both become "sword_on.png".
    const size_t dot = icon.rfind(".png");
    return (dot == std::string::npos ? icon : icon.substr(0, dot)) + suffix;
}

CCSpriteFrame* frameNamed(const std::string& name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

}  // namespace

ShopMenuItem* ShopMenuItem::createItemFromShopDef(ItemInstance* item) {
    auto* ware = new ShopMenuItem();
    return ccAutoreleased(ware, ware->initItemFromShopDef(item));
}

bool ShopMenuItem::initItemFromShopDef(ItemInstance* item) {
    if (!item || !init()) return false;
    item_ = item;
    // Retained for the whole life of the cell and released in the destructor.
    item_->retain();
    return setupItem();
}

ShopMenuItem::~ShopMenuItem() {
    if (item_) item_->release();
}

bool ShopMenuItem::setupItem() {
    // The cell draws no texture of its own; only its children show.
    setTextureRect(CGRectZero);
    const std::string icon = item_->iconName();
    const std::string on = iconVariant(icon, "_on.png");
    spriteNormal_ = CCSprite::spriteWithSpriteFrameName(icon);
    // Falls back to the normal icon when no "_on" frame exists.
    spriteSelected_ = CCSprite::spriteWithSpriteFrameName(frameNamed(on) ? on : icon);
    priceLabel_ = PriceLabel::priceLabelWithPrice(item_->price());
    if (!spriteNormal_ || !spriteSelected_ || !priceLabel_) {
        platform::logLine("ShopMenuItem: no icon \"" + icon + "\" or no price label for " + item_->itemID());
        return false;
    }
    toggler_ = CCMenuItemToggler::itemFromNormalSprite(spriteNormal_, spriteSelected_, this, &ShopMenuItem::onTouch);
    menu_ = CCMenu::menuWithItems({toggler_});
    menu_->setPosition(CGPointMake(0, 30));
    addChild(menu_);
    // The badge exists only if the "count_num_0.png" frame does, and it starts hidden after its
    // first update.
    if (CCSpriteFrame* badge = spriteFrameForCount(0)) {
        countSprite_ = CCSprite::spriteWithSpriteFrame(badge);
        countSprite_->setPosition(CGPointMake(30, 40));
        addChild(countSprite_);
        updateCount();
        countSprite_->setVisible(false);
    }
    priceLabel_->setPosition(CGPointMake(0, -2));
    priceLabel_->setAnchorPoint(CGPointMake(0.5f, 1));
    priceLabel_->setScale(0.8f);
    addChild(priceLabel_, 10);
    return true;
}

void ShopMenuItem::onTouch() {
    if (delegate_) delegate_->selectItem(this);
}

void ShopMenuItem::onSelect() { onTouch(); }

void ShopMenuItem::resetMenuItem() {
    toggler_->setIsEnabled(true);
    // This also re-enables a ware that deactivateItem had disabled.
    toggler_->toggle(false);
    toggler_->setVisible(true);
}

void ShopMenuItem::select() {
    // A disabled (sold-out) ware never shows as selected.
    if (!toggler_->isEnabled()) return;
    toggler_->toggle(true);
    toggler_->setVisible(true);
}

void ShopMenuItem::setIsTouchEnabled(bool enabled) { menu_->setIsTouchEnabled(enabled); }

void ShopMenuItem::deactivateItem() {
    toggler_->toggle(false);
    toggler_->setIsEnabled(false);
    // The dimmed icon replaces the normal image only when an "_off" frame exists.
    if (CCSprite* dimmed = CCSprite::spriteWithSpriteFrameName(iconVariant(item_->iconName(), "_off.png")))
        toggler_->normalButton()->setNormalImage(dimmed);
}

void ShopMenuItem::updateCount() {
    if (!countSprite_) return;
    if (item_->isUsable() && item_->isConsumable()) {
        if (CCSpriteFrame* frame = spriteFrameForCount(item_->count())) countSprite_->setDisplayFrame(frame);
    } else {
        // Wares that are not both usable and consumable get an empty badge rect.
        countSprite_->setTextureRect(CGRectZero);
    }
}

CCSpriteFrame* ShopMenuItem::spriteFrameForCount(int count) {
    // Counts 0 to 9 each have their own frame, and every count above 9 shares the "9plus" frame.
    return frameNamed(count > 9 ? std::string("count_num_9plus.png") : "count_num_" + std::to_string(count) + ".png");
}

}  // namespace glimward
