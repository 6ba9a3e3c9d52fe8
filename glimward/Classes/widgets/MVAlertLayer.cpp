/*
 * Builds and runs the modal alert. createLayerWithParent runs initBase (backdrop, inner layer,
 * empty menu), then lays out the frame, title, message and buttons inside the inner layer, and
 * show attaches the alert to a scene and animates it in. Touches are claimed at top priority and
 * passed to the menu one tracked touch at a time, while onEnter and onExit push and pop the
 * back-key handler. A button press goes through clicked, which tells the delegate and removes the
 * alert, so each path that can remove it first retains and autoreleases the alert to keep it alive
 * until the current call returns.
 */
#include "MVAlertLayer.h"

#include <algorithm>

#include "AppDelegate.h"
#include "ButtonSprite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "nodes/CCScene.h"
#include "CCSpriteScale9.h"
#include "platform/CCTouchDispatcher.h"
#include "TextArea.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr uint8_t kBackdropOpacity = 150;
// The button's box is as tall as the font's line while its text sits 4 points low: at full size the
// bundle's gold font reaches the box's lower edge, so the captions are drawn a little smaller.
constexpr float kButtonMaxScale = 0.8f;
constexpr int kButtonMaxLength = 90;

// A null sprite gives a null item, which initLayerWithParent treats as a missing bundle resource.
CCMenuItemSpriteExtra* alertButton(const std::string& text, MVAlertLayer* alert, void (MVAlertLayer::*action)()) {
    ButtonSprite* sprite = ButtonSprite::buttonSpriteWithString(text, kButtonMaxLength, 0, kButtonMaxScale, false);
    if (!sprite) return nullptr;
    return CCMenuItemSpriteExtra::itemFromNormalSprite(sprite, nullptr, alert, action);
}

}  // namespace

MVAlertLayer* MVAlertLayer::createLayerWithParent(MVAlertLayerProtocol* parent, const std::string& title,
                                                  const std::string& message, const std::string& button1,
                                                  const char* button2) {
    auto* alert = new MVAlertLayer();
    return ccAutoreleased(alert, alert->initLayerWithParent(parent, title, message, button1, button2));
}

// The gap is at most 15 and shrinks as the pair nears the panel width. Example: widths 100 and 120
// give (250-220)/2 = 15; widths 110 and 120 give 10.
float MVAlertLayer::buttonGap(float widthSum) { return std::min(15.0f, (kPanelWidth - widthSum) / 2); }

bool MVAlertLayer::initBase(MVAlertLayerProtocol* parent) {
    // The backdrop is black at opacity 150; show starts it at 0 and tweens it back up.
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, kBackdropOpacity})) return false;
    setIsTouchEnabled(true);
    pParent_ = parent;
    internalLayer_ = CCLayer::node();
    addChild(internalLayer_);
    // The menu is not added here: initLayerWithParent, or a subclass, must add and place it.
    menu_ = CCMenu::menuWithItems(std::initializer_list<CCMenuItem*>{});
    return menu_ != nullptr;
}

bool MVAlertLayer::initLayerWithParent(MVAlertLayerProtocol* parent, const std::string& title,
                                       const std::string& message, const std::string& button1, const char* button2) {
    if (!initBase(parent)) return false;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    TextArea* text = TextArea::createTextAreaWithString(message, 210, 0, CGPoint{0.5f, 0.5f}, "chatFont.fnt");
    CCSpriteScale9* frame = CCSpriteScale9::spriteWithFile("square01_001.png", 16, 16);
    CCLabelBMFont* titleLabel = CCLabelBMFont::labelWithString(title, "goldFont.fnt");
    CCMenuItemSpriteExtra* first = alertButton(button1, this, &MVAlertLayer::onBtn1);
    CCMenuItemSpriteExtra* second = button2 ? alertButton(button2, this, &MVAlertLayer::onBtn2) : nullptr;
    // Every resource is checked before anything is added to the inner layer, so a failure leaves
    // no half-built panel.
    if (!text || !frame || !titleLabel || !first || (button2 && !second)) {
        platform::logLine("MVAlertLayer: the bundle lacks the alert's panel, fonts or button background");
        return false;
    }

    // Example: a message 40 points high gives a 160-point panel, while a 10-point message stays at
    // the minimum of 140.
    const float h = std::max(kMinPanelHeight, static_cast<float>(text->textHeight()) + 120);
    // This is the bottom edge of the vertically centred panel; the title, message and menu are all
    // placed from it.
    const float panelY = (win.height - h) / 2;
    internalLayer_->addChild(text, 3);
    frame->scale9(CGSize{kPanelWidth, h});
    frame->setPosition(CGPoint{win.width / 2, win.height / 2});
    internalLayer_->addChild(frame, 1);
    titleLabel->setAnchorPoint(CGPoint{0.5f, 1});
    // The title hangs from its top anchor, 20 points below the panel's top edge.
    titleLabel->setPosition(CGPoint{win.width / 2, panelY + h - 20});
    titleLabel->setScale(0.9f);
    internalLayer_->addChild(titleLabel, 3);
    text->setAnchorPoint(CGPoint{0.5f, 0.5f});
    text->setPosition(CGPoint{win.width / 2, panelY + h / 2 + 5});

    // At z 2 the menu sits over the frame (z 1) and under the title and message (z 3).
    internalLayer_->addChild(menu_, 2);
    menu_->addChild(first);
    if (second) {
        menu_->addChild(second);
        // Padding is set only for two buttons; a single button keeps the menu's own placement.
        menu_->alignItemsHorizontallyWithPadding(buttonGap(first->contentSize().width + second->contentSize().width));
    }
    // The button row sits 30 points above the panel's bottom edge.
    menu_->setPosition(CGPoint{win.width / 2, panelY + 30});
    return true;
}

void MVAlertLayer::show() {
    // A scene given through setTargetScene wins over the running scene. With neither, the alert is
    // logged and not attached.
    CCNode* target = targetScene_ ? targetScene_ : CCDirector::sharedDirector()->runningScene();
    if (!target) {
        platform::logLine("MVAlertLayer: no scene to show the alert on");
        return;
    }
    // The inner layer grows from 0.1 to full size with an elastic ease. At the same time, the
    // backdrop tweens from 0 to 150 over 0.14 s through setValueForKey.
    internalLayer_->setScale(0.1f);
    internalLayer_->runAction(CCEaseElasticOut::actionWithAction(CCScaleTo::actionWithDuration(0.5f, 1.0f), 0.6f));
    // A zValue_ of 0 means unset and falls back to kDefaultZ.
    target->addChild(this, zValue_ ? zValue_ : kDefaultZ);
    setOpacity(0);
    runAction(CCActionTween::actionWithDuration(0.14f, "opacity", 0, kBackdropOpacity));
}

// Receives the tween's "opacity" key and turns the tweened float into a byte; any other key goes
// to the base class.
bool MVAlertLayer::setValueForKey(const std::string& key, float value) {
    if (key != "opacity") return CCLayerColor::setValueForKey(key, value);
    setOpacity(ccByteFromFloat(value));
    return true;
}

void MVAlertLayer::clicked(bool second) {
    // The delegate may drop its last hold on us or show another alert from inside the call.
    retain()->autorelease();
    if (pParent_) pParent_->MVAlert(this, second);
    // Removal comes after the delegate call, so the delegate still sees the alert attached.
    removeFromParentAndCleanup(true);
}

void MVAlertLayer::onBtn1() { clicked(false); }
void MVAlertLayer::onBtn2() { clicked(true); }

// Activates the menu's first child, which is button1 as added in initLayerWithParent. A menu with
// no children ignores the key.
void MVAlertLayer::keyBackClicked() {
    if (!menu_->children() || menu_->children()->count() == 0) return;
    static_cast<CCMenuItem*>(menu_->children()->objectAtIndex(0))->activate();
}

void MVAlertLayer::onEnter() {
    CCLayerColor::onEnter();
    // The handler is keyed by this alert and popped in onExit, so it lives only while the alert is
    // on stage.
    AppDelegate::get()->backKeys().push(this, [this] {
        retain()->autorelease();  // the press removes the alert
        keyBackClicked();
    });
}

void MVAlertLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
}

void MVAlertLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool MVAlertLayer::ccTouchBegan(UITouch* touch, UIEvent* event) {
    // A second finger while one is tracked is swallowed but never reaches the menu.
    if (trackedTouch_) return true;
    // Only a touch the menu accepts is tracked. Returning true in every case swallows all touches,
    // so nothing under the alert receives them.
    if (menu_->ccTouchBegan(touch, event)) trackedTouch_ = touch;
    return true;
}

void MVAlertLayer::ccTouchMoved(UITouch* touch, UIEvent* event) {
    if (touch == trackedTouch_) menu_->ccTouchMoved(touch, event);
}

void MVAlertLayer::ccTouchEnded(UITouch* touch, UIEvent* event) {
    if (touch != trackedTouch_) return;
    // Cleared before forwarding, because the menu can press a button, which removes the alert.
    trackedTouch_ = nullptr;
    // A button may remove the alert.
    retain()->autorelease();
    menu_->ccTouchEnded(touch, event);
}

void MVAlertLayer::ccTouchCancelled(UITouch* touch, UIEvent* event) {
    if (touch != trackedTouch_) return;
    trackedTouch_ = nullptr;
    menu_->ccTouchCancelled(touch, event);
}

}  // namespace glimward
