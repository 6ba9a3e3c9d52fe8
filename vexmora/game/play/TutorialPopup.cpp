/*
 * Builds a modal page from one image file: the picture sits above the screen's centre, with a menu
 * holding a hidden Next button below it. show plays a sound and, after one second, reveals the
 * button with an elastic scale. Next, or the back key, calls the registered target once and
 * removes the popup, whose destructor unloads the image's texture.
 */
#include "TutorialPopup.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCSprite.h"
#include "CCTextureCache.h"
#include "GameSoundManager.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "platform/Log.h"

using namespace engine;

TutorialPopup* TutorialPopup::layerWithFile(const char* fileName) {
    TutorialPopup* popup = new TutorialPopup();
    if (popup->initWithFile(fileName)) {
        popup->autorelease();
        return popup;
    }
    // The failure of any step is logged with the file name and yields null.
    platform::logLine(std::string("TutorialPopup: cannot show ") + (fileName ? fileName : "(null)"));
    delete popup;
    return nullptr;
}

bool TutorialPopup::initWithFile(const char* file) {
    if (!file || !initAlert(150)) return false;
    fileName = file;
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float s = director->getIPadScaleFactor();
    CCSprite* picture = CCSprite::create(file);
    if (!picture) return false;
    picture->setPosition(CCPoint(win.width / 2, win.height / 2 + 30 * s));
    m_internalLayer->addChild(picture, 1);

    nextButton = CCMenuItemSpriteExtra::create(CCSprite::createWithSpriteFrameName("nextBtn_001.png"), nullptr, this,
                                               menu_selector(TutorialPopup::onNext));
    if (!nextButton) return false;
    m_menu->addChild(nextButton);
    // The button sits 35 scaled points below the picture's bottom edge.
    m_menu->setPosition(
        CCPoint(picture->getPosition().x, picture->getPosition().y - picture->getContentSize().height / 2 - 35 * s));
    nextButton->setVisible(false);
    return true;
}

TutorialPopup::~TutorialPopup() {
    // Children are removed first so no sprite still uses the texture when it is dropped from the
    // cache.
    removeAllChildrenWithCleanup(true);
    // Each picture is loaded when shown and dropped when its page closes.
    if (!fileName.empty()) CCTextureCache::sharedTextureCache()->removeTextureForKey(fileName.c_str());
}

void TutorialPopup::registerForCallback(SEL_CallFuncO selector, CCObject* target) {
    // The callback runs only when both a selector and a target were given.
    hasCallback = selector && target;
    callbackSelector = selector;
    callbackTarget = target;
}

void TutorialPopup::show() {
    MVAlertLayer::show();
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(1.0f), CCCallFunc::create(this, callfunc_selector(TutorialPopup::showNextButton))));
    GameSoundManager::sharedManager()->playEffect("showTutorial.caf", 1.0f, 0.0f, 0.8f);
}

void TutorialPopup::showNextButton() {
    nextButton->setScale(0.1f);
    nextButton->setVisible(true);
    nextButton->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f), 0.6f));
}

void TutorialPopup::onNext(CCObject*) {
    // Turning the keypad off first keeps a second back press from running this again while the
    // popup goes away.
    setKeypadEnabled(false);
    // The menu that fired this is still on the stack; the popup outlives it until the pool drains.
    retain();
    autorelease();
    if (hasCallback) (callbackTarget->*callbackSelector)(this);
    removeFromParentAndCleanup(true);
}

void TutorialPopup::keyBackClicked() { onNext(nullptr); }
