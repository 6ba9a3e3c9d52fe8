/*
 * Builds and runs the modal popup. create passes a default width to init. init sizes the panel
 * from the message's text height, then places the frame, title, message and buttons around the
 * screen centre. show adds the popup to a scene with a scale-in and fade-in. A button or the back
 * key leads to answer, which calls the delegate and removes the popup. A swallowing,
 * always-claiming touch handler passes only one touch at a time to the button menu.
 */
#include "MVAlertLayer.h"

#include "ButtonSprite.h"
#include "CCActionEase.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScale9Sprite.h"
#include "CCScene.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "TextArea.h"

#include <algorithm>

using namespace engine;
using engine::extension::CCScale9Sprite;

MVAlertLayer* MVAlertLayer::create(MVAlertLayerProtocol* delegate, const char* title, const char* text,
                                   const char* button1Text, const char* button2Text) {
    // The default width is 250 scaled by the iPad factor.
    return create(delegate, title, text, button1Text, button2Text,
                  250 * CCDirector::sharedDirector()->getIPadScaleFactor());
}

MVAlertLayer* MVAlertLayer::create(MVAlertLayerProtocol* delegate, const char* title, const char* text,
                                   const char* button1Text, const char* button2Text, float width) {
    MVAlertLayer* layer = new MVAlertLayer();
    if (!layer->init(delegate, title, text, button1Text, button2Text, width)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MVAlertLayer::init(MVAlertLayerProtocol* delegate, const char* title, const char* text, const char* button1Text,
                        const char* button2Text, float width) {
    // The backdrop is black at opacity 150, and show fades back to this value.
    if (!initWithColor(ccColor4B{0, 0, 0, 150})) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_backKeyIsBtn2 = false;
    m_delegate = delegate;

    CCDirector* director = CCDirector::sharedDirector();
    const float f = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();

    m_internalLayer = CCLayer::create();
    addChild(m_internalLayer, 0);

    // The message wraps to the width minus 60 scaled points, e.g. 190 for width 250 at factor 1.
    // It is built before the frame because its height sizes the panel.
    TextArea* message = TextArea::create(text ? text : "", width - 60 * f, 0, CCPoint(0.5f, 0.5f), "chatFont.fnt");
    const float messageHeight = message ? static_cast<float>(message->getTextHeight()) : 0.0f;
    if (message) m_internalLayer->addChild(message, 3);

    // The panel is at least 140 high, e.g. a message 50 high gives max(140, 170) = 170. A missing
    // message gives 140.
    const float height = std::max(140 * f, messageHeight + 120 * f);
    // The panel is centred vertically, e.g. a window 320 high and a panel 170 high give panelY 75,
    // a title top at 225 and buttons at 105.
    const float panelY = (win.height - height) / 2;

    if (CCScale9Sprite* frame = CCScale9Sprite::create("square01_001.png", CCRect(0, 0, 94 * f, 94 * f))) {
        frame->setContentSize(CCSize(width, height));
        m_internalLayer->addChild(frame, 1);
        frame->setPosition(CCPoint(win.width / 2, win.height / 2));
    }
    if (CCLabelBMFont* titleLabel = CCLabelBMFont::create(title ? title : "", "goldFont.fnt")) {
        titleLabel->setAnchorPoint(CCPoint(0.5f, 1.0f));
        titleLabel->setPosition(CCPoint(win.width / 2, panelY + height - 20 * f));
        m_internalLayer->addChild(titleLabel, 3);
        titleLabel->setScale(0.9f);
    }
    if (message) {
        message->setAnchorPoint(CCPoint(0.5f, 0.5f));
        message->setPosition(CCPoint(win.width / 2, panelY + height / 2 + 5));
    }

    m_menu = CCMenu::create();
    m_internalLayer->addChild(m_menu, 2);
    float buttonsWidth = addButton(button1Text, menu_selector(MVAlertLayer::onBtn1));
    if (button2Text) buttonsWidth += addButton(button2Text, menu_selector(MVAlertLayer::onBtn2));
    // Padding applies only when two buttons exist. It is half the spare width, capped at 15 scaled
    // points, e.g. (250 - 180) / 2 = 35 becomes 15.
    if (m_menu->getChildrenCount() >= 2)
        m_menu->alignItemsHorizontallyWithPadding(std::min((width - buttonsWidth) / 2, 15 * f));
    m_menu->setPosition(CCPoint(win.width / 2, panelY + 30 * f));
    m_claimedTouchID = -1;
    return true;
}

// Subclasses that build their own contents start here with an empty internal layer and menu. They
// keep the same touch routing.
bool MVAlertLayer::initAlert(unsigned char opacity) {
    if (!initWithColor(ccColor4B{0, 0, 0, opacity})) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_internalLayer = CCLayer::create();
    m_menu = CCMenu::create();
    // A layer or menu that cannot be created makes init fail.
    if (!m_internalLayer || !m_menu) return false;
    addChild(m_internalLayer, 0);
    m_internalLayer->addChild(m_menu, 10);
    m_claimedTouchID = -1;
    return true;
}

float MVAlertLayer::addButton(const char* text, SEL_MenuHandler selector) {
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    ButtonSprite* sprite = ButtonSprite::create(text ? text : "", static_cast<int>(90 * f), 0, 1.0f, false);
    if (!sprite) return 0;
    CCMenuItemSpriteExtra* item = CCMenuItemSpriteExtra::create(sprite, nullptr, this, selector);
    if (!item) return 0;
    m_menu->addChild(item);
    // A button that cannot be created adds 0 to the total width.
    return sprite->getContentSize().width;
}

void MVAlertLayer::show() {
    // The current opacity is read before it is set to 0 so the fade returns to it.
    const unsigned char opacity = getOpacity();
    m_internalLayer->setScale(0.1f);
    m_internalLayer->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f), 0.6f));
    CCNode* parent = m_targetScene ? m_targetScene : CCDirector::sharedDirector()->getRunningScene();
    // A z value of 0 counts as unset and becomes 105.
    if (m_zValue == 0) m_zValue = kDefaultZ;
    if (parent) parent->addChild(this, m_zValue);
    setOpacity(0);
    runAction(CCFadeTo::create(0.14f, opacity));
    setVisible(true);
}

void MVAlertLayer::answer(bool btn2) {
    // Leaving the tree may free the popup while a dispatcher still walks its handlers.
    retain();
    autorelease();
    // The delegate hears the answer while the popup is still in the tree.
    if (m_delegate) m_delegate->MVAlert(this, btn2);
    removeFromParentAndCleanup(true);
}

void MVAlertLayer::onBtn1(CCObject*) { answer(false); }

void MVAlertLayer::onBtn2(CCObject*) { answer(true); }

void MVAlertLayer::keyBackClicked() {
    // The keypad is turned off first, so a second back press cannot answer again.
    setKeypadEnabled(false);
    answer(m_backKeyIsBtn2);
}

void MVAlertLayer::registerWithTouchDispatcher() {
    // The handler swallows touches and is registered at the lowest but one int priority.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool MVAlertLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // Only the first touch that the menu accepts is tracked, and -1 means none. Returning true for
    // every touch claims it, so nothing under the popup reacts.
    if (m_claimedTouchID == -1 && m_menu->ccTouchBegan(touch, event)) m_claimedTouchID = touch->getID();
    return true;
}

void MVAlertLayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    if (touch->getID() == m_claimedTouchID) m_menu->ccTouchMoved(touch, event);
}

void MVAlertLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    if (touch->getID() != m_claimedTouchID) return;
    // The claim is cleared before the menu runs a button's action, and that action may remove the
    // popup.
    m_claimedTouchID = -1;
    m_menu->ccTouchEnded(touch, event);
}

void MVAlertLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    if (touch->getID() != m_claimedTouchID) return;
    // A cancelled touch ends the menu's tracking too, so the next touch reaches the buttons.
    m_claimedTouchID = -1;
    m_menu->ccTouchCancelled(touch, event);
}
