/*
 * Runs a level's HUD and the round's flow. After init, a 0.4 s delay starts showTutorials, which
 * shows each unseen tutorial popup and returns through the close callbacks. In a challenge level
 * it then shows the challenge icons 1.2 s apart, and after that the 3-2-1-Go countdown. startRound
 * asks the play layer for the target, enables the buttons and ticks the RoundClock every frame.
 * The first start press hides the lights and unlocks the board; later presses check the answer and
 * either end the level or charge a penalty. inputLocked, started and ended gate touches, the
 * button and the single failure.
 */
#include "UILayer.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCParticleSystemQuad.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"
#include "CCTouchDispatcher.h"
#include "ChallengeDefinition.h"
#include "ChallengeObject.h"
#include "ChallengeSprite.h"
#include "ChallengeTutPopup.h"
#include "ColorModeDefinition.h"
#include "GameManager.h"
#include "GameMode.h"
#include "LevelDefinition.h"
#include "LevelRandom.h"
#include "MemoryGrid.h"
#include "PatternModeDefinition.h"
#include "AppServices.h"
#include "PlayContext.h"
#include "TutorialPopup.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>

using namespace engine;

namespace {

float ipad() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

// Null when no level is in play; each caller here checks it.
PlayContext* playLayer() { return PlayContext::current(); }

// Null when there is no play layer or it has no definition.
LevelDefinition* level() {
    PlayContext* layer = playLayer();
    return layer ? layer->getLevelDefinition() : nullptr;
}

// Popups of the level go onto the scene the play scene registered; without an application object
// (tests) they go onto the running scene.
CCScene* scenePointer() {
    AppServices* app = AppServices::get();
    return app ? app->getScenePointer() : nullptr;
}

CCSpriteFrame* frameNamed(const char* name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
}

void makeBarTexture(CCSprite* sprite) {
    // The stripes repeat along however much of the bar is left.
    ccTexParams params = {GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    sprite->getTexture()->setTexParameters(params);
}

}  // namespace

// On failure the reason is logged and the half-built layer deleted.
UILayer* UILayer::create(MemoryGrid* grid) {
    UILayer* layer = new UILayer();
    if (layer->init(grid)) {
        layer->autorelease();
        return layer;
    }
    platform::logLine("UILayer: the HUD could not be set up");
    delete layer;
    return nullptr;
}

bool UILayer::init(MemoryGrid* board) {
    // A null board or a missing level definition fails the whole HUD.
    if (!board || !CCLayerColor::initWithColor(ccColor4B{0, 0, 0, 0})) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    grid = board;
    LevelDefinition* definition = level();
    if (!definition) return false;

    CCDirector* director = CCDirector::sharedDirector();
    const float s = ipad();
    const float right = director->getScreenRight();
    const float top = director->getScreenTop();
    // The board's lower edge sits 280 scaled points under its top; the start button, palette, bar
    // and challenge icons are placed from it.
    const float boardBottom = grid->getGridTop() - 280 * s;

    startButtonSprite = CCSprite::createWithSpriteFrameName("startBtn_001.png");
    startButton =
        CCMenuItemSpriteExtra::create(startButtonSprite, nullptr, this, menu_selector(UILayer::onStartButton));
    menu = CCMenu::create();
    if (!startButton || !menu) return false;
    // The menu shares the HUD's space, so its buttons are placed in HUD coordinates.
    menu->setPosition(CCPointZero);
    startButton->setPosition(CCPoint(right - 50 * s, boardBottom - 70 * s));
    menu->addChild(startButton);
    // The buttons stay off until startRound enables them, so nothing can be pressed during the
    // tutorials or the countdown.
    menu->setEnabled(false);
    addChild(menu, 16);

    // A colour level picks its colour from the palette; a pattern level takes its definition's
    // pattern colour.
    if (definition->isColorMode()) {
        createColorPalette();
    } else if (definition->getLevelType() == kGameModePattern) {
        if (auto* pattern = dynamic_cast<PatternModeDefinition*>(definition))
            selectedColor = pattern->getPatternColor();
    }
    clock.reset(definition->getTime());

    char title[96];
    // The level number shown is the ID modulo 1000, so an ID of 2015 shows as 15.
    std::snprintf(title, sizeof title, "%s : %i",
                  LevelDefinition::nameForLevel(definition->getLevelID(), definition->getLevelType()).c_str(),
                  definition->getLevelID() % 1000);
    if (CCLabelBMFont* label = CCLabelBMFont::create(title, "vx1Font.fnt")) {
        label->setAnchorPoint(CCPoint(0, 0));
        label->setPosition(CCPoint(grid->getGridLeft(), grid->getGridTop()));
        label->setColor(LevelDefinition::colorForLevel(definition->getLevelID()));
        label->setScale(0.8f);
        addChild(label, 0);
    }
    createTimeBar();
    // A bar that could not be built fails init, since updateTimeBar and the penalties use it.
    if (!bar) return false;
    updateTimeBar();
    // Board touches stay refused until the first start press.
    inputLocked = true;
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(0.4f),
                                               CCCallFunc::create(this, callfunc_selector(UILayer::showTutorials))));
    ended = false;

    CCSprite* pauseSprite = CCSprite::createWithSpriteFrameName("PauseBtn_001.png");
    if (pauseSprite) pauseSprite->setScale(0.8f);
    pauseButton = CCMenuItemSpriteExtra::create(pauseSprite, nullptr, this, menu_selector(UILayer::onPauseButton));
    pauseMenu = CCMenu::create();
    if (!pauseButton || !pauseMenu) return false;
    pauseMenu->setPosition(CCPointZero);
    pauseButton->setPosition(CCPoint(right - 20 * s, top - 20 * s));
    pauseMenu->addChild(pauseButton);
    addChild(pauseMenu, 16);
    return true;
}

UILayer::~UILayer() {
    // Balances the retain in createBarStars.
    if (barStars) barStars->release();
}

void UILayer::createColorPalette() {
    auto* definition = dynamic_cast<ColorModeDefinition*>(level());
    if (!definition) return;
    std::set<int> distinct;
    // The set keeps each colour digit once and in ascending order, so the buttons run from the
    // lowest colour up.
    for (char digit : definition->getPattern())
        if (digit >= '1' && digit <= '9') distinct.insert(digit - '0');
    const int n = static_cast<int>(distinct.size());
    // Up to four colours use 25-point spacing at full size, five use 10 at 0.9, and six or more
    // use 7 at 0.73. E.g. six colours at a scale factor of 1 start 7 points in and sit 36.5 points
    // apart.
    float spacing = 25, scale = 1.0f;
    if (n == 5) {
        spacing = 10;
        scale = 0.9f;
    } else if (n > 5) {
        spacing = 7;
        scale = 0.73f;
    }
    const float s = ipad();
    selectionRing = CCSprite::createWithSpriteFrameName("greenCircle_001.png");
    if (selectionRing) {
        selectionRing->setScale(0.95f * scale);
        addChild(selectionRing, 17);
    }
    // In colour-blind mode each light carries its colour's number, centred on it.
    const bool digits = GameManager::sharedState()->getColorBlindMode();
    const float y = grid->getGridTop() - 280 * s - 70 * s;
    int i = 0;
    for (int color : distinct) {
        char name[32];
        std::snprintf(name, sizeof name, "light_%02d_001.png", color);
        CCSprite* light = CCSprite::createWithSpriteFrameName(name);
        if (!light) continue;
        // Scaled before the button takes its size, so the touch area matches what is drawn.
        light->setScale(0.9f * scale);
        if (digits) {
            std::snprintf(name, sizeof name, "vx_num_%02d_001.png", color);
            if (CCSprite* number = CCSprite::createWithSpriteFrameName(name)) {
                const CCSize size = light->getContentSize();
                number->setPosition(CCPoint(size.width / 2, size.height / 2));
                light->addChild(number);
            }
        }
        CCMenuItemSpriteExtra* button =
            CCMenuItemSpriteExtra::create(light, nullptr, this, menu_selector(UILayer::onColorSelected));
        if (!button) continue;
        button->setShouldAnimate(false);
        button->setShouldDarken(true);
        // The tag holds the colour, which onColorSelected reads back.
        button->setTag(color);
        // Worked out in HUD space and converted into the menu's, so it stays right wherever the
        // menu sits.
        button->setPosition(menu->convertToNodeSpace(
            convertToWorldSpace(CCPoint(grid->getGridLeft() + spacing * s + i * 50 * scale * s, y))));
        menu->addChild(button);
        // The lowest colour is selected from the start, which places the ring and sets
        // selectedColor.
        if (i == 0) onColorSelected(button);
        ++i;
    }
}

void UILayer::onColorSelected(CCObject* sender) {
    auto* button = static_cast<CCNode*>(sender);
    selectedColor = button->getTag();
    if (selectionRing) {
        // The ring goes to the button's spot in HUD space, raised by one scale unit.
        const CCPoint at = convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
        selectionRing->setPosition(CCPoint(at.x, at.y + ipad()));
    }
}

void UILayer::createTimeBar() {
    const float s = ipad();
    // The bar sits 15 scaled points under the board's lower edge, centred across the HUD.
    const CCPoint at(getContentSize().width / 2, grid->getGridTop() - 280 * s - 15 * s);
    barBackground = CCSprite::createWithSpriteFrameName("VX_pointsBar_BG_001.png");
    barTop = CCSprite::createWithSpriteFrameName("VX_pointsBar_Top_001.png");
    bar = CCSprite::create("pointsBar.png");
    if (!barBackground || !barTop || !bar) {
        // Clearing bar signals the failure to init.
        bar = nullptr;
        return;
    }
    barBackground->setScaleX(1.03f);
    barBackground->setPosition(at);
    addChild(barBackground, 11);
    barTop->setScaleX(1.03f);
    barTop->setPosition(at);
    addChild(barTop, 14);
    makeBarTexture(bar);
    bar->setAnchorPoint(CCPoint(0, 0));
    bar->setPosition(CCPoint(7 * s, s));
    bar->setScaleY(0.93f);
    // As a child of the frame at z -1 the fill draws beneath it; its 7-point inset on each side is
    // why the full width is the frame's minus 14.
    barTop->addChild(bar, -1);
    fullBarWidth = barTop->getContentSize().width - 14 * s;
    createBarStars();
}

void UILayer::createBarStars() {
    barStars = CCArray::create();
    barStars->retain();
    const CCPoint left = barLeftInHud();
    // The stars mark three quarters, half and a quarter of the full bar, measured from the fill's
    // left end.
    for (float fraction : {0.75f, 0.5f, 0.25f}) {
        CCSprite* star = CCSprite::createWithSpriteFrameName("VX_bar_star_001.png");
        if (!star) continue;
        star->setPosition(CCPoint(left.x + fraction * fullBarWidth, barBackground->getPosition().y - 11 * ipad()));
        addChild(star, 15);
        barStars->addObject(star);
    }
}

// The fill's origin in HUD coordinates, which the stars and the falling pieces use.
CCPoint UILayer::barLeftInHud() { return convertToNodeSpace(barTop->convertToWorldSpace(bar->getPosition())); }

unsigned int UILayer::standingStars() const { return barStars ? barStars->count() : 0; }

void UILayer::update(float dt) {
    clock.tick(dt);
    updateTimeBar();
}

void UILayer::updateTimeBar() {
    // An allowance of nothing leaves an empty bar and ends the level at the first tick of the clock.
    const float width = fullBarWidth * clock.remainingFraction();
    const float height = bar->getContentSize().height;
    // A negative width is drawn as zero. E.g. with a full width of 200 and 0.7 left the fill is
    // 140 wide, so the star at three quarters (150) falls.
    bar->setTextureRect(CCRect(0, 0, std::max(width, 0.0f), height));
    const float barRight = barLeftInHud().x + width;
    // Walking backwards keeps the indices of unvisited stars valid as fallen ones are removed.
    for (unsigned int i = barStars->count(); i-- > 0;) {
        auto* star = static_cast<CCSprite*>(barStars->objectAtIndex(i));
        if (star->getPosition().x <= barRight) continue;
        // The star is held while it leaves the array and gets its actions.
        star->retain();
        barStars->removeObjectAtIndex(i);
        // For a value in [0, 1) the spin lies between -360 and 360 degrees.
        fallOff(star, static_cast<float>(levelRandomUnit()) * 720 - 360, 1.0f);
        if (CCParticleSystemQuad* sparks = CCParticleSystemQuad::create("starFall.plist")) {
            sparks->setAutoRemoveOnFinish(true);
            sparks->setPosition(star->getPosition());
            addChild(sparks, star->getZOrder() - 1);
            sparks->runAction(CCEaseIn::create(
                CCMoveTo::create(1.0f, CCPoint(star->getPosition().x,
                                               CCDirector::sharedDirector()->getScreenBottom() - 20 * ipad())),
                2.0f));
        }
        star->release();
    }
    // Checked after the bar is drawn, so the last frame shows the emptied bar.
    if (clock.isTimeUp()) timeUp();
}

void UILayer::fallOff(CCNode* node, float spin, float seconds) {
    const CCPoint to(node->getPosition().x, CCDirector::sharedDirector()->getScreenBottom() - 20 * ipad());
    // The move and the spin share one duration; the node removes itself at the end of the move, 20
    // scaled points below the screen.
    node->runAction(
        CCSequence::createWithTwoActions(CCEaseIn::create(CCMoveTo::create(seconds, to), 2.0f),
                                         CCCallFunc::create(node, callfunc_selector(CCNode::removeFromParent))));
    node->runAction(CCRotateBy::create(seconds, spin));
}

void UILayer::stopPlay() {
    inputLocked = true;
    menu->setEnabled(false);
    // Unscheduling update stops the clock, so the bar freezes; the pause menu stays usable.
    unscheduleAllSelectors();
}

void UILayer::timeUp() {
    // Guards against a second failure when the bar is updated again after time is up.
    if (ended) return;
    ended = true;
    stopPlay();
    if (PlayContext* layer = playLayer()) layer->levelFailed();
}

void UILayer::onStartButton(CCObject*) {
    LevelDefinition* definition = level();
    // The first press after the countdown switches the button to OK, turns the lights off, lets
    // the board take touches and shows the row colours 0.12 s later.
    if (!started) {
        if (CCSpriteFrame* ok = frameNamed("okBtn_001.png")) startButtonSprite->setDisplayFrame(ok);
        runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(0.12f), CCCallFunc::create(this, callfunc_selector(UILayer::showRowColors))));
        started = true;
        inputLocked = false;
        grid->hideAllLights();
        return;
    }
    if (grid->checkAnswer()) {
        platform::logLine("Correct!");
        stopPlay();
        if (PlayContext* layer = playLayer()) layer->levelComplete();
        return;
    }
    // Without a definition the costs of an area level apply.
    const int type = definition ? definition->getLevelType() : kGameModeArea;
    grid->showMistakes("", RoundClock::mistakeMarkScale(type, definition && definition->isColorMode()));
    // E.g. a 30 s normal level loses 7.5 s per wrong check; a challenge level loses 10 s.
    addPenalty(RoundClock::wrongCheckPenalty(type, clock.getLevelTime()));
}

CCSprite* UILayer::barPieceSprite() {
    CCSprite* piece = CCSprite::create("pointsBar.png");
    if (piece) makeBarTexture(piece);
    return piece;
}

void UILayer::addPenalty(float penalty) {
    // The fill's width before and after the penalty gives the segment that breaks off.
    const float before = bar->getTextureRect().size.width;
    clock.addPenalty(penalty);
    updateTimeBar();
    const float after = bar->getTextureRect().size.width;
    CCSprite* piece = barPieceSprite();
    // No piece when nothing was lost, e.g. with the bar already empty.
    if (!piece || before <= after) return;
    const float height = bar->getContentSize().height;
    piece->setTextureRect(CCRect(0, 0, before - after, height));
    const CCPoint left = barLeftInHud();
    // Centred on the lost segment, between the new and the old right ends of the fill.
    piece->setPosition(CCPoint(left.x + after + (before - after) / 2, left.y + height / 2));
    addChild(piece, 14);
    // For a value in [0, 1) it spins between -45 and 45 degrees while it falls and fades.
    fallOff(piece, static_cast<float>(levelRandomUnit()) * 90 - 45, 1.0f);
    piece->runAction(CCFadeOut::create(1.0f));
}

void UILayer::showRowColors() {
    LevelDefinition* definition = level();
    // The static cast rests on the level type; only challenge levels have row colours to show.
    if (definition && definition->getLevelType() == kGameModeChallenge)
        grid->showRowColors(static_cast<ChallengeDefinition*>(definition)->getChallenges());
}

void UILayer::onPauseButton(CCObject*) {
    if (PlayContext* layer = playLayer()) layer->pauseGame();
}

void UILayer::keyBackClicked() { onPauseButton(nullptr); }

void UILayer::registerWithTouchDispatcher() {
    // Priority 0 with swallowing: the HUD claims board touches for the grid, after handlers
    // registered with lower numbers, such as the menus.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool UILayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    // A locked HUD refuses the touch, so no move, end or cancel of it reaches the grid.
    if (inputLocked) return false;
    return grid->ccTouchBegan(touch, event);
}

void UILayer::ccTouchMoved(CCTouch* touch, CCEvent* event) { grid->ccTouchMoved(touch, event); }

void UILayer::ccTouchEnded(CCTouch* touch, CCEvent* event) { grid->ccTouchEnded(touch, event); }

void UILayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) { grid->ccTouchCancelled(touch, event); }

void UILayer::showTutorials() {
    GameManager* manager = GameManager::sharedState();
    LevelDefinition* definition = level();
    // Each flag is set as soon as its popup is asked for, so the next call, made when the popup
    // closes, moves on to the following step.
    if (!manager->getShowedFirstTutorial()) {
        if (TutorialPopup* popup = TutorialPopup::layerWithFile("tutorial_VX_01.png")) {
            popup->registerForCallback(callfuncO_selector(UILayer::showSecondTutorial), this);
            popup->setTargetScene(scenePointer());
            popup->show();
        }
        manager->setShowedFirstTutorial(true);
        return;
    }
    if (definition && definition->isColorMode() && !manager->getShowedColorTutorial()) {
        if (TutorialPopup* popup = TutorialPopup::layerWithFile("tutorial_VXColor01.png")) {
            popup->registerForCallback(callfuncO_selector(UILayer::tutorialClosed), this);
            popup->setTargetScene(scenePointer());
            popup->show();
        }
        manager->setShowedColorTutorial(true);
        return;
    }
    if (!definition || definition->getLevelType() != kGameModeChallenge) {
        startCountdown();
        return;
    }
    CCArray* challenges = static_cast<ChallengeDefinition*>(definition)->getChallenges();
    // Only the first challenge's type decides which challenge tutorial is offered; 0 means none.
    const int type = challenges && challenges->count() > 0
                         ? static_cast<ChallengeObject*>(challenges->objectAtIndex(0))->getChallengeType()
                         : 0;
    if (type > 0 && manager->shouldShowTutorial(type)) {
        // If that popup cannot be made, the flow goes on to the challenge icons.
        if (ChallengeTutPopup* popup = ChallengeTutPopup::create(type)) {
            popup->registerForCallback(callfuncO_selector(UILayer::tutorialClosed), this);
            popup->setTargetScene(scenePointer());
            popup->show();
            return;
        }
    }
    challengeIndex = 0;
    showNextChallenge();
}

void UILayer::showSecondTutorial(CCObject*) {
    if (TutorialPopup* popup = TutorialPopup::layerWithFile("tutorial_VX_02.png")) {
        popup->registerForCallback(callfuncO_selector(UILayer::tutorialClosed), this);
        popup->setTargetScene(scenePointer());
        popup->show();
    } else {
        // Without a second page the flow goes straight on, since the first flag is already set.
        showTutorials();
    }
}

void UILayer::tutorialClosed(CCObject*) { showTutorials(); }

void UILayer::showNextChallenge() {
    auto* definition = dynamic_cast<ChallengeDefinition*>(level());
    CCArray* challenges = definition ? definition->getChallenges() : nullptr;
    // Past the last challenge, or with none, the countdown starts.
    if (!challenges || challengeIndex >= static_cast<int>(challenges->count())) {
        startCountdown();
        return;
    }
    char line[32];
    std::snprintf(line, sizeof line, "Show challenge %i!", challengeIndex);
    platform::logLine(line);
    const float s = ipad();
    const float boardBottom = grid->getGridTop() - 280 * s;
    auto* challenge =
        static_cast<ChallengeObject*>(challenges->objectAtIndex(static_cast<unsigned int>(challengeIndex)));
    // The icon is given its slot in the row under the board, 50 scaled points per challenge, and
    // is first placed in the middle above the board.
    ChallengeSprite* icon = ChallengeSprite::create(
        challenge, CCPoint(grid->getGridLeft() + 20 * s + challengeIndex * 50 * s, boardBottom - 64 * s));
    if (icon) {
        addChild(icon, 100);
        icon->setPosition(CCPoint(getContentSize().width / 2, grid->getGridTop() - 140 * s));
        icon->animateIn();
    }
    // Calls itself again in 1.2 s; the index grows after scheduling, and the next call reads it.
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(1.2f), CCCallFunc::create(this, callfunc_selector(UILayer::showNextChallenge))));
    challengeIndex += 1;
}

void UILayer::startCountdown() {
    countdownSign = CCSprite::createWithSpriteFrameName("count_03_001.png");
    // Without the countdown art the round starts at once.
    if (!countdownSign) {
        startRound();
        return;
    }
    countdownSign->setPosition(CCPoint(getContentSize().width / 2, grid->getGridTop() - 140 * ipad()));
    addChild(countdownSign, 18);
    countdown.start();
    countdownStep();
}

void UILayer::countdownStep() {
    const int sign = countdown.step();
    if (sign < 0) {
        startRound();
        return;
    }
    char name[32];
    if (sign == 0)
        std::snprintf(name, sizeof name, "count_Go_001.png");
    else
        std::snprintf(name, sizeof name, "count_%02d_001.png", sign);
    if (CCSpriteFrame* frame = frameNamed(name)) countdownSign->setDisplayFrame(frame);
    countdownSign->setOpacity(0);
    countdownSign->setScale(0.1f);
    // Each sign fades in over 0.3 s while growing from 0.1 to full size over 0.6 s, then waits
    // 0.05 s, so 3, 2, 1 and Go take about 2.6 s before the round starts.
    countdownSign->runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCFadeIn::create(0.3f),
                                      CCEaseExponentialOut::create(CCScaleTo::create(0.6f, 1.0f))),
        CCDelayTime::create(0.05f), CCCallFunc::create(this, callfunc_selector(UILayer::countdownStep)), nullptr));
}

void UILayer::startRound() {
    if (countdownSign) {
        // The last sign shrinks and fades, then removes itself; the pointer is dropped at once.
        countdownSign->runAction(CCSequence::createWithTwoActions(
            CCSpawn::createWithTwoActions(
                CCSequence::createWithTwoActions(CCDelayTime::create(0.15f), CCFadeOut::create(0.1f)),
                CCEaseIn::create(CCScaleTo::create(0.2f, 0.1f), 2.0f)),
            CCCallFunc::create(countdownSign, callfunc_selector(CCNode::removeFromParent))));
        countdownSign = nullptr;
    }
    if (PlayContext* layer = playLayer()) layer->setupTarget();
    // started goes back to false so the next start press is taken as the first one, which hides
    // the lights and unlocks the board.
    started = false;
    menu->setEnabled(true);
    // The clock runs from here, before the first start press, so that stretch is spent from the
    // allowance too.
    schedule(schedule_selector(UILayer::update), 1.0f / 60.0f);
}
