/*
 * Builds the play HUD (jump, attack and pause buttons, a d-pad, and an item button with three
 * quick slots) from the UI sheet, then turns touches and bound keys into player button presses.
 * Each held control remembers the hash of its touch. Began sets the pressed frame and calls
 * pushButton; ended or cancelled matches the same hash, restores the frame and calls
 * releaseButton. Holding the item button opens a quick-slot menu after a delay and slows the
 * scheduler until the finger lifts. onEnter and onExit install and remove the back-key, key-press
 * and key-touch handlers. The flags itemSelectOpen_, UIDeactivated_, UIDeactivatedFull_ and
 * skipButtonActive_ decide which input gets through.
 */
#include "ControlLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ActionButton.h"
#include "AppDelegate.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "director/CCScheduler.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "platform/CCTouchDispatcher.h"
#include "platform/EAGLView.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "GameSoundManager.h"
#include "ItemManager.h"
#include "MVItemButton.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/InputTranslator.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Process-wide, written by each construction; the d-pad time survives a new layer on purpose.
int gScreenWidth = 0, gScreenHeight = 0;
// -1 marks a tap already used up by a dodge, so it cannot pair with the next one.
double gLastDpadTouchTime = 0;

constexpr float kSlotScale = 0.9f;
constexpr float kSlotOpenTime = 0.15f, kSlotFadeInTime = 0.13f, kSlotCloseTime = 0.3f;
// 125 / sqrt(2): the second slot sits on the diagonal.
constexpr float kSlotDiagonal = 88.38835f;

// Example: centre (100,50) and size (40,20) give the rect (80,40,40,20).
CGRect centredRect(CGPoint centre, CGSize size) {
    return CGRectMake(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// Gives null for a missing frame; buildControls checks every result afterwards.
CCSpriteFrame* retainedFrame(const char* name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (frame) frame->retain();
    return frame;
}

}  // namespace

ControlLayer* ControlLayer::layerWithColor(ccColor4B color) {
    ControlLayer* layer = new ControlLayer();
    return ccAutoreleased(layer, layer->initWithColor(color));
}

ControlLayer::~ControlLayer() {
    // A layer dropped without leaving the screen must not stay behind Escape.
    AppDelegate::get()->backKeys().pop(this);
    // Any of these can be null when init failed part way.
    for (CCSpriteFrame* frame :
         {jumpButtonImg_, jumpButtonDownImg_, attackButtonImg_, attackButtonDownImg_, dpadImg_, dpadDownImg_})
        if (frame) frame->release();
    if (heartScaleAction_) heartScaleAction_->release();
    if (heartContainer_) heartContainer_->release();
    if (bossTint_) bossTint_->release();
}

bool ControlLayer::initWithColor(ccColor4B color) {
    if (!CCLayerColor::initWithColor(color)) return false;
    // The globals are overwritten by every new layer.
    const CGSize win = CCDirector::sharedDirector()->winSize();
    gScreenWidth = static_cast<int>(win.width);
    gScreenHeight = static_cast<int>(win.height);
    player_ = GameManager::sharedState()->playerPointer();
    // buildControls must run first: buildItemButtons reads the keyLayout_ it sets. buildHearts
    // reports no failure.
    if (!buildControls() || !buildItemButtons()) return false;
    buildHearts();
    if (!buildDisplays()) return false;
    setIsTouchEnabled(true);
    setOnlyContainer(true);
    return true;
}

bool ControlLayer::buildControls() {
    // The HUD sheet is loaded 16-bit, as the game's UI art is.
    const CCTexture2DPixelFormat format = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    UISpritesheet_ = CCSpriteBatchNode::batchNodeWithFile(CCFileUtils::fullPathFromRelativePath("UISheet.pvr.ccz"));
    CCTexture2D::setDefaultAlphaPixelFormat(format);
    jumpButtonImg_ = retainedFrame("Jump_Btn.png");
    jumpButtonDownImg_ = retainedFrame("Jump_Btn_Dwn.png");
    attackButtonImg_ = retainedFrame("Attack_Btn.png");
    attackButtonDownImg_ = retainedFrame("Attack_Btn_Dwn.png");
    dpadImg_ = retainedFrame("Dpad_Btn.png");
    dpadDownImg_ = retainedFrame("Dpad_Btn_Dwn.png");
    button3_ = CCSprite::spriteWithSpriteFrameName("menuIcon.png");
    // Frames retained before a failure here are released by the destructor.
    if (!UISpritesheet_ || !jumpButtonImg_ || !jumpButtonDownImg_ || !attackButtonImg_ || !attackButtonDownImg_ ||
        !dpadImg_ || !dpadDownImg_ || !button3_) {
        platform::logLine("ControlLayer: the UI sheet or its control frames are missing; no HUD");
        return false;
    }
    addChild(UISpritesheet_, 1);
    const float W = static_cast<float>(gScreenWidth), H = static_cast<float>(gScreenHeight);

    button1_ = CCSprite::spriteWithSpriteFrame(jumpButtonImg_);
    const CGSize jump = button1_->textureRect().size;
    // Example: W 480 and a 100x100 jump frame give (380,80).
    button1_->setPosition(CGPointMake(W - jump.width, 0.8f * jump.height));
    UISpritesheet_->addChild(button1_);

    button2_ = CCSprite::spriteWithSpriteFrame(attackButtonImg_);
    const CGSize attack = button2_->textureRect().size;
    // Sits 1.5 attack widths left of the jump button, on the same row.
    button2_->setPosition(CGPointMake(button1_->position().x - 1.5f * attack.width, button1_->position().y));
    UISpritesheet_->addChild(button2_);

    const CGSize pause = button3_->textureRect().size;
    button3_->setTag(0);
    // With a top-left anchor at (2, H-3), the icon's bottom edge is H-3-height, which is what
    // button3Rect_ below uses.
    button3_->setAnchorPoint(CGPointMake(0, 1));
    button3_->setPosition(CGPointMake(2, H - 3));
    UISpritesheet_->addChild(button3_, 0, 0);

    dpad_ = CCSprite::spriteWithSpriteFrame(dpadImg_);
    const CGSize pad = dpad_->textureRect().size;
    dpad_->setPosition(CGPointMake((pad.width + jump.width) / 2, button1_->position().y));
    UISpritesheet_->addChild(dpad_);

    keyLayout_ = KeyBindings::Layout{CGSizeMake(W, H), jump, attack, pad};
    button1Rect_ = KeyBindings::jumpRect(keyLayout_);
    button2Rect_ = KeyBindings::attackRect(keyLayout_);
    button3Rect_ = CGRectMake(2, H - 3 - pause.height, pause.width, pause.height);
    // The d-pad rect is the only one built without the layout.
    joypadRect_ = KeyBindings::dpadRect();
    joypadDeadRect_ = KeyBindings::dpadDeadRect(keyLayout_);
    return true;
}

bool ControlLayer::buildItemButtons() {
    itemButton_ = MVItemButton::createItemButton();
    quickSlot1_ = MVItemButton::createItemButton();
    quickSlot2_ = MVItemButton::createItemButton();
    quickSlot3_ = MVItemButton::createItemButton();
    if (!itemButton_ || !quickSlot1_ || !quickSlot2_ || !quickSlot3_) return false;
    itemMenuPos_ = KeyBindings::itemPoint(keyLayout_);
    itemButton_->setScale(kSlotScale);
    itemButton_->setDontScale(true);
    itemButton_->setPosition(itemMenuPos_);
    addChild(itemButton_, 4);
    // The hit rect is centred on the button's position and sized by contentSize.
    itemButtonRect_ = centredRect(itemMenuPos_, itemButton_->contentSize());

    const float x = itemMenuPos_.x, y = itemMenuPos_.y;
    quickSlot1Pos_ = CGPointMake(x - kQuickSlotDistance, y);
    quickSlot2Pos_ = CGPointMake(x - kSlotDiagonal, y - kSlotDiagonal);
    quickSlot3Pos_ = CGPointMake(x, y - kQuickSlotDistance);
    for (int slot = 1; slot <= 3; ++slot) {
        MVItemButton* button = getQuickSlot(slot);
        button->setVisible(false);
        button->setScale(kSlotScale);
        // Slots start hidden and stacked on the item button; showItemSelectMenu moves them out to
        // their open positions.
        button->setPosition(itemMenuPos_);
        addChild(button, 3);
    }
    // Hit rects sit at the open positions, where the slots are while the menu shows.
    quickSlot1Rect_ = centredRect(quickSlot1Pos_, quickSlot1_->contentSize());
    quickSlot2Rect_ = centredRect(quickSlot2Pos_, quickSlot2_->contentSize());
    quickSlot3Rect_ = centredRect(quickSlot3Pos_, quickSlot3_->contentSize());
    updateQuickSlots();
    highlightSelectedQuickSlot();
    return true;
}

// Slot 0 is the main item button. Any other number gives null, which updateQuickSlots skips.
MVItemButton* ControlLayer::getQuickSlot(int slot) const {
    switch (slot) {
        case 0: return itemButton_;
        case 1: return quickSlot1_;
        case 2: return quickSlot2_;
        case 3: return quickSlot3_;
        default: return nullptr;
    }
}

// Any slot other than 1 or 2 falls through to slot 3.
CGRect ControlLayer::quickSlotRect(int slot) const {
    return slot == 1 ? quickSlot1Rect_ : slot == 2 ? quickSlot2Rect_ : quickSlot3Rect_;
}

CGPoint ControlLayer::quickSlotOpenPosition(int slot) const {
    return slot == 1 ? quickSlot1Pos_ : slot == 2 ? quickSlot2Pos_ : quickSlot3Pos_;
}

void ControlLayer::updateQuickSlots() {
    ItemManager* items = GameManager::sharedState()->itemManager();
    // With no ItemManager, every button loads null.
    for (int slot = 0; slot <= 3; ++slot)
        if (MVItemButton* button = getQuickSlot(slot)) button->loadItem(items ? items->getQuickSlot(slot) : nullptr);
}

// ---- life cycle ----

void ControlLayer::onEnter() {
    CCLayerColor::onEnter();
    // Both handlers are keyed by this, which lets onExit and the destructor pop exactly these.
    AppDelegate::get()->backKeys().push(this, [this] { pauseFromKey(); });
    AppDelegate::get()->keyPresses().push(this, [this](const std::string& key) { keyPressed(key); });
    // A key held through a pause is not the second tap of a dodge.
    lastTouchDir_ = kDirNone;
    installKeyBindings(true);
}

void ControlLayer::onExit() {
    // Whatever is held now would never see its end: end it as the player lifting every finger.
    for (uintptr_t hash : {joypadTouchHash_, button1TouchHash_, button2TouchHash_, itemHash_})
        if (hash) endTouch(hash, CGPointMake(-1, -1), true);
    installKeyBindings(false);
    AppDelegate::get()->keyPresses().pop(this);
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
}

void ControlLayer::registerWithTouchDispatcher() {
    // Priority 0 with swallowing, and ccTouchBegan always returns true, so this layer claims every
    // touch it is offered.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(this, 0, true);
}

void ControlLayer::installKeyBindings(bool on) {
    CCDirector* director = CCDirector::sharedDirector();
    EAGLView* view = director->openGLView();
    // Removing when nothing was installed does nothing; removing otherwise installs an empty list.
    if (!view || (!on && !keyBindingsInstalled_)) return;
    std::vector<platform::KeyTouchBinding> bindings;
    if (on) {
        for (const KeyBinding& b : KeyBindings::bindingsFor(GameSettings::shared(), keyLayout_)) {
            // Binding points are laid out in GL space and converted to the view's coordinates.
            const CGPoint at = director->convertToUI(b.point);
            bindings.push_back(platform::KeyTouchBinding{b.key, at.x, at.y, b.taps});
        }
    }
    view->setKeyBindings(bindings);
    keyBindingsInstalled_ = on;
    if (on) {
        // The key lists are reread on each install, so settings changes take effect at the next
        // onEnter.
        itemKeys_ = KeyBindings::itemKeys(GameSettings::shared());
        actionKeys_ = KeyBindings::actionKeys(GameSettings::shared());
    }
}

void ControlLayer::keyPressed(const std::string& key) {
    const auto bound = [&key](const std::vector<std::string>& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    if (itemSelectOpen_ || UIDeactivated_ || UIDeactivatedFull_ || skipButtonActive_) return;
    if (bound(itemKeys_)) {
        // Ignored while a finger holds the item button, so a key cannot use the item under that
        // touch.
        if (!itemHash_ && itemButton_) itemButton_->activateItem();
    } else if (bound(actionKeys_)) {
        PlayWorld* layer = GameManager::sharedState()->playWorld();
        ActionButton* button = layer ? layer->actionButton() : nullptr;
        // Once pressed, what it opened (a dialog, a panel, the shop) takes the keys until it closes.
        if (button && button->buttonActive() && !AppDelegate::get()->paused() && !layer->dialogActive() &&
            !layer->deactivateButton())
            layer->pushActionButton();
    }
}

void ControlLayer::setUIDeactivatedFull(bool deactivated) {
    // Only the change from true to false hands keys back.
    const bool handedBack = UIDeactivatedFull_ && !deactivated;
    UIDeactivatedFull_ = deactivated;
    if (handedBack) pressHeldKeysAgain();
}

void ControlLayer::pressHeldKeysAgain() {
    // On the next frame: the layer handing control back (a popup, a dialog, the pause menu) is still
    // on screen now and would take the touches begun again.
    if (handBackPending_) return;
    // Repeated calls before the next frame merge into one hand-back.
    handBackPending_ = true;
    schedule(&ControlLayer::handBackHeldKeys);
}

void ControlLayer::handBackHeldKeys(float) {
    // Unscheduled first so it runs exactly once.
    unschedule(&ControlLayer::handBackHeldKeys);
    handBackPending_ = false;
    EAGLView* view = CCDirector::sharedDirector()->openGLView();
    // The state is checked again because it may have changed during the frame it waited.
    if (!view || !isRunning() || UIDeactivatedFull_) return;
    lastTouchDir_ = kDirNone;
    // A freeze or a respawn under a held d-pad stopped the hero: he is told the direction again.
    if (joypadTouchHash_ && !inDeadZone_) {
        setFrame(dpad_, dpadDownImg_);
        if (player_) {
            // lastJoypadDir_ true means left, as dpadMove sets it.
            player_->switchedDirTo(lastJoypadDir_ ? kDirLeft : kDirRight);
            player_->pushButton(kCodeDpad);
        }
    }
    // The other controls this layer holds go on as they are; a key touch it ignored or another layer
    // took begins again here.
    view->pressKeyTouchesAgain([this](UITouch* touch) {
        const uintptr_t hash = hashOf(touch);
        return hash == joypadTouchHash_ || hash == button1TouchHash_ || hash == button2TouchHash_ || hash == itemHash_;
    });
}

void ControlLayer::pauseFromKey() {
    // No pause while the quick-slot menu is open or the HUD is fully deactivated.
    if (itemSelectOpen_ || UIDeactivatedFull_) return;
    GameSoundManager::sharedManager()->playEffect("PauseMenu_Open.caf", 1, 0, 1);
    if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->pauseGame();
}

// ---- touches ----

CGPoint ControlLayer::touchPoint(UITouch* touch) const {
    // View points are turned into GL space, with the origin at the bottom left, matching every hit
    // rect.
    return CCDirector::sharedDirector()->convertToGL(touch->locationInView());
}

bool ControlLayer::ccTouchBegan(UITouch* touch, UIEvent* event) {
    const CGPoint p = touchPoint(touch);
    const uintptr_t hash = hashOf(touch);
    // Even ignored touches return true, so they are swallowed; their later events find no matching
    // hash and do nothing.
    if (itemSelectOpen_ || UIDeactivatedFull_) return true;
    // Pause is tested before the skip and UIDeactivated_ checks, so it still works in those modes.
    if (CGRectContainsPoint(button3Rect_, p)) {
        pauseFromKey();
        return true;
    }
    if (skipButtonActive_) {
        // It takes two taps: the first arms the skip button, the second skips the camera move and
        // hides the button.
        if (skipButtonArmed_) {
            if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->skipCameraMove();
            hideSkipButton();
        } else {
            armSkipButton();
        }
        return true;
    }
    if (UIDeactivated_) return true;
    // Tests run d-pad, jump, attack, then item; where rects overlap, the first match wins.
    if (CGRectContainsPoint(joypadRect_, p)) {
        dpadStart(hash, p, event ? event->timestamp : 0);
    } else if (CGRectContainsPoint(button1Rect_, p)) {
        button1TouchHash_ = hash;
        setFrame(button1_, jumpButtonDownImg_);
        if (player_) player_->pushButton(kCodeJump);
    } else if (CGRectContainsPoint(button2Rect_, p)) {
        button2TouchHash_ = hash;
        setFrame(button2_, attackButtonDownImg_);
        if (player_) player_->pushButton(kCodeAttack);
    } else if (CGRectContainsPoint(itemButtonRect_, p)) {
        itemHash_ = hash;
        startItemTimer();
        itemButton_->selectItem();
    } else {
        PlayWorld* layer = GameManager::sharedState()->playWorld();
        ActionButton* button = layer ? layer->actionButton() : nullptr;
        CCNode* actionLayer = layer ? layer->actionLayer() : nullptr;
        // The action button lives in the zoomed action layer, so the point is converted into that
        // layer's space before the test.
        if (button && actionLayer && button->buttonActive() &&
            CGRectContainsPoint(button->boundingBox(), actionLayer->convertToNodeSpace(p))) {
            layer->pushActionButton();
        } else if (player_) {
            player_->pushButton(kCodeNoControl);
        }
    }
    return true;
}

void ControlLayer::dpadStart(uintptr_t hash, CGPoint p, double timestamp) {
    joypadTouchHash_ = hash;
    // The hash is kept so the end of the touch is still matched, but no direction is sent until a
    // move leaves the dead zone.
    if (CGRectContainsPoint(joypadDeadRect_, p)) {
        inDeadZone_ = true;
        return;
    }
    setFrame(dpad_, dpadDownImg_);
    // The side is picked by the d-pad sprite's centre x; the art is flipped to point right.
    const int dir = p.x < dpad_->position().x ? kDirLeft : kDirRight;
    dpad_->setFlipX(dir == kDirRight);
    if (player_) player_->switchedDirTo(dir);
    bool dodged = false;
    // Example: a right tap at 10.0 stores 10.0. A right tap at 10.2 reads 10.0, resets the time to
    // -1 and dodges if 0.2 s is within kDoubleTapSeconds. A slower tap instead becomes the first
    // of a new pair.
    if (gLastDpadTouchTime != -1 && dir == lastTouchDir_) {
        const double first = gLastDpadTouchTime;
        gLastDpadTouchTime = -1;
        lastTouchDir_ = kDirNone;
        if (timestamp - first <= kDoubleTapSeconds) {
            if (player_) player_->pushButton(dir == kDirRight ? kCodeDodgeRight : kCodeDodgeLeft);
            dodged = true;
        }
    }
    if (!dodged) {
        gLastDpadTouchTime = timestamp;
        lastTouchDir_ = dir;
        if (player_) player_->storeDirection();
    }
    if (player_) player_->pushButton(kCodeDpad);
    // dpadMove records the side in lastJoypadDir_ and clears the dead-zone flag.
    dpadMove(p);
}

void ControlLayer::ccTouchMoved(UITouch* touch, UIEvent*) {
    if (UIDeactivated_) return;
    const uintptr_t hash = hashOf(touch);
    // D-pad moves are dropped while the quick-slot menu is open.
    if (hash == joypadTouchHash_ && !itemSelectOpen_) dpadMove(touchPoint(touch));
    if (hash == itemHash_) itemMove(touchPoint(touch));
}

void ControlLayer::dpadMove(CGPoint p) {
    setFrame(dpad_, dpadDownImg_);
    if (p.x < dpad_->position().x) {
        // The early return stops a repeat of the same side. switchedDirTo is sent only when the
        // side changes or the finger leaves the dead zone.
        if (lastJoypadDir_ && !inDeadZone_) return;
        lastJoypadDir_ = true;
        dpad_->setFlipX(false);
        inDeadZone_ = false;
        if (player_) player_->switchedDirTo(kDirLeft);
    } else {
        if (!lastJoypadDir_ && !inDeadZone_) return;
        lastJoypadDir_ = false;
        dpad_->setFlipX(true);
        inDeadZone_ = false;
        if (player_) player_->switchedDirTo(kDirRight);
    }
}

void ControlLayer::itemMove(CGPoint p) {
    // Every slot is cleared first; selectedQuickSlot_ stays 0 when the point is over none.
    for (int slot = 1; slot <= 3; ++slot) getQuickSlot(slot)->unselectItem();
    selectedQuickSlot_ = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        if (!CGRectContainsPoint(quickSlotRect(slot), p)) continue;
        selectedQuickSlot_ = slot;
        getQuickSlot(slot)->selectItem();
        return;
    }
}

void ControlLayer::ccTouchEnded(UITouch* touch, UIEvent*) {
    if (UIDeactivated_) return;
    endTouch(hashOf(touch), touchPoint(touch), false);
}

void ControlLayer::ccTouchCancelled(UITouch* touch, UIEvent*) { endTouch(hashOf(touch), touchPoint(touch), true); }

void ControlLayer::endTouch(uintptr_t hash, CGPoint p, bool cancelled) {
    // 0 means "no touch" for every tracked control, so it must never match one.
    if (hash == 0) return;
    if (hash == joypadTouchHash_) {
        joypadTouchHash_ = 0;
        setFrame(dpad_, dpadImg_);
        if (player_) player_->releaseButton(kCodeDpad);
    } else if (hash == button1TouchHash_) {
        button1TouchHash_ = 0;
        setFrame(button1_, jumpButtonImg_);
        if (player_) player_->releaseButton(kCodeJump);
    } else if (hash == button2TouchHash_) {
        button2TouchHash_ = 0;
        setFrame(button2_, attackButtonImg_);
        if (player_) player_->releaseButton(kCodeAttack);
    } else if (hash == itemHash_) {
        // A cancel closes without using anything; an end uses the lift position.
        if (cancelled)
            closeItemMenuUnused();
        else
            releasedItemTouch(p);
    }
}

void ControlLayer::setFrame(CCSprite* sprite, CCSpriteFrame* frame) {
    // A null sprite or frame is skipped.
    if (sprite && frame) sprite->setDisplayFrame(frame);
}

// ---- the quick-slot menu ----

void ControlLayer::startItemTimer() {
    itemSelectOpen_ = false;
    // Tagged so a release before the delay can stop it with stopActionByTag.
    CCAction* timer = CCSequence::actionOne(CCDelayTime::actionWithDuration(kItemHoldSeconds),
                                            CCCallFunc::actionWithTarget(this, &ControlLayer::showItemSelectMenu));
    timer->setTag(kTagItemTimer);
    runAction(timer);
}

void ControlLayer::showItemSelectMenu() {
    itemSelectOpen_ = true;
    itemButton_->unselectItem();
    selectedQuickSlot_ = 0;
    for (int slot = 1; slot <= 3; ++slot) {
        MVItemButton* button = getQuickSlot(slot);
        button->stopAllActions();
        button->setOpacity(0);
        button->setVisible(true);
        button->updateItem();
        button->runAction(CCSpawn::actionOne(
            CCEaseExponentialInOut::actionWithAction(
                CCMoveTo::actionWithDuration(kSlotOpenTime, quickSlotOpenPosition(slot))),
            CCFadeIn::actionWithDuration(kSlotFadeInTime)));
    }
    // The game runs slowed while a slot is chosen; releasedItemTouch and closeItemMenuUnused set
    // the scale back to 1.
    CCScheduler::sharedScheduler()->setTimeScale(kItemMenuTimeScale);
}

void ControlLayer::releasedItemTouch(CGPoint p) {
    if (itemSelectOpen_) {
        // 0 means the finger lifted off every slot: nothing is used, but the menu still closes.
        if (selectedQuickSlot_ >= 1 && selectedQuickSlot_ <= 3) {
            if (ItemManager* items = GameManager::sharedState()->itemManager())
                items->activateQuickSlot(selectedQuickSlot_);
        }
        // The slot icons are refreshed because using a quick slot may change what they show.
        updateQuickSlots();
        hideItemSelectMenu();
        CCScheduler::sharedScheduler()->setTimeScale(1.0f);
    } else {
        // A short tap: the menu timer is stopped, and the item is used only if the finger lifts
        // still over the button.
        stopActionByTag(kTagItemTimer);
        if (CGRectContainsPoint(itemButtonRect_, p)) itemButton_->activateItem();
    }
    itemHash_ = 0;
}

void ControlLayer::closeItemMenuUnused() {
    if (itemSelectOpen_) {
        hideItemSelectMenu();
        CCScheduler::sharedScheduler()->setTimeScale(1.0f);
    } else {
        stopActionByTag(kTagItemTimer);
        // Undoes the selectItem made when the touch began.
        itemButton_->unselectItem();
    }
    itemHash_ = 0;
}

void ControlLayer::hideItemSelectMenu() {
    itemSelectOpen_ = false;
    for (int slot = 1; slot <= 3; ++slot) {
        MVItemButton* button = getQuickSlot(slot);
        // Stops an opening move still running, which would fight the return.
        button->stopAllActions();
        button->runAction(
            CCEaseExponentialInOut::actionWithAction(CCMoveTo::actionWithDuration(kSlotCloseTime, itemMenuPos_)));
        button->runAction(
            CCSequence::actionOne(CCActionTween::actionWithDuration(kSlotCloseTime, "opacity", button->opacity(), 0),
                                  CCCallFunc::actionWithTarget(static_cast<CCNode*>(button), &CCNode::hideMe)));
    }
}

// ---- the rest of the controls ----

void ControlLayer::resetUI() {
    setFrame(dpad_, dpadImg_);
    // Only the d-pad frame and press are reset; the hash of its touch is left as it is.
    if (player_) player_->releaseButton(kCodeDpad);
}

// A one-shot timer: the hold is pressed once, however long the timer was left scheduled.
void ControlLayer::buttonHeldDown(float) {
    if (player_) player_->pushButton(kCodeHeld);
    unschedule(&ControlLayer::buttonHeldDown);
}

void ControlLayer::unlockPlayer() {
    if (player_) player_->unlockActor();
}

// The first argument is ignored; a null node is skipped.
void ControlLayer::hideObject(CCNode*, CCNode* node) {
    if (node) node->setVisible(false);
}

}  // namespace glimward
