/*
 * Wraps any node as a label item. The label is added as a child at anchor zero and sizes the item,
 * and colour and opacity reach it only when it has an RGBA side. Pressing runs a tagged scale-up
 * action and releasing scales back. Disabling swaps the label's colour for the disabled colour and
 * keeps the old one to restore.
 */
#include "CCMenuItemLabel.h"

#include "CCActionInterval.h"

namespace engine {

CCMenuItemLabel::~CCMenuItemLabel() = default;

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemLabel* item = new CCMenuItemLabel();
    if (!item->initWithLabel(label, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    if (!initWithTarget(target, selector))
        return false;
    m_fOriginalScale = 1.0f;
    m_tColorBackup = ccColor3B{255, 255, 255};
    m_tDisabledColor = ccColor3B{126, 126, 126};
    setLabel(label);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* label) {
    if (label == m_pLabel)
        return;
    // The new label is added before the old one is removed; a null label only removes the old one
    // and leaves the content size as it was.
    if (label) {
        addChild(label);
        label->setAnchorPoint(CCPoint(0, 0));
        setContentSize(label->getContentSize());
    }
    if (m_pLabel)
        removeChild(m_pLabel, true);
    m_pLabel = label;
}

void CCMenuItemLabel::setOpacity(unsigned char opacity) {
    if (CCRGBAProtocol* rgba = labelRGBA())
        rgba->setOpacity(opacity);
}

unsigned char CCMenuItemLabel::getOpacity() {
    CCRGBAProtocol* rgba = labelRGBA();
    return rgba ? rgba->getOpacity() : 255;
}

void CCMenuItemLabel::setColor(const ccColor3B& color) {
    if (CCRGBAProtocol* rgba = labelRGBA())
        rgba->setColor(color);
}

const ccColor3B& CCMenuItemLabel::getColor() {
    CCRGBAProtocol* rgba = labelRGBA();
    return rgba ? rgba->getColor() : m_tColorBackup;
}

void CCMenuItemLabel::activate() {
    if (!m_bEnabled)
        return;
    // The zoom is cancelled and the resting scale restored before the handler runs, so the handler
    // sees the item at its normal size.
    stopAllActions();
    setScale(m_fOriginalScale);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected() {
    if (!m_bEnabled)
        return;
    CCMenuItem::selected();
    // A running zoom means the scale is mid-animation, so m_fOriginalScale keeps the earlier
    // resting value; otherwise the current scale becomes the resting one. Example: scale 1 zooms
    // to 1.2 over 0.1 s.
    if (CCAction* zoom = getActionByTag(kCCZoomActionTag))
        stopAction(zoom);
    else
        m_fOriginalScale = getScale();
    CCAction* zoomIn = CCScaleTo::create(0.1f, m_fOriginalScale * 1.2f);
    zoomIn->setTag(kCCZoomActionTag);
    runAction(zoomIn);
}

void CCMenuItemLabel::unselected() {
    if (!m_bEnabled)
        return;
    CCMenuItem::unselected();
    stopActionByTag(kCCZoomActionTag);
    CCAction* zoomOut = CCScaleTo::create(0.1f, m_fOriginalScale);
    zoomOut->setTag(kCCZoomActionTag);
    runAction(zoomOut);
}

void CCMenuItemLabel::setEnabled(bool enabled) {
    if (m_bEnabled != enabled) {
        if (CCRGBAProtocol* rgba = labelRGBA()) {
            if (!enabled) {
                m_tColorBackup = rgba->getColor();
                rgba->setColor(m_tDisabledColor);
            } else {
                rgba->setColor(m_tColorBackup);
            }
        }
    }
    CCMenuItem::setEnabled(enabled);
}

}  // namespace engine
