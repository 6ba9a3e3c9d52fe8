/*
 * Implements the slide-in panel base. init builds the transparent backdrop, the inner layer, the
 * background and the close button, runs customSetup and parks the panel off screen. openPanel
 * attaches the panel, and showLayer slides it up while the backdrop fades to kDimOpacity.
 * hideLayer reverses this, and layerHidden runs when the slide ends. Each panel counts itself once
 * in forcePriorityHolders while it holds the dispatcher's force priority, and gives it up on
 * close, exit or destruction, so force priority is switched off only when the last holder lets go.
 */
#include "SlideInLayer.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTouchDispatcher.h"

using namespace engine;

namespace {

// Panels holding the dispatcher's force priority; it goes off when the last one lets go.
int forcePriorityHolders = 0;

CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }

}  // namespace

SlideInLayer::~SlideInLayer() { releaseForcePriority(); }

void SlideInLayer::logInitFailure(const char* name) { CCLog("%s: the panel could not be set up", name); }

void SlideInLayer::openPanel(SlideInLayer* panel, CCNode* parent) {
    if (!panel) return;
    // A null parent falls back to the running scene; with no scene, the panel is not shown.
    if (!parent) parent = CCDirector::sharedDirector()->getRunningScene();
    if (!parent) return;
    // Set after init, so the instant exitLayer inside init does not remove the new panel.
    panel->setRemoveOnExit(true);
    parent->addChild(panel, kPanelZ);
    panel->showLayer();
}

void SlideInLayer::takeForcePriority() {
    // The flag stops repeated calls from counting one panel twice, while the dispatcher settings
    // are reapplied on every call.
    if (!m_holdsForcePriority) {
        m_holdsForcePriority = true;
        ++forcePriorityHolders;
    }
    CCTouchDispatcher* dispatcher = touchDispatcher();
    dispatcher->setForcePrio(true);
    dispatcher->setTargetPrio(kForcedTouchPriority);
}

void SlideInLayer::releaseForcePriority() {
    if (!m_holdsForcePriority) return;
    m_holdsForcePriority = false;
    // Clamped at zero, so the count never stays negative.
    if (--forcePriorityHolders <= 0) {
        forcePriorityHolders = 0;
        touchDispatcher()->setForcePrio(false);
    }
}

bool SlideInLayer::init() {
    takeForcePriority();
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float f = director->getIPadScaleFactor();
    // The layer starts fully transparent, and enterLayer fades it to kDimOpacity. On failure, the
    // priority taken above is given back so the count stays balanced.
    if (!initWithColor(ccColor4B{0, 0, 0, 0}, win.width, win.height)) {
        releaseForcePriority();
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);

    m_internalLayer = CCLayer::create();
    addChild(m_internalLayer);

    const float backgroundY = win.height / 2 - 240 * f;
    if (CCSprite* background = CCSprite::createWithSpriteFrameName("pauseBG_001.png")) {
        background->setAnchorPoint(CCPoint(0.5f, 0));
        background->setPosition(CCPoint(win.width / 2, backgroundY));
        // Widens the background by the ratio of the width scale factor to the overall scale
        // factor.
        background->setScaleX(director->getScreenScaleFactorW() / director->getScreenScaleFactor());
        m_internalLayer->addChild(background, -2);
    }
    addBottomFiller(backgroundY);

    m_closeButtonSprite = CCSprite::createWithSpriteFrameName("startBtn_001.png");
    m_menu = CCMenu::create();
    if (m_closeButtonSprite) {
        m_closeButton =
            CCMenuItemSpriteExtra::create(m_closeButtonSprite, nullptr, this, menu_selector(SlideInLayer::hideLayer));
        m_closeButton->setClickSound("click08.caf");
        m_closeButton->setScale(0.85f);
        m_closeButton->setOriginalScale(0.85f);
        m_menu->addChild(m_closeButton);
    }
    m_menu->setPosition(CCPoint(win.width / 2, win.height / 2 + 210 * f));

    m_shownPosition = CCPoint(0, 0);
    // The hidden position is one window height lower, so the inner layer starts fully off screen.
    m_hiddenPosition = CCPoint(m_shownPosition.x, m_shownPosition.y - win.height);

    // customSetup runs before the close menu is added, so the close menu, at z 10, lies over
    // subclass content added at a lower z.
    customSetup();
    m_internalLayer->addChild(m_menu, 10);
    // Parks the panel hidden and invisible without animation. layerHidden does not remove it here,
    // because m_removeOnExit is still false.
    exitLayer(true);
    return true;
}

void SlideInLayer::addBottomFiller(float backgroundY) {
    CCDirector* director = CCDirector::sharedDirector();
    // Skipped when the maximum screen scale factor is 1.
    if (director->getScreenScaleFactorMax() == 1.0f) return;
    const CCSize win = director->getWinSize();
    // The filler height is the window height minus 480 times the factor, plus 4. For example,
    // height 568 at factor 1 gives 92, so the filler spans from 90 points below the background's
    // bottom to 2 points above it.
    const float s = win.height - 480 * director->getIPadScaleFactor() + 4;
    if (s <= 0) return;
    // Reaches two points up into the background so no seam shows on tall screens.
    CCLayerColor* filler = CCLayerColor::create(ccColor4B{0, 0, 0, 255}, win.width, s);
    filler->setPosition(CCPoint(0, backgroundY - s + 2));
    m_internalLayer->addChild(filler, -3);
}

void SlideInLayer::showLayer() {
    enableUI();
    enterLayer(false);
}

void SlideInLayer::hideLayer(CCObject*) {
    // Keypad and priority are released before the delegate hears of the close; then input stops
    // and the slide-out begins.
    setKeypadEnabled(false);
    releaseForcePriority();
    if (m_delegate) m_delegate->willHideLayer(this);
    disableUI();
    exitLayer(false);
}

void SlideInLayer::enterLayer(bool instant) {
    // Stopping the inner layer's actions cancels a pending layerHidden from an unfinished
    // slide-out, which would otherwise hide or remove the panel that has just reopened.
    m_internalLayer->stopAllActions();
    layerVisible();
    if (instant) {
        m_internalLayer->setPosition(m_shownPosition);
        setOpacity(kDimOpacity);
        enterAnimFinished();
        return;
    }
    // A 0.5 s ease-in-out slide with rate 2, followed by enterAnimFinished.
    m_internalLayer->runAction(
        CCSequence::createWithTwoActions(CCEaseInOut::create(CCMoveTo::create(kSlideDuration, m_shownPosition), 2.0f),
                                         CCCallFunc::create(this, callfunc_selector(SlideInLayer::enterAnimFinished))));
    // The dimming is this layer's own action: stop a fade-out still running from a quick close.
    stopAllActions();
    setOpacity(0);
    runAction(CCFadeTo::create(kSlideDuration, kDimOpacity));
}

void SlideInLayer::exitLayer(bool instant) {
    m_internalLayer->stopAllActions();
    if (instant) {
        m_internalLayer->setPosition(m_hiddenPosition);
        setOpacity(0);
        layerHidden();
        return;
    }
    // layerHidden runs only when the slide ends, not when the close starts.
    m_internalLayer->runAction(
        CCSequence::createWithTwoActions(CCEaseInOut::create(CCMoveTo::create(kSlideDuration, m_hiddenPosition), 2.0f),
                                         CCCallFunc::create(this, callfunc_selector(SlideInLayer::layerHidden))));
    stopAllActions();
    runAction(CCFadeTo::create(kSlideDuration, 0));
}

void SlideInLayer::layerVisible() { setVisible(true); }

void SlideInLayer::layerHidden() {
    setVisible(false);
    // Only panels marked to remove on exit are taken out of their parent, with cleanup.
    if (m_removeOnExit && getParent()) removeFromParentAndCleanup(true);
}

void SlideInLayer::disableUI() { m_menu->setTouchEnabled(false); }

void SlideInLayer::enableUI() { m_menu->setTouchEnabled(true); }

void SlideInLayer::keyBackClicked() { hideLayer(nullptr); }

void SlideInLayer::onExit() {
    // A panel that leaves with its scene, without closing, must not leave the cap on the next screen.
    releaseForcePriority();
    CCLayerColor::onExit();
}

void SlideInLayer::draw() {
    // Drawing of the backdrop is skipped while it is fully transparent.
    if (getOpacity() != 0) CCLayerColor::draw();
}

// Claims every touch that reaches it. Because it is registered as swallowing, the screens behind
// receive none of them.
bool SlideInLayer::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void SlideInLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void SlideInLayer::ccTouchEnded(CCTouch*, CCEvent*) {}

void SlideInLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Registered at kTouchPriority, INT_MIN + 3, next to the forced value INT_MIN + 2.
void SlideInLayer::registerWithTouchDispatcher() { touchDispatcher()->addTargetedDelegate(this, kTouchPriority, true); }
