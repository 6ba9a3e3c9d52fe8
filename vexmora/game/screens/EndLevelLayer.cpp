/*
 * Builds and runs the end-of-level popup over a dimmed backdrop. init records the result with the
 * game manager, then builds everything inside an inner layer that grows in with an elastic ease.
 * Building happens in a fixed order: the frame and title set framePosition, which the outlines,
 * buttons and time label are placed from, and the outlines set starCenter for the stars. A time of
 * -1 means failure: no result is recorded, no stars and no best are shown, and there is no next
 * button. Each button goes through leaveFor, which disables the menu and the back key before
 * fading to the next scene.
 */
#include "EndLevelLayer.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCCounterLabel.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLog.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCParticleSystemQuad.h"
#include "CCScale9Sprite.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "CCTransitionFade.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "LevelDefinition.h"
#include "LevelSelectLayer.h"
#include "PlayLayer.h"
#include "TimeText.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

// This is both the colour layer's final opacity and the target of the fade-in in showLayer, so the
// two always match.
constexpr GLubyte kBackdropOpacity = 175;
constexpr int kStarCount = 3;
// The share of the allowance each star may use at most: star 0 needs 75 %, star 2 25 %.
constexpr float kStarShare[kStarCount] = {0.75f, 0.5f, 0.25f};

// Read from the director on every call, not cached.
float s() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

}  // namespace

// A null level definition fails here, before init, so init can assume it is set. Failures are
// logged and return null.
EndLevelLayer* EndLevelLayer::create(float time, LevelDefinition* levelDefinition) {
    auto* layer = new EndLevelLayer();
    if (levelDefinition && layer->init(time, levelDefinition)) {
        layer->autorelease();
        return layer;
    }
    CCLog("EndLevelLayer: the end-of-level popup could not be set up");
    delete layer;
    return nullptr;
}

void EndLevelLayer::showOnPlayLayer(PlayLayer* layer, float time) {
    if (!layer) return;
    if (EndLevelLayer* popup = create(time, layer->getLevelDefinition())) layer->addChild(popup, kPlayLayerZ);
}

EndLevelLayer::~EndLevelLayer() {
    // Balances the retain in init. It is only taken when init got far enough to store the
    // definition.
    if (levelDefinition) levelDefinition->release();
}

// Stops at the first star whose share the time exceeds. For an allowance of 60 and a time of 20:
// 20 ≤ 45 gives one star, 20 ≤ 30 gives two, 20 ≤ 15 fails, so the result is 2. A negative time,
// such as the -1 of a failure, earns 0.
int EndLevelLayer::starsForTime(float time, float allowance) {
    int stars = 0;
    while (stars < kStarCount && time >= 0 && time <= allowance * kStarShare[stars]) ++stars;
    return stars;
}

bool EndLevelLayer::init(float time, LevelDefinition* levelDefinition) {
    if (!initWithColor(ccColor4B{0, 0, 0, kBackdropOpacity})) return false;
    setKeypadEnabled(true);
    setTouchEnabled(true);
    m_claimedTouchID = -1;
    this->time = time;
    this->levelDefinition = levelDefinition;
    levelDefinition->retain();
    // An exact comparison with the -1 sentinel from the caller, not a range test.
    const bool failed = time == -1;
    // The result is saved before anything is built, so the best time that showBest reads later
    // already includes this run.
    if (!failed)
        GameManager::sharedState()->completedLevel(levelDefinition->getLevelID(), time,
                                                   levelDefinition->getLevelType());

    m_internalLayer = CCLayer::create();
    addChild(m_internalLayer);
    // Must come first, because framePosition, set inside, places every later element.
    addFrameAndTitle();
    if (failed) {
        if (CCSprite* cross = CCSprite::createWithSpriteFrameName("failedImage.png")) {
            // Horizontally centred on the window, vertically on the frame, in place of the star
            // outlines.
            cross->setPosition(CCPoint(CCDirector::sharedDirector()->getWinSize().width / 2, framePosition.y));
            cross->setScale(1.3f);
            m_internalLayer->addChild(cross, 1);
        }
    } else {
        // Sets starCenter, which showStars needs later, so it must run before showStars.
        addStarOutlines();
    }
    // The time label is added after the buttons but needs only framePosition. showStars, below,
    // needs the label to exist before it can reveal it.
    addButtons();
    addTimeLabel();
    // On failure showStars never runs, so the time label stays hidden and no best time is shown.
    if (!failed) showStars();
    showLayer();
    return true;
}

void EndLevelLayer::addFrameAndTitle() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    framePosition = CCPoint(win.width / 2, win.height / 2 + 60 * s());
    if (CCScale9Sprite* frame = CCScale9Sprite::create("finishBg_001.png", CCRect(0, 0, 90 * s(), 90 * s()))) {
        frame->setContentSize(CCSize(245 * s(), 220 * s()));
        frame->setPosition(framePosition);
        m_internalLayer->addChild(frame, -1);
    }
    // Again keyed on the -1 sentinel, so the title matches the branch taken in init.
    const char* titleFrame = time == -1 ? "levelFailed_001.png" : "levelComplete_001.png";
    if (CCSprite* title = CCSprite::createWithSpriteFrameName(titleFrame)) {
        title->setPosition(CCPoint(framePosition.x, framePosition.y + 110 * s() - 25 * s()));
        m_internalLayer->addChild(title, 1);
    }
}

void EndLevelLayer::addStarOutlines() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    starCenter = CCPoint(win.width / 2, framePosition.y + 25 * s());
    struct Outline {
        float dx, dy, scale, rotation;
    };
    // The centre outline is full size; the side outlines are 0.8 scale, 70 points out, 20 points
    // lower and tilted ±20 degrees. showStars lands stars on these same three places.
    for (const Outline& o : {Outline{0, 0, 1.0f, 0}, {70, -20, 0.8f, 20}, {-70, -20, 0.8f, -20}}) {
        CCSprite* outline = CCSprite::createWithSpriteFrameName("starOutline_001.png");
        if (!outline) continue;
        outline->setPosition(CCPoint(starCenter.x + o.dx * s(), starCenter.y + o.dy * s()));
        outline->setScale(o.scale);
        outline->setRotation(o.rotation);
        m_internalLayer->addChild(outline, 1);
    }
}

void EndLevelLayer::addButtons() {
    m_menu = CCMenu::create();
    auto add = [this](const char* frame, SEL_MenuHandler selector) {
        if (CCSprite* image = CCSprite::createWithSpriteFrameName(frame))
            m_menu->addChild(CCMenuItemSpriteExtra::create(image, nullptr, this, selector));
    };
    add("menuBtn_001.png", menu_selector(EndLevelLayer::onMenu));
    add("replayBtn_001.png", menu_selector(EndLevelLayer::onReplay));
    // Next is offered only after a success, and only when the game manager reports a next level,
    // meaning the answer is not -1.
    if (time != -1 &&
        GameManager::sharedState()->getNextLevel(levelDefinition->getLevelID(), levelDefinition->getLevelType()) != -1)
        add("nextBtn_001.png", menu_selector(EndLevelLayer::onNext));
    m_menu->alignItemsHorizontallyWithPadding(15 * s());
    m_internalLayer->addChild(m_menu);
    // The horizontal layout keeps the menu's own x. Only y is moved, to 160 points (times the
    // factor) below the frame centre.
    m_menu->setPosition(CCPoint(m_menu->getPosition().x, framePosition.y - 110 * s() - 50 * s()));
}

void EndLevelLayer::addTimeLabel() {
    timeLabel = CCCounterLabel::labelWithString("", "goldFont.fnt", 0, 2);
    if (!timeLabel) return;
    // Single precision and truncated, as the counter steps in whole hundredths.
    timeLabel->setTargetCount(static_cast<int>(time * 100.0f));
    // The target is set now, but counting waits for enableCounter in showStars, once the popup is
    // in place.
    timeLabel->disableCounter();
    timeLabel->setPosition(CCPoint(framePosition.x, framePosition.y - 110 * s() + 50 * s()));
    timeLabel->setVisible(false);
    m_internalLayer->addChild(timeLabel, 100);
}

void EndLevelLayer::showLayer() {
    // The inner layer grows from 0.1 to full size over 0.5 s with an elastic ease. At the same
    // time, the backdrop alone fades from clear to its final opacity in 0.14 s.
    m_internalLayer->setScale(0.1f);
    m_internalLayer->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f), 0.6f));
    setOpacity(0);
    runAction(CCFadeTo::create(0.14f, kBackdropOpacity));
}

void EndLevelLayer::showStars() {
    struct Place {
        float dx, dy, scale, rotation;
    };
    // In order of landing: left, centre, right. Each star's scale here is also the final size of
    // its landing action.
    const Place places[kStarCount] = {{-70, -20, 0.8f, -20}, {0, 0, 1.0f, 0}, {70, -20, 0.8f, 20}};
    // The allowance is the level definition's time. For example, an allowance of 40 and a time of
    // 18 earn two stars (18 ≤ 30, 18 ≤ 20, but not ≤ 10).
    const int earned = starsForTime(time, levelDefinition->getTime());
    for (int i = 0; i < earned; ++i) {
        CCSprite* star = CCSprite::createWithSpriteFrameName("largeStar_001.png");
        if (!star) continue;
        const Place& place = places[i];
        star->setPosition(CCPoint(starCenter.x + place.dx * s(), starCenter.y + place.dy * s()));
        star->setRotation(place.rotation);
        star->setTag(i);
        star->setOpacity(0);
        star->setScale(2.4f);
        m_internalLayer->addChild(star, 10);
        CCFiniteTimeAction* land =
            CCSpawn::createWithTwoActions(CCEaseExponentialIn::create(CCFadeIn::create(0.5f)),
                                          CCEaseExponentialIn::create(CCScaleTo::create(0.5f, place.scale)));
        // Start delays of 0.1, 0.5 and 0.9 s space the stars apart, each landing 0.5 s after it
        // starts. The star is passed to onStarLanded so its effect and sound follow it.
        star->runAction(CCSequence::create(
            CCDelayTime::create(0.1f + 0.4f * i), land,
            CCCallFuncO::create(this, callfuncO_selector(EndLevelLayer::onStarLanded), star), nullptr));
    }
    if (timeLabel) {
        timeLabel->setVisible(true);
        timeLabel->enableCounter();
    }
    // Reached only on success, since showStars itself runs only then.
    showBest();
}

void EndLevelLayer::showBest() {
    // By this point completedLevel has already run in init, so a new record is already stored
    // here.
    const float best =
        GameManager::sharedState()->getBestTime(levelDefinition->getLevelID(), levelDefinition->getLevelType());
    CCLog("High: %s, Time: %s", timeText(best, 6).c_str(), timeText(time, 6).c_str());
    const CCPoint anchor =
        timeLabel ? timeLabel->getPosition() : CCPoint(framePosition.x, framePosition.y - 110 * s() + 50 * s());
    bestPosition = CCPoint(anchor.x, anchor.y - 30 * s());
    // Both sides in hundredths, as saved and as shown, so a tie with the old best is exact.
    if (best == roundedTime(time)) {
        if (CCSprite* newBest = CCSprite::createWithSpriteFrameName("newBest_001.png")) {
            newBest->setPosition(bestPosition);
            newBest->setOpacity(0);
            newBest->setScale(2.0f);
            m_internalLayer->addChild(newBest, 10);
            newBest->runAction(CCSequence::createWithTwoActions(
                CCDelayTime::create(0.4f),
                CCSpawn::createWithTwoActions(CCEaseExponentialIn::create(CCFadeIn::create(0.4f)),
                                              CCEaseExponentialIn::create(CCScaleTo::create(0.4f, 1.0f)))));
        }
        return;
    }
    // Not a new best, so the stored best is shown as text below the time, fading in after 0.4 s.
    const std::string text = "Best: " + timeText(best);
    if (CCLabelBMFont* label = CCLabelBMFont::create(text.c_str(), "goldFont.fnt")) {
        label->setPosition(bestPosition);
        label->setOpacity(0);
        label->setScale(0.6f);
        m_internalLayer->addChild(label, 10);
        label->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(0.4f), CCFadeIn::create(0.4f)));
    }
}

void EndLevelLayer::onStarLanded(CCObject* object) {
    auto* star = static_cast<CCSprite*>(object);
    if (CCParticleSystemQuad* effect = CCParticleSystemQuad::create("starEffect01.plist")) {
        effect->setAutoRemoveOnFinish(true);
        effect->setPosVar(CCPoint(15, 15));
        effect->setPosition(star->getPosition());
        // The effect is drawn just under the star and removes itself once it ends.
        m_internalLayer->addChild(effect, star->getZOrder() - 1);
    }
    // The tag is the star's index (0, 1, 2), so the second argument rises 0.8, 0.9, 1.0 as each
    // later star lands.
    GameSoundManager::sharedManager()->playEffect("vxStar.caf", 0.8f + 0.1f * star->getTag(), 0, 0.8f);
}

void EndLevelLayer::leaveFor(CCScene* scene) {
    // A disabled menu also tells keyBackClicked that the popup is already leaving.
    m_menu->setEnabled(false);
    // A back key during the fade would start a second scene change.
    setKeypadEnabled(false);
    CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(0.5f, scene));
}

void EndLevelLayer::onMenu(CCObject*) {
    const int type = levelDefinition->getLevelType();
    // Returns to the level select of the same mode, opened at the area page that holds this level.
    leaveFor(LevelSelectLayer::scene(type, LevelDefinition::areaIndexForLevel(levelDefinition->getLevelID())));
}

void EndLevelLayer::onReplay(CCObject*) {
    leaveFor(PlayLayer::scene(levelDefinition->getLevelID(), levelDefinition->getLevelType()));
}

void EndLevelLayer::onNext(CCObject*) {
    const int type = levelDefinition->getLevelType();
    leaveFor(PlayLayer::scene(GameManager::sharedState()->getNextLevel(levelDefinition->getLevelID(), type), type));
}

void EndLevelLayer::keyBackClicked() {
    // Ignored once a button has been used, because leaveFor disables the menu.
    if (m_menu->isEnabled()) onMenu(nullptr);
}
