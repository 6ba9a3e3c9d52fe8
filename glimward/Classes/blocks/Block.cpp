/*
 * Implements the common life cycle of level blocks. Creation goes through a frame-name factory or
 * a picture-less one, and each ends in baseBlockSetup. Activation and deactivation depend on the
 * call type. Animation runs from playAnimations or runAnimations into runStartAnimation, which
 * runs the start action or, when there is none, goes straight to runLoopedAnimation. Deactivation
 * either runs the fade sequence, whose callback reaches turnOffVisible, or removes the block at
 * once. Action slots are retained by the block and also filed in the play layer's
 * bigActionContainer. Stance-sensitive blocks register with the play layer on activation.
 */
#include "Block.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteFrame.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

Block* Block::blockWithTexture(const std::string& frameName) {
    Block* block = new Block();
    return ccAutoreleased(block, block->initWithSpriteFrameName(frameName));
}

Block* Block::node() {
    Block* block = new Block();
    // baseBlockSetup runs only after a successful init; a failed init still goes through
    // ccAutoreleased, with false.
    if (!block->init()) return ccAutoreleased(block, false);
    block->baseBlockSetup();
    return ccAutoreleased(block, true);
}

bool Block::init() {
    if (!BaseGameEntity::init()) return false;
    blockFriction_ = 1.0f;
    return true;
}

bool Block::initWithSpriteFrameName(const std::string& frameName) {
    // The engine stops on an empty frame name; a level element without a texture must not.
    if (frameName.empty()) {
        platform::logLine("Block: an element names no texture; nothing is built");
        return false;
    }
    if (!CCSpritePlus::initWithSpriteFrameName(frameName)) return false;
    baseBlockSetup();
    return true;
}

void Block::baseBlockSetup() {
    setCustomVariables();
    setMyType(kEntityBlock);
    // These run after setCustomVariables, so the type, sleep and inactive values are set here
    // whatever the kind's set-up did to them.
    setSleeping(false);
    setInactive(false);
}

Block::~Block() {
    if (startFrame_) startFrame_->release();
    // Releases only the block's own references; the play layer's container keeps its separate one.
    for (CCAction* action : {startAnimation_, loopedAnimation_, fadeAnimation_})
        if (action) action->release();
}

// ---- properties ----

void Block::setupMaterial(int code) { mType_ = code >= 1 && code <= 5 ? code : kMaterialDirt; }

// For example, 0 becomes 1.0 and 0.4 stays 0.4, so a friction of zero is never stored.
void Block::setBlockFriction(float friction) { blockFriction_ = friction == 0 ? 1.0f : friction; }

std::string Block::getSound(const std::string& defaultSound) const {
    return customSound_.empty() ? defaultSound : customSound_;
}

// The play layer keeps the level's long-lived actions; the block holds its own too, so that blocks
// made outside a level (the menu backdrop, tests) keep theirs alive.
void Block::holdAction(CCAction*& slot, CCAction* action) {
    // Setting the same action again changes nothing and keeps its container entry.
    if (action == slot) return;
    CCArray* container = playWorld() ? playWorld()->bigActionContainer() : nullptr;
    // Retains the new action before releasing the old one; the old one is removed from the
    // container only when a play world exists.
    if (action) action->retain();
    if (slot) {
        if (container) container->removeObject(slot);
        slot->release();
    }
    slot = action;
    // Without a play world, the block's own retain alone keeps the action alive.
    if (action && container) container->addObject(action);
}

void Block::setStartAnimation(CCAction* action) { holdAction(startAnimation_, action); }

void Block::setLoopedAnimation(CCAction* action) { holdAction(loopedAnimation_, action); }

void Block::setFadeAnimation(CCAction* action) { holdAction(fadeAnimation_, action); }

void Block::setStartFrame(CCSpriteFrame* frame) {
    // Retains before releasing, so setting the frame that is already held does not free it.
    if (frame) frame->retain();
    if (startFrame_) startFrame_->release();
    startFrame_ = frame;
}

// ---- geometry ----

CGRect Block::rect() {
    float w = spriteWidth(), h = spriteHeight();
    // For example, a 40×20 sprite that is rotated gives a rect 20 wide and 40 high, centred on the
    // position.
    if (rotated_) std::swap(w, h);
    const CGPoint p = position();
    return CGRectMake(p.x - w / 2, p.y - h / 2, w, h);
}

// An invisible block passes false whatever is asked.
void Block::setVisible(bool visible) { CCSpritePlus::setVisible(visible && !invisible()); }

// ---- riding ----

void Block::stickyBlock(BaseGameEntity* rider) {
    if (!rider) return;
    // A rider coming from another block clears that block's sticky flags first.
    if (Block* previous = rider->baseParentBlock(); previous && previous != this) previous->stickyBroke();
    rider->setBaseParentBlock(this);
    rider->setLockedToY(true);
    rider->setLastBlockX(position().x);
    applyingSticky_ = true;
    if (rider->myType() == kEntityPlayer) stickyPlayer_ = true;
}

void Block::stickyBroke() {
    applyingSticky_ = false;
    stickyPlayer_ = false;
}

// ---- activation ----

void Block::activateObject(int callType) {
    // A sleeping block spawned by a trigger wakes on any call that is not a section call, before
    // the activation test below.
    if (sleeping() && spawnedByTrigger() && callType != kCallSection) {
        setSpawnedByTrigger(false);
        setSleeping(false);
    }
    // Section calls never activate blocks that are trap-controlled or were spawned by a trigger;
    // only other call types can.
    const bool sectionHeld = callType == kCallSection && (trapControlled_ || spawnedByTrigger());
    if (!activated() && !sleeping() && !invisible() && !sectionHeld) {
        setActivated(true);
        setSpawnedByTrigger(false);
        // Animation starts only for animated blocks that are not already starting up, and for
        // trigger-activated blocks only on a direct call.
        if (animated_ && !startingUp_ && (!activateByTrigger() || callType == kCallDirect)) playAnimations();
        setVisible(true);
    }
    // Runs even when the block is already active, so the ON state, the parent and the stance
    // registration are refreshed on every call.
    commonActivation(callType);
}

void Block::commonActivation(int callType) {
    if (callType != kCallSection) setONState(true);
    addToParent();
    stanceSensitiveActivation();
    // Children are updated only when the block actually ended up active.
    if (activated()) updateChildren();
}

void Block::deactivateObject(int callType) {
    // Section calls leave trap-controlled blocks alone, the same rule as in activateObject.
    if (!activated() || (callType == kCallSection && trapControlled_)) return;
    setActivated(false);
    stopAllActions();
    runningAnimation_ = false;
    // A block cut off during its start animation was put to sleep by playAnimations; it is woken
    // here so it does not stay asleep.
    if (startingUp_) {
        startingUp_ = false;
        setSleeping(false);
    }
    // A non-section call with a fade animation puts off removal until the fade's callback reaches
    // turnOffVisible, without sleeping; section calls remove the block at once.
    if (callType != kCallSection && fadeAnimation_) {
        runFadeAnimation(false);
    } else {
        commonDeactivation(callType);
        setVisible(false);
    }
}

void Block::commonDeactivation(int callType) {
    if (callType != kCallSection) setONState(false);
    removeFromParent();
    stanceSensitiveDeactivation();
}

void Block::pauseObject(int callType) {
    if (callType != kCallSection) setONStateDirect(false);
    // Only animated blocks pause their scheduler and actions; the ON state changes only on
    // non-section calls.
    if (animated_) pauseSchedulerAndActions();
}

void Block::resumeObject(int callType) {
    if (callType != kCallSection) setONStateDirect(true);
    if (!animated_) return;
    // Resumes actions that were paused, or starts the sequence when none was running.
    if (runningAnimation_) {
        resumeSchedulerAndActions();
    } else {
        playAnimations();
    }
}

// ---- animation steps ----

void Block::playAnimations() {
    if (runningAnimation_) return;
    runningAnimation_ = true;
    // Stops any running fade so it does not overtake the start sequence.
    stopActionByTag(kTagBlockFade);
    // The block sleeps while it starts up; runLoopedAnimation wakes it.
    setSleeping(true);
    startingUp_ = true;
    runStartAnimation();
}

void Block::runAnimations() {
    // Unlike playAnimations, this checks startingUp_ instead of runningAnimation_, and it does not
    // stop a fade.
    if (!animated_ || startingUp_) return;
    setSleeping(true);
    startingUp_ = true;
    runStartAnimation();
}

void Block::runStartAnimation() {
    if (startAnimation_) {
        // The start frame is set first, so the animation does not begin from whatever frame was
        // shown last.
        if (startFrame_) setDisplayFrame(startFrame_);
        runAction(startAnimation_);
    } else {
        // With no start animation, the opacity goes back to its base value and the loop begins at
        // once.
        setOpacity(static_cast<uint8_t>(baseOpacity()));
        runLoopedAnimation();
    }
}

void Block::runLoopedAnimation() {
    setSleeping(false);
    startingUp_ = false;
    // A block with no looped animation is left awake on its current frame.
    if (loopedAnimation_) runAction(loopedAnimation_);
}

void Block::runFadeAnimation(bool sleepAfter) {
    if (!fadeAnimation_) {
        turnOffVisible(sleepAfter);
        return;
    }
    stopActionByTag(kTagBlockFade);
    // The chosen callback decides whether turnOffVisible puts the block to sleep afterwards.
    CCFiniteTimeAction* done = sleepAfter ? CCCallFunc::actionWithTarget(this, &Block::doFadeSleep)
                                          : CCCallFunc::actionWithTarget(this, &Block::dontFadeSleep);
    // The stored fade action itself goes into the sequence, so every fade reuses that same action
    // object.
    CCFiniteTimeAction* fade = CCSequence::actionOne(static_cast<CCFiniteTimeAction*>(fadeAnimation_), done);
    // Tagged so that playAnimations and a repeat fade can stop it.
    fade->setTag(kTagBlockFade);
    runAction(fade);
}

void Block::turnOffVisible(bool sleepAfter) {
    runningAnimation_ = false;
    stopAllActions();
    unscheduleAllSelectors();
    setVisible(false);
    removeFromParent();
    // Always a direct call, so the ON state is turned off as well.
    commonDeactivation(kCallDirect);
    if (sleepAfter) setSleeping(true);
}

// ---- stance ----

void Block::setupStanceSensitive(int element, bool hideWhenOff, const std::string& groupID) {
    stanceSensitive_ = true;
    elementType_ = element;
    hideWhenOff_ = hideWhenOff;
    stanceG_ = groupID;
}

void Block::stanceSensitiveActivation() {
    if (!stanceSensitive_) return;
    updateStanceSensitive();
    if (playWorld()) playWorld()->addStanceSensitiveBlock(this);
}

void Block::stanceSensitiveDeactivation() {
    if (stanceSensitive_ && playWorld()) playWorld()->removeStanceSensitiveBlock(this);
}

void Block::updateStanceSensitive() {
    if (!stanceSensitive_) return;
    PlayWorld* layer = playWorld();
    // Without a play world, the stance reads as fire.
    const int stance = layer ? layer->activePlayerStance() : kElementFire;
    if (stance == elementType_) {
        // The group is called only when the state changes, as the inactive flag shows; for
        // example, two updates in the same stance call it at most once.
        if (inactive() && layer) layer->activateGroupID(stanceG_, kGroupActivate, true, false, kCallDirect);
        setInactive(false);
        setOpacity(static_cast<uint8_t>(baseOpacity()));
    } else {
        if (!inactive() && layer) layer->activateGroupID(stanceG_, kGroupDeactivate, false, true, kCallDirect);
        setInactive(true);
        // A block that is off goes fully transparent when it hides, and to opacity 100 otherwise.
        setOpacity(hideWhenOff_ ? 0 : kStanceOffOpacity);
    }
}

// ---- trap and trigger flags ----

void Block::isTrapControlled(bool controlled) {
    trapControlled_ = controlled;
    // Clearing the flag leaves the default sleep state as it was.
    if (controlled) setDefaultSleeping(true);
}

void Block::isSpawnedByTrigger(bool spawned) {
    setSBT(spawned);
    setSpawnedByTrigger(spawned);
    // The current sleep state is set to the default whatever the value of spawned.
    setSleeping(defaultSleeping());
}

}  // namespace glimward
