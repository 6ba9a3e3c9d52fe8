/*
 * Draws a number in goldFont with a rotated gem beside it. setPrice rewrites the number and
 * re-centres the pair on the node's origin.
 */
#include "PriceLabel.h"

#include "labels/CCLabelBMFont.h"
#include "sprites/CCSprite.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

PriceLabel* PriceLabel::priceLabelWithPrice(int price) {
    auto* label = new PriceLabel();
    return ccAutoreleased(label, label->initLabelWithPrice(price));
}

bool PriceLabel::initLabelWithPrice(int price) {
    if (!init()) return false;
    priceLabel_ = CCLabelBMFont::labelWithString(std::to_string(price), "goldFont.fnt");
    coinSprite_ = CCSprite::spriteWithSpriteFrameName("gem_green.png");
    if (!priceLabel_ || !coinSprite_) {
        platform::logLine("PriceLabel: the bundle lacks \"goldFont.fnt\" or \"gem_green.png\"");
        return false;
    }
    coinSprite_->setRotation(45);
    addChild(priceLabel_);
    addChild(coinSprite_, 20);
    setPrice(price);
    return true;
}

void PriceLabel::setPrice(int price) {
    priceLabel_->setString(std::to_string(price));
    // The node's width stays 0 and its height follows the label, so middle is half the label's
    // height.
    setContentSize(CGSizeMake(0, priceLabel_->contentSize().height));
    const float labelWidth = priceLabel_->contentSize().width;
    const float coinWidth = coinSprite_->textureRect().size.width * coinSprite_->scale();
    const float middle = contentSize().height / 2;
    // Example: a 40-wide label and a 20-wide gem. The label is centred at -10 and spans -30 to 10,
    // and the gem is centred at 21 and spans 11 to 31, one point apart.
    priceLabel_->setPosition(CGPointMake(-coinWidth / 2, middle));
    coinSprite_->setPosition(CGPointMake(labelWidth / 2 + 1, middle + 5));
}

}  // namespace glimward
