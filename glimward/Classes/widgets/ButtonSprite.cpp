/*
 * Lays out a text button: a bitmap-font label over a nine-slice background, redone each time the
 * text changes. initWithString stores the limits, makes both children and passes the text to
 * setString. setString scales the label, sizes the background from it and gives this sprite the
 * background's size. When the button already sits in a press-animated menu item, that item takes
 * the same size too.
 */
#include "ButtonSprite.h"

#include <algorithm>

#include "labels/CCLabelBMFont.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCSpriteScale9.h"
#include "base/ccCreate.h"

namespace glimward {

ButtonSprite* ButtonSprite::buttonSpriteWithString(const std::string& text, int maxLen, int minLen, float maxScale,
                                                   bool lockW) {
    auto* button = new ButtonSprite();
    return ccAutoreleased(button, button->initWithString(text, maxLen, minLen, maxScale, lockW));
}

bool ButtonSprite::initWithString(const std::string& text, int maxLen, int minLen, float maxScale, bool lockW) {
    if (!CCSprite::init()) return false;
    maxLen_ = static_cast<float>(maxLen);
    minLen_ = static_cast<float>(minLen);
    maxScale_ = maxScale;
    lockW_ = lockW;
    // The label starts empty because setString at the end of init fills it, so all layout happens
    // in one place.
    btnLabel_ = CCLabelBMFont::labelWithString("", "goldFont.fnt");
    bgImage_ = CCSpriteScale9::spriteWithFile("buttonBG2.png", 16, 16);
    if (!btnLabel_ || !bgImage_) return false;
    addChild(btnLabel_, 1);
    addChild(bgImage_, 0);
    bgImage_->scale9(CGSize{16, 16});
    setString(text);
    return true;
}

void ButtonSprite::setString(const std::string& text) {
    // Scale goes back to 1 first, so a shrink from the previous text does not carry over and the
    // scale read below starts at 1.
    btnLabel_->setScale(1);
    btnLabel_->setString(text);
    const CGSize labelSize = btnLabel_->contentSize();
    float scale = btnLabel_->scale();
    // Example: a label 200 wide with maxLen 150 gives 0.75. A maxLen of 0 turns the shrink off.
    if (maxLen_ > 0 && labelSize.width > maxLen_) scale = maxLen_ / labelSize.width;
    scale = std::min(scale, maxScale_);
    btnLabel_->setScale(scale);

    const float scaledWidth = labelSize.width * scale;
    const float width = lockW_ ? maxLen_ : (scaledWidth < minLen_ ? minLen_ : scaledWidth);
    // The height comes from the unscaled label height, while the width comes from the scaled width
    // or the locked length.
    bgImage_->scale9(CGSize{width + 16, labelSize.height + 4});

    const CGSize size = bgImage_->contentSize();
    setContentSize(size);
    btnLabel_->setPosition(CGPoint{size.width / 2, size.height / 2 - 4});
    bgImage_->setPosition(CGPoint{size.width / 2, size.height / 2});
    // The item centred its image at creation, so after the resize this sprite is put back at the
    // item's centre.
    if (auto* item = dynamic_cast<CCMenuItemSpriteExtra*>(parent())) {
        item->setContentSize(size);
        setPosition(CGPoint{size.width / 2, size.height / 2});
    }
}

void ButtonSprite::setColor(ccColor3B color) {
    // The sprite's own init sets a colour before the parts exist.
    if (btnLabel_) btnLabel_->setColor(color);
    if (bgImage_) bgImage_->setColor(color);
}

}  // namespace glimward
