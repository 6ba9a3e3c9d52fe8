#pragma once
// A ware's price in the gold shop: the number and a gem beside it, centred together on the node's
// origin, one point apart, the gem raised by 5.
#include "nodes/CCNode.h"

namespace glimward {

class CCLabelBMFont;
class CCSprite;

class PriceLabel : public CCNode {
public:
    // Autoreleased; null (logged) without "goldFont.fnt" or the "gem_green.png" frame.
    static PriceLabel* priceLabelWithPrice(int price);
    bool initLabelWithPrice(int price);
    void setPrice(int price);

    CCLabelBMFont* label() const { return priceLabel_; }
    CCSprite* coin() const { return coinSprite_; }

private:
    CCLabelBMFont* priceLabel_ = nullptr;  // children
    CCSprite* coinSprite_ = nullptr;
};

}  // namespace glimward
