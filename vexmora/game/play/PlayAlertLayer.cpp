/*
 * A base for modal popups, where initAlert must run first to build the backdrop, the internal
 * layer and the button menu. show pops the internal layer in, adds the popup to a scene and fades
 * the backdrop in. Touches are taken at a very low priority value and swallowed, and each one
 * reaches the button menu only while the menu has claimed it.
 */
#include "PlayAlertLayer.h"

#include "CCActionEase.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCScene.h"
#include "CCTouchDispatcher.h"
#include "PlayMenu.h"

using namespace engine;

bool PlayAlertLayer::initAlert(unsigned char opacity)
{
    if (!CCLayerColor::initWithColor(ccColor4B{0, 0, 0, opacity}))
        return false;
    backdropOpacity = opacity;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    internalLayer = CCLayer::create();
    buttonMenu = PlayMenu::create();
    if (!internalLayer || !buttonMenu)
        return false;
    addChild(internalLayer);
    // The menu gets its touches only through the forwarding below.
    buttonMenu->setRegistersItself(false);
    return true;
}

void PlayAlertLayer::show()
{
    internalLayer->setScale(0.1f);
    internalLayer->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f), 0.6f));
    // If there is neither a target scene nor a running scene, the popup still animates but is
    // never added.
    CCNode* parent = targetScene ? targetScene : CCDirector::sharedDirector()->getRunningScene();
    if (parent)
        parent->addChild(this, kAlertZOrder);
    // The backdrop fades from 0 to the opacity given to initAlert over 0.14 s.
    setOpacity(0);
    runAction(CCFadeTo::create(0.14f, backdropOpacity));
    setVisible(true);
}

void PlayAlertLayer::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kAlertPriority, true);
}

bool PlayAlertLayer::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    // Every touch is claimed, even one outside any button. The menu's own answer decides whether
    // the rest of that touch is forwarded.
    menuTracking = buttonMenu->ccTouchBegan(touch, event);
    return true;
}

void PlayAlertLayer::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (menuTracking)
        buttonMenu->ccTouchMoved(touch, event);
}

void PlayAlertLayer::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (!menuTracking)
        return;
    menuTracking = false;
    // The button may close the popup; keep it alive until the menu is done.
    retain();
    buttonMenu->ccTouchEnded(touch, event);
    release();
}

void PlayAlertLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    if (menuTracking)
        buttonMenu->ccTouchCancelled(touch, event);
    // The flag is cleared either way, so the next touch starts fresh.
    menuTracking = false;
}
