/*
 * Shows one of up to three child image nodes according to the item's state. updateImagesVisibility
 * sets the resting view from the enabled flag, while selected and unselected switch between the
 * normal and selected images during a press. Colour and opacity go to each image that has an RGBA
 * side. Every image setter goes through replaceImage, which adds the new child under its tag
 * before removing the old one with cleanup.
 */
#include "CCMenuItemSprite.h"

#include <initializer_list>

namespace engine {

namespace {

void show(CCNode* image, bool visible) {
    if (image)
        image->setVisible(visible);
}

CCRGBAProtocol* rgbaOf(CCNode* image) { return dynamic_cast<CCRGBAProtocol*>(image); }

}  // namespace

CCMenuItemSprite::~CCMenuItemSprite() = default;

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* target,
                                           SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                           SEL_MenuHandler selector) {
    CCMenuItemSprite* item = new CCMenuItemSprite();
    if (!item->initFromNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemSprite::initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, CCObject* target,
                                            SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector))
        return false;
    // The normal image is set first so the later setters' checks against it can reject a selected
    // or disabled image that is the same node.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
    return true;
}

void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag) {
    // The new image is added before the old one is removed; a null image removes the old node and
    // leaves the slot empty.
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) {
    if (image == m_pNormalImage)
        return;
    replaceImage(m_pNormalImage, image, kNormalTag);
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
    // Re-setting the same node would give it two places in the tree.
    if (image == m_pNormalImage || image == m_pSelectedImage)
        return;
    replaceImage(m_pSelectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
    if (image == m_pNormalImage || image == m_pDisabledImage)
        return;
    replaceImage(m_pDisabledImage, image, kDisableTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::setColor(const ccColor3B& color) {
    for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage})
        if (CCRGBAProtocol* rgba = rgbaOf(image))
            rgba->setColor(color);
}

const ccColor3B& CCMenuItemSprite::getColor() {
    // The colour is returned by reference, so the fallback must outlive the call, which a static
    // does.
    static const ccColor3B kWhite = {255, 255, 255};
    CCRGBAProtocol* rgba = rgbaOf(m_pNormalImage);
    return rgba ? rgba->getColor() : kWhite;
}

void CCMenuItemSprite::setOpacity(unsigned char opacity) {
    for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage})
        if (CCRGBAProtocol* rgba = rgbaOf(image))
            rgba->setOpacity(opacity);
}

unsigned char CCMenuItemSprite::getOpacity() {
    CCRGBAProtocol* rgba = rgbaOf(m_pNormalImage);
    return rgba ? rgba->getOpacity() : 255;
}

void CCMenuItemSprite::updateImagesVisibility() {
    // A disabled item with no disabled image still shows its normal image, and the selected image
    // is hidden in every resting state.
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    show(m_pNormalImage, !showDisabled);
    show(m_pSelectedImage, false);
    show(m_pDisabledImage, showDisabled);
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    // Without a normal image, a press changes only the flag, not the images.
    if (!m_pNormalImage)
        return;
    show(m_pDisabledImage, false);
    if (m_pSelectedImage) {
        show(m_pNormalImage, false);
        show(m_pSelectedImage, true);
    } else {
        // With no selected image, the normal image stays visible while pressed.
        show(m_pNormalImage, true);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (!m_pNormalImage)
        return;
    show(m_pNormalImage, true);
    show(m_pSelectedImage, false);
    show(m_pDisabledImage, false);
}

void CCMenuItemSprite::setEnabled(bool enabled) {
    // Returning on no change skips a redundant visibility refresh.
    if (m_bEnabled == enabled)
        return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace engine
