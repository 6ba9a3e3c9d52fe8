#pragma once
// One ware of the gold shop: its icon as a toggle (highlighted while selected, dimmed when sold
// out) with its price under it. Touching it tells the shop, which keeps the selection.
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class CCMenu;
class CCMenuItemToggler;
class CCSpriteFrame;
class ItemInstance;
class MVShopLayer;
class PriceLabel;

class ShopMenuItem : public CCSprite {
public:
    // Autoreleased; null (logged) when the icon's frame or the price's pictures are missing.
    static ShopMenuItem* createItemFromShopDef(ItemInstance* item);
    bool initItemFromShopDef(ItemInstance* item);
    ~ShopMenuItem() override;
    bool setupItem();

    void onTouch();
    void onSelect();
    // Enabled, toggled off, visible.
    void resetMenuItem();
    // Toggled on; nothing while disabled.
    void select();
    void setIsTouchEnabled(bool enabled);
    // Toggled off and disabled, with the dimmed icon.
    void deactivateItem();
    void updateCount();
    static CCSpriteFrame* spriteFrameForCount(int count);

    ItemInstance* item() const { return item_; }
    CCMenuItemToggler* toggler() const { return toggler_; }
    PriceLabel* priceLabel() const { return priceLabel_; }
    MVShopLayer* delegate() const { return delegate_; }
    void setDelegate(MVShopLayer* delegate) { delegate_ = delegate; }

private:
    ItemInstance* item_ = nullptr;  // retained
    CCSprite* spriteNormal_ = nullptr;
    CCSprite* spriteSelected_ = nullptr;
    CCMenuItemToggler* toggler_ = nullptr;
    CCMenu* menu_ = nullptr;
    CCSprite* countSprite_ = nullptr;  // null when the bundle has no count badges
    PriceLabel* priceLabel_ = nullptr;
    MVShopLayer* delegate_ = nullptr;  // not retained: the shop owns its wares
};

}  // namespace glimward
