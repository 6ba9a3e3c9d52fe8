/*
 * Holds the dimmed confirmation over the shop and passes its two answers back to the shop before
 * removing itself.
 */
#include "BuyItemLayer.h"

#include "ShopLayer.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Out of 255, so the black backdrop only lightly darkens the shop.
constexpr uint8_t kBackdropOpacity = 75;

}  // namespace

BuyItemLayer* BuyItemLayer::createLayerWithParent(ShopLayer* parent, CCNode* item) {
    auto* layer = new BuyItemLayer();
    return ccAutoreleased(layer, layer->initLayerWithParent(parent, item));
}

bool BuyItemLayer::initLayerWithParent(ShopLayer* parent, CCNode* item) {
    if (!initWithColor(ccc4(0, 0, 0, kBackdropOpacity))) return false;
    pParent = parent;
    itemToBuy_ = item;
    return true;
}

void BuyItemLayer::onBuy() {
    // removeFromParentAndCleanup may drop the last hold on this layer. The extra retain, paid back
    // when the pool drains, keeps it alive until the method returns. The shop gets its buttons
    // back before the purchase runs.
    retain()->autorelease();  // the removal below drops the shop's hold
    if (pParent) {
        pParent->enableButtons();
        pParent->purchaseItem(itemToBuy_);
    }
    removeFromParentAndCleanup(true);
}

void BuyItemLayer::onCancel() {
    retain()->autorelease();
    if (pParent) pParent->enableButtons();
    removeFromParentAndCleanup(true);
}

}  // namespace glimward
