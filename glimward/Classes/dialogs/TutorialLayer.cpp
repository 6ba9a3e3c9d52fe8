/*
 * Builds a dimmed full-window colour layer that holds a grey panel, the tutorial's message faded
 * in at the centre, and a close button at the panel's top-left corner. The panel is scaled to fill
 * the window less fixed margins, and its scaled size is kept in bgWidth_ and bgHeight_. Closing,
 * by the button or by the back-key handler, resumes the play world if there is one and then
 * removes the layer. onEnter pushes the back-key handler and onExit pops it, so the handler exists
 * only while the layer is on stage.
 */
#include "TutorialLayer.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "TextArea.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The alpha is 200 of 255, so the paused level still shows faintly through the backdrop.
constexpr uint8_t kBackdropOpacity = 200;
// Margins in points: 25 on each side, 40 below the window's top and 20 above its bottom.
constexpr float kPanelLeft = 25, kPanelTopGap = 40, kPanelBottomGap = 20;

}  // namespace

TutorialLayer* TutorialLayer::createTutorialLayer(const platform::PlistValue& tutorial) {
    auto* layer = new TutorialLayer();
    return ccAutoreleased(layer, layer->initTutorialLayer(tutorial));
}

bool TutorialLayer::initTutorialLayer(const platform::PlistValue& tutorial) {
    if (!initWithColor(ccColor4B{0, 0, 0, kBackdropOpacity})) return false;
    setIsTouchEnabled(true);
    const CGSize win = CCDirector::sharedDirector()->winSize();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    CCSprite* close = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    mainArea_ = CCSprite::spriteWithFile("colorSquare.png");
    // The message is read from the tutorial's "tutorialMessage" key and wrapped at kTextWidth,
    // which is 200.
    text_ = TextArea::createTextAreaWithString(levelString(tutorial, "tutorialMessage"), kTextWidth, 0, CGPoint{0, 1},
                                              "chatFont.fnt");
    // All three are made before this check, and a missing one aborts init before any child is
    // added.
    if (!close || !mainArea_ || !text_) {
        platform::logLine("TutorialLayer: the bundle lacks \"Button_Exit.png\", \"colorSquare.png\" or \"chatFont.fnt\"");
        return false;
    }
    menu_ = CCMenu::menuWithItems({CCMenuItemSprite::itemFromNormalSprite(close, nullptr, this, &TutorialLayer::onResume)});
    addChild(menu_, 2);

    mainArea_->setAnchorPoint(CGPointMake(0, 1));
    mainArea_->setPosition(CGPointMake(kPanelLeft, win.height - kPanelTopGap));
    mainArea_->setColor(ccc3(75, 75, 75));
    bgWidth_ = mainArea_->contentSize().width;
    bgHeight_ = mainArea_->contentSize().height;
    // Sized in points, whatever the picture's resolution.
    const float scaleX = (win.width - 2 * kPanelLeft) / bgWidth_;
    const float scaleY = (win.height - kPanelTopGap - kPanelBottomGap) / bgHeight_;
    mainArea_->setScaleX(scaleX);
    mainArea_->setScaleY(scaleY);
    // bgWidth_ and bgHeight_ become the panel's on-screen size. For a 480x320 window and a 32x32
    // picture, scaleX = 430/32 = 13.4375 and scaleY = 260/32 = 8.125, giving 430x260.
    bgWidth_ *= scaleX;
    bgHeight_ *= scaleY;
    addChild(mainArea_, 1);
    // This puts the menu's origin at the panel's top-left corner, since the panel is anchored at
    // (0, 1).
    menu_->setPosition(mainArea_->position());

    addChild(text_, 5);
    text_->setAnchorPoint(CGPointMake(0.5f, 1));
    // Anchored at its top centre, the text starts at half the window's height and runs downward.
    text_->setPosition(CGPointMake(win.width / 2, win.height / 2));
    // The text is hidden first so that the 0.4-second fade starts from nothing.
    text_->hideAll();
    text_->fadeIn(0.4f, false);
    return true;
}

void TutorialLayer::onResume() {
    retain()->autorelease();  // removeMe takes the layer out of its parent
    // With no play world the layer is still removed.
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->resume();
    removeMe();
}

void TutorialLayer::removeMe() { removeFromParentAndCleanup(true); }

void TutorialLayer::onEnter() {
    CCLayerColor::onEnter();
    // The handler captures this, so onExit must pop it before the layer is gone.
    AppDelegate::get()->backKeys().push(this, [this] { onResume(); });
}

void TutorialLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
}

}  // namespace glimward
