/*
 * Builds the dimmed panel shown over a finished level. init loads the UI sheet, lays out the
 * button row along the bottom, sizes a hidden frame sprite that serves only as the layout area,
 * then updates the slot's progress, places statues and the firefly count inside that frame, and
 * saves. The order matters: addFrame uses the button height measured in addButtons, and statues
 * and fireflies use the frame's size. Each button goes through leave(), which resumes the play
 * layer and removes the panel once, then asks the play layer to go on, replay with a fade, or end.
 */
#include "EndLevelLayer.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

#include "AppDelegate.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "PlayLayer.h"
#include "ShellSounds.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr ccColor4B kShade{0, 0, 0, 200};
constexpr float kButtonPadding = 40;
constexpr float kButtonLift = 10;
constexpr float kFrameLeft = 25;
constexpr float kFrameTopMargin = 40;
constexpr float kFrameMargin = 50;
constexpr float kRestartFadeSeconds = 2.0f;
constexpr ccBlendFunc kAdditive{GL_SRC_ALPHA, GL_ONE};
const char* const kStatueFrame = "morvaneStatue.png";
}  // namespace

bool EndLevelLayer::offersNextLevel(int level) { return level == 1 || level == 2; }

std::vector<float> EndLevelLayer::statueXs(float frameX, float frameWidth, int count, float width) {
    std::vector<float> xs;
    if (count <= 0) return xs;
    // Insets on both sides, with the remaining width split into count - 1 gaps. Example:
    // frameWidth 400, count 3, width 40 gives (400 - 40 - 120) / 2 = 120, so xs are frameX + 40, +
    // 200 and + 360. A single statue divides by 1 and sits at the left inset, not centred; a
    // negative gap makes statues overlap.
    const float gap = (frameWidth - 2 * kStatueInset - count * width) / std::max(count - 1, 1);
    for (int j = 0; j < count; ++j) xs.push_back(frameX + kStatueInset + width / 2 + j * (width + gap));
    return xs;
}

EndLevelLayer* EndLevelLayer::initEndLevelLayer() {
    auto* layer = new EndLevelLayer();
    return ccAutoreleased(layer, layer->init());
}

bool EndLevelLayer::init() {
    // Black at alpha 200, so the level stays visible but dimmed beneath.
    if (!CCLayerColor::initWithColor(kShade)) return false;
    setIsTouchEnabled(true);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    addButtons();
    addFrame();
    GameManager* game = GameManager::sharedState();
    // Progress only moves forward: with last completed 3, finishing level 2 keeps 3.
    game->setLastLevelCompleted(lastCompletedAfter(game->lastLevelCompleted(), game->currentLevel()));
    addStatues();
    addFireflies();
    // Runs only after the statues and fireflies have been laid out from the manager's state.
    game->purgeSavedLevelInfo();
    // Set from the updated last completed value, then everything is saved.
    game->setHighestLevelCompleted(game->lastLevelCompleted());
    game->saveCurrentState();
    return true;
}

void EndLevelLayer::onEnter() {
    CCLayerColor::onEnter();
    // The back key acts like the menu button.
    AppDelegate::get()->backKeys().push(this, [this] { onQuit(nullptr); });
}

void EndLevelLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
}

void EndLevelLayer::addButtons() {
    // Yields null when the sheet frame or item can't be made, so that button is left out of the
    // row.
    auto button = [this](const char* frame, void (EndLevelLayer::*action)(NSObject*)) -> CCMenuItemSprite* {
        CCSprite* picture = CCSprite::spriteWithSpriteFrameName(frame);
        return picture ? CCMenuItemSprite::itemFromNormalSprite(picture, nullptr, this, action) : nullptr;
    };
    menu_ = CCMenu::menuWithItems({});
    // Only levels 1 and 2 get a Next button, so the row holds two or three buttons, centred by the
    // alignment below.
    if (offersNextLevel(GameManager::sharedState()->currentLevel()))
        if (CCMenuItemSprite* next = button("Next_Btn.png", &EndLevelLayer::onNext)) menu_->addChild(next);
    if (CCMenuItemSprite* replay = button("Replay_Btn.png", &EndLevelLayer::onRestart)) menu_->addChild(replay);
    if (CCMenuItemSprite* quit = button("Menu_Btn.png", &EndLevelLayer::onQuit)) menu_->addChild(quit);
    menu_->alignItemsHorizontallyWithPadding(kButtonPadding);
    CCSpriteFrame* nextFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("Next_Btn.png");
    // Measured from the Next frame even when that button is not added, so the row sits at the same
    // height on every level; 0 if the frame is missing.
    nextButtonHeight_ = nextFrame ? nextFrame->rect().size.height : 0;
    // Keeps the menu's x and lifts the row so its centre is half a button plus kButtonLift above
    // the bottom.
    menu_->setPosition(CGPoint{menu_->position().x, nextButtonHeight_ / 2 + kButtonLift});
    addChild(menu_, 2);
}

void EndLevelLayer::addFrame() {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    mainArea_ = CCSprite::spriteWithFile("colorSquare.png");
    if (!mainArea_) return;
    mainArea_->setAnchorPoint(CGPoint{0, 1});
    // Never drawn; it only defines the area used to place statues and fireflies.
    mainArea_->setVisible(false);
    // Anchored at its top-left corner, 25 points from the left and 40 below the top.
    mainArea_->setPosition(CGPoint{kFrameLeft, win.height - kFrameTopMargin});
    mainArea_->setColor(ccColor3B{75, 75, 75});
    // Content size is in points already, so the frame spans the same part of the window at every scale.
    const CGSize picture = mainArea_->contentSize();
    if (picture.width > 0 && picture.height > 0) {
        mainArea_->setScaleX((win.width - kFrameMargin) / picture.width);
        // Example: a 480 x 320 window with a 60-point button gives a frame of 480 - 50 = 430 by
        // 320 - 50 - 70 = 200 points.
        mainArea_->setScaleY((win.height - kFrameMargin - (nextButtonHeight_ + kButtonLift)) / picture.height);
    }
    // bgWidth_ and bgHeight_ are 0 when the picture has no size, since the scale is then left
    // alone.
    bgWidth_ = picture.width * mainArea_->scaleX();
    bgHeight_ = picture.height * mainArea_->scaleY();
    addChild(mainArea_, 1);
}

void EndLevelLayer::addStatues() {
    GameManager* game = GameManager::sharedState();
    const std::vector<std::string>& statues = game->statuesOnCurrentLevel();
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kStatueFrame);
    if (statues.empty() || !frame || !mainArea_) return;
    const CGPoint at = mainArea_->position();
    const std::vector<float> xs =
        statueXs(at.x, bgWidth_, static_cast<int>(statues.size()), frame->rect().size.width);
    // Halfway down the frame, because its anchor is the top edge.
    const float y = at.y - bgHeight_ / 2;
    int found = 0;
    for (std::size_t j = 0; j < statues.size(); ++j) {
        CCSprite* silhouette = CCSprite::spriteWithSpriteFrameName(kStatueFrame);
        if (!silhouette) return;
        silhouette->setColor(ccColor3B{0, 0, 0});
        silhouette->setPosition(CGPoint{xs[j], y});
        addChild(silhouette, 3);
        silhouettes_.push_back(silhouette);
        // Statues not yet found keep only the black silhouette, and the null entry keeps
        // foundStatues_ aligned index for index with silhouettes_.
        if (!game->isEventRegistered(statues[j])) {
            foundStatues_.push_back(nullptr);
            continue;
        }
        CCSprite* statue = CCSprite::spriteWithSpriteFrameName(kStatueFrame);
        statue->setPosition(CGPoint{xs[j], y});
        statue->setOpacity(0);
        // Found copies start transparent at three times size and, over 0.4 s, fade in while easing
        // down to normal size.
        statue->setScale(kStatueStartScale);
        addChild(statue, 4);
        foundStatues_.push_back(statue);
        CCFiniteTimeAction* pop = CCSpawn::actions(
            CCFadeIn::actionWithDuration(kStatuePopSeconds),
            CCEaseExponentialOut::actionWithAction(CCScaleTo::actionWithDuration(kStatuePopSeconds, 1.0f)));
        // The delay counts found statues, not indices, so pops come 0.5 s apart with no pause for
        // missing ones. Example: found at indices 0 and 2, delays are 0 and 0.5 s.
        statue->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(found * kStatuePopDelay), pop));
        ++found;
    }
}

void EndLevelLayer::addFireflies() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("FireflySheet.plist");
    CCSprite* fairy = CCSprite::spriteWithSpriteFrameName("smallFairy.png");
    if (!fairy || !mainArea_) return;
    const CGPoint at = mainArea_->position();
    // 70 points in from the frame's right edge and 20 above its bottom.
    fairy->setPosition(CGPoint{at.x + bgWidth_ - 70, at.y - bgHeight_ + 20});
    fairy->setScale(2.0f);
    // Additive blending brightens whatever is beneath, so the fairy glows.
    fairy->setBlendFunc(kAdditive);
    addChild(fairy, 4);
    GameManager* game = GameManager::sharedState();
    char text[32];
    // Gives text such as "3/7"; snprintf truncates anything past 31 characters.
    std::snprintf(text, sizeof text, "%i/%i", game->collectedFireflies(), game->firefliesOnLevel());
    if (CCLabelBMFont* count = CCLabelBMFont::labelWithString(text, "goldFont.fnt")) {
        count->setAnchorPoint(CGPoint{0, 0.5f});
        count->setScale(0.6f);
        // Offset from the fairy's position by its full scaled width less 3, and 3 points lower.
        count->setPosition(CGPoint{fairy->position().x + fairy->contentSize().width * fairy->scaleX() - 3,
                                   fairy->position().y - 3});
        addChild(count, 3);
    }
}

void EndLevelLayer::removeMe() { removeFromParentAndCleanup(true); }

PlayLayer* EndLevelLayer::leave() {
    // A second tap, or a tap while another button is running, finds leaving_ set and gets null.
    if (leaving_) return nullptr;
    leaving_ = true;
    PlayLayer* play = GameManager::sharedState()->playLayer();
    if (play) play->resume();
    // The retain keeps this layer alive through removeFromParentAndCleanup, because the button
    // callback is still running on it; autorelease then balances that retain later.
    retain();  // kept until the button's work is done
    removeMe();
    autorelease();
    return play;
}

void EndLevelLayer::onNext(NSObject* sender) {
    // The next level starts only after play has resumed and the panel is gone.
    if (PlayLayer* play = leave()) play->onNextLevel();
}

void EndLevelLayer::onRestart(NSObject* sender) {
    if (PlayLayer* play = leave())
        play->fadeInOutWithDuration(kRestartFadeSeconds, CCCallFunc::actionWithTarget(play, &PlayLayer::resetToStart),
                                    nullptr);
}

void EndLevelLayer::onQuit(NSObject* sender) {
    // Checked before the sound, so a second tap stays silent.
    if (leaving_) return;
    playShellEffect(kQuitSound);
    if (PlayLayer* play = leave()) play->onEnd(nullptr);
}

}  // namespace glimward
