/*
 * Runs a timed tutorial for one challenge type: init lays out the panel, the hidden Replay and
 * Next buttons, a demo board and the title, then schedules startDemo. startDemo creates the
 * challenge's icon and flies it into place, and playDemo plays the challenge on the board and then
 * shows the buttons. Next calls the registered callback and removes the popup. Replay swaps this
 * popup for a fresh one of the same type and passes the callback on to it. challengeType and
 * panelPosition are set in init and read by each later step.
 */
#include "ChallengeTutPopup.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "ChallengeObject.h"
#include "ChallengeSprite.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "TutorialGrid.h"
#include "platform/Log.h"

using namespace engine;

namespace {
// In points times the iPad factor.
constexpr float kPanelWidth = 245;
// The panel is centred 50s above the window's middle, so its edges lie 145s above and below that
// point.
constexpr float kPanelHeight = 290;
}  // namespace

ChallengeTutPopup* ChallengeTutPopup::create(int type) {
    ChallengeTutPopup* popup = new ChallengeTutPopup();
    if (popup->init(type)) {
        popup->autorelease();
        return popup;
    }
    // Reached when init fails: a missing button frame, or a demo board that cannot be made.
    platform::logLine("ChallengeTutPopup: cannot show the tutorial of challenge type " + std::to_string(type));
    delete popup;
    return nullptr;
}

const char* ChallengeTutPopup::titleForType(int type) {
    static const char* const titles[] = {"Invert Row", "Unknown",   "Step Left", "Step Right",
                                         "Step Up",    "Step Down", "Row Left",  "Row Right"};
    // Types 3 to 10 index the table from zero, so 3 gives "Invert Row" and 5 gives "Step Left";
    // any other type gives "Unknown".
    return type >= 3 && type <= 10 ? titles[type - 3] : "Unknown";
}

bool ChallengeTutPopup::init(int type) {
    if (!initAlert(150)) return false;
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize win = director->getWinSize();
    const float s = director->getIPadScaleFactor();
    panelPosition = CCPoint(win.width / 2, win.height / 2 + 50 * s);
    if (auto* panel = extension::CCScale9Sprite::create("square03_001.png", CCRect(0, 0, 80 * s, 80 * s))) {
        panel->setContentSize(CCSize(kPanelWidth * s, kPanelHeight * s));
        panel->setPosition(panelPosition);
        m_internalLayer->addChild(panel, -1);
    }

    CCMenuItemSpriteExtra* replay =
        CCMenuItemSpriteExtra::create(CCSprite::createWithSpriteFrameName("replayBtn_001.png"), nullptr, this,
                                      menu_selector(ChallengeTutPopup::onReplay));
    CCMenuItemSpriteExtra* next =
        CCMenuItemSpriteExtra::create(CCSprite::createWithSpriteFrameName("nextBtn_001.png"), nullptr, this,
                                      menu_selector(ChallengeTutPopup::onNext));
    // A null item ends init, and create then deletes the popup.
    if (!replay || !next) return false;
    for (CCMenuItemSpriteExtra* item : {replay, next}) {
        item->setScale(0.8f);
        // The item's stored scale is kept equal to the 0.8 it is shown at.
        item->setOriginalScale(0.8f);
        m_menu->addChild(item);
    }
    // The buttons sit 185s below the panel's centre, from 145 + 40, which puts them below the
    // panel.
    m_menu->setPosition(CCPoint(panelPosition.x, panelPosition.y - (kPanelHeight / 2 + 40) * s));
    m_menu->alignItemsHorizontallyWithPadding(10 * s);
    // Shown by showButtons only after the demo has played.
    m_menu->setVisible(false);

    tutorialGrid = TutorialGrid::create();
    if (!tutorialGrid) return false;
    tutorialGrid->setPosition(CCPoint(panelPosition.x, panelPosition.y - 10 * s));
    m_internalLayer->addChild(tutorialGrid, 11);

    if (CCLabelBMFont* title = CCLabelBMFont::create(titleForType(type), "vx1Font.fnt")) {
        title->setPosition(CCPoint(panelPosition.x, panelPosition.y + (kPanelHeight / 2 - 40) * s));
        const float width = title->getContentSize().width;
        // Only titles wider than 180s are shrunk; narrower ones keep their natural size.
        if (width > 180 * s) title->setScale(180 * s / width);
        m_internalLayer->addChild(title);
    }
    // Stored before startDemo reads it, which happens 0.5 s later.
    challengeType = type;
    // The timing chain runs 0.5 s to startDemo, 1.2 s to playDemo, and then 2.0 s (0.3 s for an
    // inverted row) until the buttons appear.
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(0.5f), CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::startDemo))));
    return true;
}

void ChallengeTutPopup::registerForCallback(SEL_CallFuncO selector, CCObject* target) {
    // Both the selector and the target are required; otherwise onNext calls nothing.
    hasCallback = selector && target;
    callbackSelector = selector;
    callbackTarget = target;
}

void ChallengeTutPopup::startDemo() {
    ChallengeObject* challenge = ChallengeObject::create(challengeType);
    // The window's top, middle and bottom rows, as the demo board plays them.
    if (challengeType == kChallengeShiftRowLeft)
        challenge->setRow(0);
    else if (challengeType == kChallengeInvertRow)
        challenge->setRow(1);
    else if (challengeType == kChallengeShiftRowRight)
        challenge->setRow(2);
    const float s = CCDirector::sharedDirector()->getIPadScaleFactor();
    ChallengeSprite* icon =
        ChallengeSprite::create(challenge, CCPoint(panelPosition.x, panelPosition.y - (kPanelHeight / 2 - 30) * s));
    if (icon) {
        m_internalLayer->addChild(icon, 100);
        // The icon starts on the demo board's centre and flies down from there, drawn above the
        // board at z 100 against the board's 11.
        icon->setPosition(tutorialGrid->getPosition());
        icon->animateIn();
    }
    // This matches animateIn's 1.2 s, so the demo starts once the icon has landed.
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(1.2f), CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::playDemo))));
}

void ChallengeTutPopup::playDemo() {
    tutorialGrid->playChallenge(challengeType);
    runAction(
        CCSequence::createWithTwoActions(CCDelayTime::create(challengeType == kChallengeInvertRow ? 0.3f : 2.0f),
                                         CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::showButtons))));
}

void ChallengeTutPopup::showButtons() { m_menu->setVisible(true); }

void ChallengeTutPopup::onNext(CCObject*) {
    // This stops the back key from calling onNext a second time while the popup is being removed.
    setKeypadEnabled(false);
    // The menu that fired this is still on the stack; the popup outlives it until the pool drains.
    retain();
    autorelease();
    // The callback receives this popup as its argument.
    if (hasCallback) (callbackTarget->*callbackSelector)(this);
    // Cleanup also stops any pending demo steps, for example when the back key is pressed before
    // the buttons appear.
    removeFromParentAndCleanup(true);
}

// The back key acts as Next, even while the buttons are still hidden.
void ChallengeTutPopup::keyBackClicked() { onNext(nullptr); }

void ChallengeTutPopup::onReplay(CCObject*) {
    ChallengeTutPopup* again = ChallengeTutPopup::create(challengeType);
    // If the new popup cannot be made, this one stays on screen.
    if (!again) return;
    if (hasCallback) again->registerForCallback(callbackSelector, callbackTarget);
    // The new popup is shown before this one is removed, so the tutorial never leaves the screen
    // empty.
    again->MVAlertLayer::show();
    retain();
    autorelease();
    removeFromParent();
}
