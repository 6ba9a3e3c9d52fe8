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
#include "PlayMenu.h"
#include "TutorialGrid.h"
#include "platform/Log.h"

using namespace engine;

namespace {
constexpr float kPanelWidth = 245;
constexpr float kPanelHeight = 290;
}

ChallengeTutPopup* ChallengeTutPopup::create(int type)
{
    ChallengeTutPopup* popup = new ChallengeTutPopup();
    if (popup->init(type)) {
        popup->autorelease();
        return popup;
    }
    platform::logLine("ChallengeTutPopup: cannot show the tutorial of challenge type " + std::to_string(type));
    delete popup;
    return nullptr;
}

const char* ChallengeTutPopup::titleForType(int type)
{
    static const char* const titles[] = {"Invert Row", "Unknown",   "Step Left", "Step Right",
                                         "Step Up",    "Step Down", "Row Left",  "Row Right"};
    return type >= 3 && type <= 10 ? titles[type - 3] : "Unknown";
}

bool ChallengeTutPopup::init(int type)
{
    if (!initAlert(150))
        return false;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    panelPosition = CCPoint(win.width / 2, win.height / 2 + 50);
    if (auto* panel = extension::CCScale9Sprite::create("square03_001.png", CCRect(0, 0, 80, 80))) {
        panel->setContentSize(CCSize(kPanelWidth, kPanelHeight));
        panel->setPosition(panelPosition);
        internalLayer->addChild(panel, -1);
    }

    PlayMenuItem* replay = PlayMenuItem::create(CCSprite::createWithSpriteFrameName("replayBtn_001.png"), this,
                                                callfuncO_selector(ChallengeTutPopup::onReplay));
    PlayMenuItem* next = PlayMenuItem::create(CCSprite::createWithSpriteFrameName("nextBtn_001.png"), this,
                                              callfuncO_selector(ChallengeTutPopup::onNext));
    if (!replay || !next)
        return false;
    replay->setScale(0.8f);
    next->setScale(0.8f);
    // Side by side, 10 apart, centred under the panel.
    const float replayWidth = replay->getContentSize().width * 0.8f;
    const float nextWidth = next->getContentSize().width * 0.8f;
    const float rowWidth = replayWidth + 10 + nextWidth;
    const float y = panelPosition.y - kPanelHeight / 2 - 40;
    replay->setPosition(CCPoint(panelPosition.x - rowWidth / 2 + replayWidth / 2, y));
    next->setPosition(CCPoint(panelPosition.x + rowWidth / 2 - nextWidth / 2, y));
    buttonMenu->addChild(replay);
    buttonMenu->addChild(next);
    buttonMenu->setVisible(false);
    internalLayer->addChild(buttonMenu, 10);

    tutorialGrid = TutorialGrid::create();
    if (!tutorialGrid)
        return false;
    tutorialGrid->setPosition(CCPoint(panelPosition.x, panelPosition.y - 10));
    internalLayer->addChild(tutorialGrid, 11);

    if (CCLabelBMFont* title = CCLabelBMFont::create(titleForType(type), "vx1Font.fnt")) {
        title->setPosition(CCPoint(panelPosition.x, panelPosition.y + kPanelHeight / 2 - 40));
        const float width = title->getContentSize().width;
        if (width > 180)
            title->setScale(180 / width);
        internalLayer->addChild(title);
    }
    challengeType = type;
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(0.5f), CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::startDemo))));
    return true;
}

void ChallengeTutPopup::registerForCallback(SEL_CallFuncO selector, CCObject* target)
{
    hasCallback = selector && target;
    callbackSelector = selector;
    callbackTarget = target;
}

void ChallengeTutPopup::startDemo()
{
    ChallengeObject* challenge = ChallengeObject::create(challengeType);
    // The window's top, middle and bottom rows, as the demo board plays them.
    if (challengeType == kChallengeShiftRowLeft)
        challenge->setRow(0);
    else if (challengeType == kChallengeInvertRow)
        challenge->setRow(1);
    else if (challengeType == kChallengeShiftRowRight)
        challenge->setRow(2);
    ChallengeSprite* icon =
        ChallengeSprite::create(challenge, CCPoint(panelPosition.x, panelPosition.y - kPanelHeight / 2 + 30));
    if (icon) {
        internalLayer->addChild(icon, 100);
        icon->setPosition(tutorialGrid->getPosition());
        icon->animateIn();
    }
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(1.2f), CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::playDemo))));
}

void ChallengeTutPopup::playDemo()
{
    tutorialGrid->playChallenge(challengeType);
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(challengeType == kChallengeInvertRow ? 0.3f : 2.0f),
        CCCallFunc::create(this, callfunc_selector(ChallengeTutPopup::showButtons))));
}

void ChallengeTutPopup::showButtons()
{
    buttonMenu->setVisible(true);
}

void ChallengeTutPopup::onNext(CCObject*)
{
    setKeypadEnabled(false);
    retain();
    if (hasCallback)
        (callbackTarget->*callbackSelector)(this);
    removeFromParentAndCleanup(true);
    release();
}

void ChallengeTutPopup::keyBackClicked()
{
    onNext(nullptr);
}

void ChallengeTutPopup::onReplay(CCObject*)
{
    ChallengeTutPopup* again = ChallengeTutPopup::create(challengeType);
    if (!again)
        return;
    if (hasCallback)
        again->registerForCallback(callbackSelector, callbackTarget);
    again->PlayAlertLayer::show();
    retain();
    removeFromParent();
    release();
}
