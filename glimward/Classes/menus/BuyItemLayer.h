#pragma once
// The buy confirmation's backdrop over the alternative shop: Buy asks the shop to purchase the ware,
// Cancel only closes; both give the shop its buttons back.
#include "nodes/CCLayer.h"

namespace glimward {

class ShopLayer;

class BuyItemLayer : public CCLayerColor {
public:
    // Autoreleased.
    static BuyItemLayer* createLayerWithParent(ShopLayer* parent, CCNode* item);
    bool initLayerWithParent(ShopLayer* parent, CCNode* item);
    void onBuy();
    void onCancel();

    ShopLayer* shopParent() const { return pParent; }
    CCNode* itemToBuy() const { return itemToBuy_; }

private:
    ShopLayer* pParent = nullptr;  // not retained: the shop outlives its confirmation
    CCNode* itemToBuy_ = nullptr;  // plain reference
};

}  // namespace glimward
