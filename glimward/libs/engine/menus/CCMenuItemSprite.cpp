/*
 * Builds menu items from up to three image nodes and changes which one is visible as the item is
 * selected, unselected, enabled or disabled. The factory methods create an item, run one of the
 * two init paths (target-selector invocation or block) and pass the init result to ccAutoreleased.
 * Both init paths end in setImages, which sends each node through replaceImage so that it becomes
 * a child anchored at the origin. The three image members are the only state. They are read by
 * show and by the colour and opacity methods, which reach a node only when it also implements
 * CCRGBAProtocol.
 */
#include "menus/CCMenuItemSprite.h"

namespace glimward {

namespace {

// Yields null both for a null node and for a node that does not implement CCRGBAProtocol, so
// callers need only one check.
CCRGBAProtocol* rgba(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

}  // namespace

CCMenuItemSprite* CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected) {
    return itemFromNormalSprite(normal, selected, nullptr, ccMenuItemBlock());
}

CCMenuItemSprite* CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected, ccMenuItemBlock block) {
    return itemFromNormalSprite(normal, selected, nullptr, std::move(block));
}

CCMenuItemSprite* CCMenuItemSprite::itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                         ccMenuItemBlock block) {
    auto* item = new CCMenuItemSprite();
    return ccAutoreleased(item, item->initFromNormalSprite(normal, selected, disabled, std::move(block)));
}

bool CCMenuItemSprite::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            const ccMenuInvocation& invocation) {
    if (!CCMenuItem::initWithInvocation(invocation)) return false;
    setImages(normal, selected, disabled);
    return true;
}

bool CCMenuItemSprite::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            ccMenuItemBlock block) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    setImages(normal, selected, disabled);
    return true;
}

void CCMenuItemSprite::setImages(CCNode* normal, CCNode* selected, CCNode* disabled) {
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // The item's size follows the normal image only; with a null normal image the size is left
    // unchanged.
    if (normalImage_) setContentSize(normalImage_->contentSize());
}

// Comparing first keeps the same node from being removed and re-added. A null image just empties
// the slot after the old child is removed. The slot is updated last, so it names the current
// child.
void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, bool visible) {
    if (image == slot) return;
    if (image) {
        // Anchoring at the origin lines every image up with the item's bottom-left corner.
        image->setAnchorPoint(CGPointZero);
        image->setVisible(visible);
    }
    if (slot) removeChild(slot, true);
    if (image) addChild(image);
    slot = image;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) { replaceImage(normalImage_, image, true); }
void CCMenuItemSprite::setSelectedImage(CCNode* image) { replaceImage(selectedImage_, image, false); }
void CCMenuItemSprite::setDisabledImage(CCNode* image) { replaceImage(disabledImage_, image, false); }

void CCMenuItemSprite::show(bool normal, bool selected, bool disabled) {
    if (normalImage_) normalImage_->setVisible(normal);
    if (selectedImage_) selectedImage_->setVisible(selected);
    if (disabledImage_) disabledImage_->setVisible(disabled);
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    // Without a selected image the normal image stays visible, so selecting shows no change; with
    // one, only the selected image is shown.
    show(!selectedImage_, selectedImage_ != nullptr, false);
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    show(true, false, false);
}

void CCMenuItemSprite::setIsEnabled(bool enabled) {
    CCMenuItem::setIsEnabled(enabled);
    // A disabled item with no disabled image falls back to the normal image, so it looks the same
    // as an enabled one.
    if (enabled)
        show(true, false, false);
    else if (disabledImage_)
        show(false, false, true);
    else
        show(true, false, false);
}

ccColor3B CCMenuItemSprite::color() const {
    CCRGBAProtocol* normal = rgba(normalImage_);
    // White and full opacity are returned when the normal image is null or has no colour.
    return normal ? normal->color() : ccColor3B{255, 255, 255};
}

uint8_t CCMenuItemSprite::opacity() const {
    CCRGBAProtocol* normal = rgba(normalImage_);
    return normal ? normal->opacity() : 255;
}

void CCMenuItemSprite::setColor(ccColor3B color) {
    // Images that are null or lack CCRGBAProtocol are skipped, so every tintable image gets the
    // same colour.
    for (CCNode* image : {normalImage_, selectedImage_, disabledImage_})
        if (CCRGBAProtocol* target = rgba(image)) target->setColor(color);
}

void CCMenuItemSprite::setOpacity(uint8_t opacity) {
    for (CCNode* image : {normalImage_, selectedImage_, disabledImage_})
        if (CCRGBAProtocol* target = rgba(image)) target->setOpacity(opacity);
}

}  // namespace glimward
