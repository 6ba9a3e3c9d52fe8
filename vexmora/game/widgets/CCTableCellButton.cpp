/*
 * Builds a touchable row button without a menu. create centres the optional image on the layer's
 * origin and sizes the layer to match it. ccTouchBegan claims a touch only when the layer and all
 * its ancestors are visible and the point lands in the image's rectangle. press darkens the image
 * while the touch is held, if darkening is on. ccTouchEnded fires the callback only when the press
 * was live and the release is still over the image. setColor records the resting tint that press
 * restores.
 */
#include "CCTableCellButton.h"

#include "CCDirector.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

using namespace engine;

CCTableCellButton* CCTableCellButton::create(CCNode* image, CCObject* target, SEL_CallFuncO selector) {
    CCTableCellButton* button = new CCTableCellButton();
    // The button is autoreleased at once, so callers must add it to a parent or retain it.
    button->autorelease();
    button->m_pTarget = target;
    button->m_pSelector = selector;
    button->m_pImage = image;
    if (image) {
        image->setAnchorPoint(CCPoint(0.5f, 0.5f));
        image->setPosition(CCPoint(0, 0));
        button->addChild(image);
        button->setContentSize(image->getContentSize());
    } else {
        button->setContentSize(CCSize(0, 0));
    }
    button->setTouchEnabled(true);
    return button;
}

void CCTableCellButton::registerWithTouchDispatcher() {
    // With swallowing on, a touch this button claims is not passed on to later handlers.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -128, true);
}

void CCTableCellButton::setColor(const ccColor3B& color) {
    m_color = color;
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pImage))
        rgba->setColor(color);
}

void CCTableCellButton::press(bool pressed) {
    m_bPressed = pressed;
    if (!m_bShouldDarken)
        return;
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_pImage))
        rgba->setColor(pressed ? ccColor3B{150, 150, 150} : m_color);
}

bool CCTableCellButton::containsTouch(CCTouch* touch) {
    if (!m_pImage)
        return false;
    const CCPoint local =
        m_pImage->convertToNodeSpace(CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()));
    const CCSize size = m_pImage->getContentSize();
    return CCRect(0, 0, size.width, size.height).containsPoint(local);
}

bool CCTableCellButton::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // A hidden button, row or table rejects the touch.
    for (CCNode* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    if (!containsTouch(touch))
        return false;
    press(true);
    return true;
}

void CCTableCellButton::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    // The flag is read before press(false) clears it.
    const bool fires = m_bPressed && containsTouch(touch);
    press(false);
    if (fires && m_pTarget && m_pSelector)
        (m_pTarget->*m_pSelector)(this);
}

void CCTableCellButton::ccTouchCancelled(CCTouch* touch, CCEvent* event) { press(false); }
