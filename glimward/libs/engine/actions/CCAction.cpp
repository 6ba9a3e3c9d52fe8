/*
 * Implements the base action and three wrappers. The methods expect startWithTarget before step,
 * with stop afterwards; the base versions record the target, report themselves done at once and
 * only log from step and update. CCRepeatForever and CCSpeed retain one inner interval action and
 * forward starting and stepping to it. CCFollow retains a followed node and moves its own target
 * to keep that node centred, clamped to an optional world rectangle. One global time-warp factor
 * is shared by every action.
 */
#include "actions/CCAction.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "actions/CCActionInterval.h"
#include "nodes/CCNode.h"
#include "base/ccCreate.h"
#include "director/ccDirectorServices.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// Shared by all actions, so setGlobalTimeWarp changes it for every instance at once.
float globalActionTimeWarp_ = 1.0f;
}

// ---- CCAction ----

CCAction* CCAction::action() {
    CCAction* action = new CCAction();
    return ccAutoreleased(action, action->init());
}

bool CCAction::init() {
    // A tag of -1, a time warp of 1 and both immunity flags set are the defaults that each init
    // shown here builds on.
    originalTarget_ = target_ = nullptr;
    tag_ = -1;
    setTimeWarpValue(1.0f);
    timeWarpImmune_ = true;
    globalTimeWarpImmune_ = true;
    return true;
}

std::string CCAction::description() const {
    char text[64];
    // Yields text such as "<Name = 0000ABCD | Tag = -1>", with the address written as at least
    // eight upper-case hex digits.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Tag = %i>", reinterpret_cast<std::uintptr_t>(this), tag_);
    return "<" + className() + text;
}

CCAction* CCAction::copy() const {
    // Returns a new object the caller owns; only the tag is carried over, and the time-warp
    // settings start from init's defaults.
    CCAction* copy = new CCAction();
    copy->init();
    copy->tag_ = tag_;
    return copy;
}

// originalTarget_ keeps the target after stop clears target_.
void CCAction::startWithTarget(NSObject* target) { originalTarget_ = target_ = target; }

void CCAction::stop() { target_ = nullptr; }

// The base action ends immediately.
bool CCAction::isDone() const { return true; }

void CCAction::step(float dt) { platform::logLine("[Action step]. override me"); }

void CCAction::update(float t) { platform::logLine("[Action update]. override me"); }

void CCAction::setGlobalTimeWarp(float factor) { globalActionTimeWarp_ = factor; }

float CCAction::globalTimeWarp() const { return globalActionTimeWarp_; }

// The target must be a CCNode, because the cast is not checked.
CCNode* CCAction::targetNode() const { return static_cast<CCNode*>(target_); }

// ---- CCFiniteTimeAction ----

CCFiniteTimeAction* CCFiniteTimeAction::copy() const {
    CCFiniteTimeAction* copy = new CCFiniteTimeAction();
    copy->init();
    copy->tag_ = tag_;
    copy->duration_ = duration_;
    return copy;
}

// There is no reverse by default, so callers get null.
CCFiniteTimeAction* CCFiniteTimeAction::reverse() const { return nullptr; }

// ---- CCRepeatForever ----

CCRepeatForever* CCRepeatForever::actionWithAction(CCActionInterval* action) {
    CCRepeatForever* repeat = new CCRepeatForever();
    return ccAutoreleased(repeat, repeat->initWithAction(action));
}

CCRepeatForever::~CCRepeatForever() {
    if (other_) other_->release();
}

bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    if (!init()) return false;
    // The new action is retained before the old one is released, so passing the current inner
    // action again does not free it.
    action->retain();
    if (other_) other_->release();
    other_ = action;
    return true;
}

CCRepeatForever* CCRepeatForever::copy() const {
    CCRepeatForever* copy = new CCRepeatForever();
    // The autoreleased inner copy is retained by initWithAction, so the new wrapper holds the only
    // lasting reference to it.
    return ccInitialised(copy, copy->initWithAction(ccAutoreleasedCopy(other_)));
}

void CCRepeatForever::startWithTarget(NSObject* target) {
    CCAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCRepeatForever::step(float dt) {
    other_->step(dt);
    if (other_->isDone()) {
        // With a duration of 1 and an elapsed time of 1.2 after a 0.3 step, diff is 0.3 + 1 - 1.2
        // = 0.1.
        float diff = dt + other_->duration() - other_->elapsed();
        other_->startWithTarget(target_);
        // The first step after a start shows the start state, in this same frame.
        other_->step(diff);
    }
}

CCRepeatForever* CCRepeatForever::reverse() const { return actionWithAction(other_->reverse()); }

void CCRepeatForever::setTimeWarpValue(float value) {
    CCAction::setTimeWarpValue(value);
    // other_ is null until initWithAction assigns it, so these forwarders check it before passing
    // settings on.
    if (other_) other_->setTimeWarpValue(value);
}

void CCRepeatForever::setTimeWarpImmune(bool immune) {
    CCAction::setTimeWarpImmune(immune);
    if (other_) other_->setTimeWarpImmune(immune);
}

void CCRepeatForever::setGlobalTimeWarpImmune(bool immune) {
    CCAction::setGlobalTimeWarpImmune(immune);
    if (other_) other_->setGlobalTimeWarpImmune(immune);
}

// ---- CCSpeed ----

CCSpeed* CCSpeed::actionWithAction(CCActionInterval* action, float speed) {
    CCSpeed* result = new CCSpeed();
    return ccAutoreleased(result, result->initWithAction(action, speed));
}

CCSpeed::~CCSpeed() {
    if (other_) other_->release();
}

bool CCSpeed::initWithAction(CCActionInterval* action, float speed) {
    if (!init()) return false;
    action->retain();
    if (other_) other_->release();
    other_ = action;
    speed_ = speed;
    return true;
}

CCSpeed* CCSpeed::copy() const {
    CCSpeed* copy = new CCSpeed();
    return ccInitialised(copy, copy->initWithAction(ccAutoreleasedCopy(other_), speed_));
}

void CCSpeed::startWithTarget(NSObject* target) {
    CCAction::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCSpeed::stop() {
    // The inner action stops before this wrapper clears its own target.
    other_->stop();
    CCAction::stop();
}

// With a speed of 2, a 0.016 s frame advances the inner action by 0.032 s.
void CCSpeed::step(float dt) { other_->step(dt * speed_); }

// Finishes exactly when the inner action does.
bool CCSpeed::isDone() const { return other_->isDone(); }

CCSpeed* CCSpeed::reverse() const { return actionWithAction(other_->reverse(), speed_); }

// ---- CCFollow ----

CCFollow* CCFollow::actionWithTarget(CCNode* followedNode) {
    CCFollow* follow = new CCFollow();
    return ccAutoreleased(follow, follow->initWithTarget(followedNode));
}

CCFollow* CCFollow::actionWithTarget(CCNode* followedNode, CGRect rect) {
    CCFollow* follow = new CCFollow();
    return ccAutoreleased(follow, follow->initWithTarget(followedNode, rect));
}

CCFollow::~CCFollow() {
    if (followedNode_) followedNode_->release();
}

bool CCFollow::initWithTarget(CCNode* followedNode) {
    if (!init()) return false;
    if (followedNode) followedNode->retain();
    if (followedNode_) followedNode_->release();
    followedNode_ = followedNode;
    boundarySet_ = false;
    boundaryFullyCovered_ = false;
    hasWorldRect_ = false;
    const ccDirectorServices* director = ccGetDirectorServices();
    // With no director services or no winSize entry, the screen counts as zero-sized.
    CGSize winSize = director && director->winSize ? director->winSize() : CGSizeZero;
    fullScreenSize_ = CGPoint{winSize.width, winSize.height};
    halfScreenSize_ = CGPoint{winSize.width * 0.5f, winSize.height * 0.5f};
    return true;
}

bool CCFollow::initWithTarget(CCNode* followedNode, CGRect rect) {
    if (!initWithTarget(followedNode)) return false;
    worldRect_ = rect;
    hasWorldRect_ = true;
    boundarySet_ = true;
    // These are bounds on the target's position: a 1000x500 world at the origin on a 480x320
    // screen gives x in -520..0 and y in -180..0.
    leftBoundary_ = -((rect.origin.x + rect.size.width) - fullScreenSize_.x);
    rightBoundary_ = -rect.origin.x;
    topBoundary_ = -rect.origin.y;
    bottomBoundary_ = -((rect.origin.y + rect.size.height) - fullScreenSize_.y);
    // A world narrower (or lower) than the screen keeps the target at the middle of the range.
    if (rightBoundary_ < leftBoundary_) rightBoundary_ = leftBoundary_ = (leftBoundary_ + rightBoundary_) / 2;
    if (topBoundary_ < bottomBoundary_) topBoundary_ = bottomBoundary_ = (topBoundary_ + bottomBoundary_) / 2;
    // A 400x300 world on that screen collapses x to 40 and y to 10; when both ranges are single
    // points, step never moves the target.
    boundaryFullyCovered_ = topBoundary_ == bottomBoundary_ && leftBoundary_ == rightBoundary_;
    return true;
}

CCFollow* CCFollow::copy() const {
    CCFollow* copy = new CCFollow();
    // Rebuilds the boundaries from the stored rectangle instead of copying them.
    bool ok = hasWorldRect_ ? copy->initWithTarget(followedNode_, worldRect_) : copy->initWithTarget(followedNode_);
    if (!ok) return ccInitialised(copy, false);
    copy->boundarySet_ = boundarySet_;
    copy->tag_ = tag_;
    return copy;
}

void CCFollow::step(float dt) {
    // Nothing is done unless there is both a followed node and a target.
    if (!followedNode_ || !target_) return;
    CGPoint followed = followedNode_->position();
    // Centres the followed node: a half screen of (240,160) and a node at (300,200) put the target
    // at (-60,-40).
    CGPoint p{halfScreenSize_.x - followed.x, halfScreenSize_.y - followed.y};
    if (boundarySet_) {
        if (boundaryFullyCovered_) return;
        p.x = std::min(std::max(p.x, leftBoundary_), rightBoundary_);
        p.y = std::min(std::max(p.y, bottomBoundary_), topBoundary_);
    }
    targetNode()->setPosition(p);
}

// Ends when the followed node is gone or is no longer running.
bool CCFollow::isDone() const { return !followedNode_ || !followedNode_->isRunning(); }

void CCFollow::stop() {
    target_ = nullptr;
    CCAction::stop();
}

}  // namespace glimward
