/*
 * Runs a dialog at the bottom of the screen while the level is paused. initWithGroup collects the
 * group's BlockTextArea pages from the PlayWorld, sorts them by order(), retains them, builds the
 * backdrop and the two prompt sprites, and shows page 0. Each touch then does one of three things:
 * it finishes the page being written, moves counter_ on to the next page, or closes the dialog on
 * the last page. The blue arrow pulses while more pages follow, and the blue square marks the last
 * page. Closing calls the end group and then the optional call group, resumes the world, releases
 * the pages and removes the layer.
 */
#include "DialogLayer.h"

#include <algorithm>

#include "AppDelegate.h"
#include "BlockTextArea.h"
#include "actions/CCAction.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "platform/CCTouchDispatcher.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "PlayWorld.h"
#include "ShellMenus.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

const CGPoint kPagePosition{240, 110};
const CGPoint kPromptPosition{240, 20};
const CGPoint kBackdropTop{240, 120};
constexpr float kBackdropWidth = 420, kBackdropHeight = 100;
constexpr uint8_t kBackdropOpacity = 200;

void playSound(const char* file) { GameSoundManager::sharedManager()->playEffect(file, 1.0f, 0, 1.0f); }

}  // namespace

DialogLayer* DialogLayer::dialogWithGroup(const std::string& textGroup, const std::string& startCall,
                                          const std::string& endCall, const std::string* callGroup) {
    auto* layer = new DialogLayer();
    return ccAutoreleased(layer, layer->initWithGroup(textGroup, startCall, endCall, callGroup));
}

bool DialogLayer::initWithGroup(const std::string& textGroup, const std::string& startCall, const std::string& endCall,
                                const std::string* callGroup) {
    if (!CCLayer::init()) return false;
    setIsTouchEnabled(true);
    startCall_ = startCall;
    endCall_ = endCall;
    hasCallGroup_ = callGroup != nullptr;
    if (callGroup) callGroup_ = *callGroup;
    playWorld_ = GameManager::sharedState()->playWorld();

    // Entries in the group that are not BlockTextArea are skipped, and a missing world gives an
    // empty page list.
    if (CCArray* group = playWorld_ ? playWorld_->getGroup(textGroup) : nullptr)
        for (uint32_t i = 0; i < group->count(); ++i)
            if (auto* page = dynamic_cast<BlockTextArea*>(group->objectAtIndex(i))) textArray_.push_back(page);
    // stable_sort keeps the group's own order among pages whose order() values are equal.
    std::stable_sort(textArray_.begin(), textArray_.end(),
                     [](BlockTextArea* a, BlockTextArea* b) { return a->order() < b->order(); });
    // Retained so the pages outlive their place in the level while the dialog shows them;
    // releasePages balances each retain once.
    for (BlockTextArea* page : textArray_) page->retain();
    if (textArray_.empty()) {
        // Nothing to read: the dialog is over before it opens, and the level must not stay held.
        platform::logLine("DialogLayer: group \"" + textGroup + "\" has no text; the dialog closes at once");
        callGroupID(endCall_);
        if (hasCallGroup_) callGroupID(callGroup_);
        if (playWorld_) playWorld_->resume();
        // A false result here makes the factory hand back null, after the dialog has already ended
        // itself.
        return false;
    }

    backdrop_ = CCSprite::spriteWithFile("Icon.png");
    blueArrow_ = CCSprite::spriteWithFile("bluearrow.png");
    blueSquare_ = CCSprite::spriteWithFile("bluesquare.png");
    if (!backdrop_ || !blueArrow_ || !blueSquare_) {
        platform::logLine("DialogLayer: the bundle lacks \"Icon.png\", \"bluearrow.png\" or \"bluesquare.png\"");
        releasePages();
        return false;
    }
    backdrop_->setColor(ccc3(0, 0, 0));
    const CGSize texture = backdrop_->contentSize();
    // Scales the texture to a 420 by 100 box; for example, a 60 by 60 texture gets scale 7 by
    // about 1.67.
    backdrop_->setScaleX(kBackdropWidth / texture.width);
    backdrop_->setScaleY(kBackdropHeight / texture.height);
    // With a top-centre anchor, the box hangs from y 120 down to y 20, behind the page at 110 and
    // the prompt at 20.
    backdrop_->setAnchorPoint(CGPointMake(0.5f, 1));
    backdrop_->setPosition(kBackdropTop);
    // The backdrop starts transparent and fades to 200 at the same time as the first page fades
    // in.
    backdrop_->setOpacity(0);
    addChild(backdrop_, -1);
    for (CCSprite* prompt : {blueArrow_, blueSquare_}) {
        prompt->setPosition(kPromptPosition);
        prompt->setOpacity(0);
        addChild(prompt);
    }

    // Laid out on the phone screen's width: a wider window keeps it at the bottom, centred.
    setPosition(CGPointMake(onScreen(CGPointZero).x, 0));
    counter_ = 0;
    showPage(textArray_[0]);
    backdrop_->runAction(CCFadeTo::actionWithDuration(kPageFade, kBackdropOpacity));
    // The prompt waits kPageFade, the same duration the page's fadeIn was given.
    if (morePagesFollow()) {
        animateBlueArrow(kPageFade);
    } else {
        animateBlueSquare(kPageFade);
    }
    // The start group is called only once setup has succeeded.
    callGroupID(startCall_);
    return true;
}

// A dialog torn down with its scene still lets its pages go.
DialogLayer::~DialogLayer() { releasePages(); }

void DialogLayer::callGroupID(const std::string& group) const {
    if (playWorld_) playWorld_->activateGroupID(group, kGroupActivate, false, false, kCallDirect);
}

void DialogLayer::showPage(BlockTextArea* page) {
    // Stops leftover actions, such as an earlier fadeOut, before resetting opacity. A page still
    // attached elsewhere is moved under this layer; the retain keeps it alive during the move.
    page->stopAllActions();
    page->setOpacity(0);
    page->setVisible(true);
    page->fadeIn(kPageFade, true);
    page->setPosition(kPagePosition);
    if (page->parent() != this) {
        if (page->parent()) page->removeFromParentAndCleanup(false);
        addChild(page);
    }
}

bool DialogLayer::ccTouchBegan(UITouch*, UIEvent*) {
    // After releasePages the list is empty, so a late touch returns true and does nothing.
    BlockTextArea* page = textArray_.empty() ? nullptr : textArray_[counter_];
    if (!page) return true;
    // The first touch on a page that is still writing shows it all and starts the prompt with no
    // delay.
    if (!page->fadeInFinished()) {
        page->showAll();
        if (morePagesFollow()) {
            animateBlueArrow(0);
        } else {
            animateBlueSquare(0);
        }
    } else if (!morePagesFollow()) {
        playSound("OOT_Dialogue_Done.caf");
        resume();
    } else {
        // Example: counter_ becomes 3, page 2 fades out over 0.3 s, page 3 fades in, and page 1 is
        // hidden. This keeps at most two pages visible at once.
        ++counter_;
        page->fadeOut(0.3f);
        showNextText();
        if (counter_ - 2 >= 0) {
            BlockTextArea* old = textArray_[counter_ - 2];
            old->hideAll();
            old->stopAllActions();
            old->setVisible(false);
        }
    }
    return true;
}

void DialogLayer::showNextText() {
    playSound("MV_Dialog_Next.caf");
    showPage(textArray_[counter_]);
    // Setting the opacity to 0 stops the endless pulse from runRepeat before the prompt is
    // restarted for the new page.
    blueArrow_->stopAllActions();
    blueArrow_->setOpacity(0);
    if (morePagesFollow()) {
        animateBlueArrow(kPageFade);
    } else {
        animateBlueSquare(kPageFade);
    }
}

void DialogLayer::animateBlueArrow(float delay) {
    blueArrow_->stopAllActions();
    // Waits, snaps to transparent, fades in over 1 s, and then hands over to runRepeat for the
    // endless pulse.
    blueArrow_->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(delay),
                                              CCFadeTo::actionWithDuration(0, 0), CCFadeIn::actionWithDuration(1.0f),
                                              CCCallFunc::actionWithTarget(this, &DialogLayer::runRepeat)));
}

void DialogLayer::animateBlueSquare(float delay) {
    blueSquare_->stopAllActions();
    // Same as the arrow but without the pulse, so the square stays fully opaque.
    blueSquare_->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(delay),
                                               CCFadeTo::actionWithDuration(0, 0), CCFadeIn::actionWithDuration(1.0f)));
}

void DialogLayer::runRepeat() {
    // Fades between 120 and 255 in a 1.6 s cycle until stopAllActions is called on the arrow.
    blueArrow_->runAction(CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(CCSequence::actions(
        CCFadeTo::actionWithDuration(0.8f, 120), CCFadeTo::actionWithDuration(0.8f, 255)))));
}

void DialogLayer::registerWithTouchDispatcher() {
    // The true argument swallows each touch the dialog claims, so nothing at a later priority
    // receives it.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void DialogLayer::onEnter() {
    CCLayer::onEnter();
    // An empty handler takes the back key while the dialog is open; onExit pops it.
    AppDelegate::get()->backKeys().push(this, [] {});
}

void DialogLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

void DialogLayer::resume() {
    // Keeps the layer alive through removeFromParentAndCleanup in removeMe, which may drop the
    // parent's reference.
    retain()->autorelease();  // removeMe takes the layer out of its parent
    if (playWorld_) playWorld_->resume();
    removeMe();
}

void DialogLayer::removeMe() {
    callGroupID(endCall_);
    if (hasCallGroup_) callGroupID(callGroup_);
    // The pages are children too, so they leave the layer with cleanup before their retains are
    // released.
    removeAllChildrenWithCleanup(true);
    releasePages();
    removeFromParentAndCleanup(true);
}

void DialogLayer::releasePages() {
    for (BlockTextArea* page : textArray_) page->release();
    // Clearing the list makes later calls, including the one from the destructor, release nothing
    // twice.
    textArray_.clear();
}

}  // namespace glimward
