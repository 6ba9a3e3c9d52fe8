/*
 * Interval actions spread their change over a duration: step advances the elapsed time, turns it
 * into progress t between 0 and 1, and calls update, which subclasses map onto the node. Sequence
 * and spawn each combine two actions and build longer lists by nesting pairs; repeat forever
 * restarts its inner action whenever it finishes. Property actions read the node's starting value
 * in startWithTarget and interpolate in update, so startWithTarget must run before the first step.
 * Static create functions return autoreleased objects, or null when init fails.
 */
#include "CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cstdarg>

#include "CCNode.h"
#include "CCProtocols.h"

namespace engine {

namespace {

// The node is cross-cast to the protocol, so nodes without opacity give null and fades leave them
// alone.
CCRGBAProtocol* rgbaSide(CCNode* node) {
    return node ? dynamic_cast<CCRGBAProtocol*>(node) : nullptr;
}

void setOpacityOf(CCNode* target, float opacity) {
    // Opacity is truncated through int before narrowing to a byte, so 127.5 becomes 127.
    if (CCRGBAProtocol* rgba = rgbaSide(target))
        rgba->setOpacity(static_cast<unsigned char>(static_cast<int>(opacity)));
}

template <class Make>
CCFiniteTimeAction* fold(CCFiniteTimeAction* first, va_list args, Make make) {
    if (!first)
        return nullptr;
    CCFiniteTimeAction* result = first;
    // The loop stops at the first null pointer, so callers must end the list with one.
    while (CCFiniteTimeAction* next = va_arg(args, CCFiniteTimeAction*)) {
        result = make(result, next);
        if (!result)
            return nullptr;
    }
    return result;
}

template <class T>
T* autoreleased(T* action, bool ok) {
    if (!ok) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace

// ---------------------------------------------------------------- interval base

bool CCActionInterval::initWithDuration(float d) {
    // A zero duration is stored as FLT_EPSILON. The first step then applies t = 0, and any later
    // step with a positive dt applies t = 1, which finishes the action.
    m_fDuration = d == 0.0f ? FLT_EPSILON : d;
    m_elapsed = 0.0f;
    // The next step reports progress 0, whatever its dt.
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCActionInterval* copy = beginCopy<CCActionInterval>(zone, ownZone);
    CCFiniteTimeAction::copyWithZone(zone);
    // The copy's elapsed time and first-tick flag are reset, so copying a running action gives a
    // fresh one.
    copy->initWithDuration(m_fDuration);
    return copy;
}

bool CCActionInterval::isDone() {
    // Elapsed time grows only in step, so the action finishes on the step whose accumulated dt
    // reaches the duration.
    return m_elapsed >= m_fDuration;
}

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    // Restarting resets the clock; repeat forever relies on this to begin each cycle.
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt) {
    // The first step ignores dt and applies t = 0, so update sees the start before any motion.
    // Example: duration 2 and dt 0.5 each frame give t = 0, 0.25, 0.5, 0.75, 1.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    const float t = m_elapsed / std::max(m_fDuration, FLT_EPSILON);
    // Clamped to 0..1, so a frame that overshoots delivers exactly 1 rather than a value past the
    // end.
    update(std::max(0.0f, std::min(1.0f, t)));
}

CCActionInterval* CCActionInterval::reverse() {
    // Intervals have no reverse unless a subclass overrides this.
    return nullptr;
}

// ---------------------------------------------------------------- sequence

CCSequence::~CCSequence() {
    // Releases both parts, which were retained in initWithTwoActions.
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
}

CCFiniteTimeAction* CCSequence::create(CCFiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    // Three or more actions nest to the left: (a, b, c) becomes Sequence(Sequence(a, b), c).
    CCFiniteTimeAction* result = fold(first, args, [](CCFiniteTimeAction* a, CCFiniteTimeAction* b) {
        return static_cast<CCFiniteTimeAction*>(createWithTwoActions(a, b));
    });
    va_end(args);
    return result;
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSequence* sequence = new CCSequence();
    return autoreleased(sequence, sequence->initWithTwoActions(one, two));
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    if (!one || !two) {
        CCLog("CCSequence: cannot build a sequence from a null action");
        return false;
    }
    // The total duration is the sum of both parts; a zero sum becomes FLT_EPSILON in the base
    // init.
    CCActionInterval::initWithDuration(one->getDuration() + two->getDuration());
    // Both are retained before the old parts are released, so re-initialising with the same
    // actions keeps them alive.
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pActions[0]);
    CC_SAFE_RELEASE(m_pActions[1]);
    m_pActions[0] = one;
    m_pActions[1] = two;
    return true;
}

CCObject* CCSequence::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCSequence* copy = beginCopy<CCSequence>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    // Each part is copied, so the copy keeps its own progress state apart from this sequence's.
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(m_pActions[0]->copy()->autorelease()),
                             static_cast<CCFiniteTimeAction*>(m_pActions[1]->copy()->autorelease()));
    return copy;
}

void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // m_split is the first part's share of total progress; durations 1 and 3 give 0.25. m_last =
    // -1 marks that neither part has started yet.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // Only the part currently running is stopped; a finished first part was already stopped in
    // update.
    if (m_last != -1)
        m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t) {
    int found;
    float newT;
    // With split 0.25, t = 0.1 maps to part 0 at 0.4, and t = 0.5 maps to part 1 at (0.5 - 0.25) /
    // 0.75 ≈ 0.333. A zero-length first part gives split 0, sending every t to part 1. A
    // zero-length second part gives split 1, and t = 1 maps straight to 1.
    if (t < m_split) {
        found = 0;
        newT = m_split != 0.0f ? t / m_split : 1.0f;
    } else {
        found = 1;
        newT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first part was skipped entirely (zero length): run it through once.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // On the switch to the second part, the first is driven to its end and stopped before
            // the second starts, so its final state applies even if a frame jumps past the split.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    // startWithTarget runs only when the part changes, so a running part keeps its start values
    // across frames.
    if (found != m_last)
        m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(newT);
    m_last = found;
}

CCActionInterval* CCSequence::reverse() {
    // The reverse plays the reversed second part first; if either part has no reverse, there is
    // none.
    CCFiniteTimeAction* second = m_pActions[1]->reverse();
    CCFiniteTimeAction* first = m_pActions[0]->reverse();
    if (!first || !second)
        return nullptr;
    return createWithTwoActions(second, first);
}

// ---------------------------------------------------------------- spawn

CCSpawn::~CCSpawn() {
    // Releases both parts, which may be padded sequences built in init.
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
}

CCFiniteTimeAction* CCSpawn::create(CCFiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    CCFiniteTimeAction* result = fold(first, args, [](CCFiniteTimeAction* a, CCFiniteTimeAction* b) {
        return static_cast<CCFiniteTimeAction*>(createWithTwoActions(a, b));
    });
    va_end(args);
    return result;
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSpawn* spawn = new CCSpawn();
    return autoreleased(spawn, spawn->initWithTwoActions(one, two));
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    if (!one || !two) {
        CCLog("CCSpawn: cannot build a spawn from a null action");
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    CCActionInterval::initWithDuration(std::max(d1, d2));
    // Pads the shorter part with a delay: durations 2 and 0.5 make the second part
    // Sequence(second, Delay 1.5). Both parts then last 2, so one t drives both in update.
    if (d1 > d2)
        two = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    else if (d1 < d2)
        one = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    // Retains the possibly padded parts; the padding sequences are autoreleased objects from
    // createWithTwoActions.
    one->retain();
    two->retain();
    CC_SAFE_RELEASE(m_pOne);
    CC_SAFE_RELEASE(m_pTwo);
    m_pOne = one;
    m_pTwo = two;
    return true;
}

CCObject* CCSpawn::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCSpawn* copy = beginCopy<CCSpawn>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    copy->initWithTwoActions(static_cast<CCFiniteTimeAction*>(m_pOne->copy()->autorelease()),
                             static_cast<CCFiniteTimeAction*>(m_pTwo->copy()->autorelease()));
    return copy;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Both parts start together on the same node.
    m_pOne->startWithTarget(m_pTarget);
    m_pTwo->startWithTarget(m_pTarget);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t) {
    // Both parts receive the same t; with equal padded durations this keeps them in step.
    if (m_pOne)
        m_pOne->update(t);
    if (m_pTwo)
        m_pTwo->update(t);
}

CCActionInterval* CCSpawn::reverse() {
    // A padded part's sequence is reversed too, so the reversed shorter action runs after its
    // delay.
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two)
        return nullptr;
    return createWithTwoActions(one, two);
}

// ---------------------------------------------------------------- repeat forever

CCRepeatForever::~CCRepeatForever() {
    // Releases the inner action retained in initWithAction.
    CC_SAFE_RELEASE(m_pInnerAction);
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
    CCRepeatForever* repeat = new CCRepeatForever();
    return autoreleased(repeat, repeat->initWithAction(action));
}

// initWithDuration is not called here, so the duration stays at the 0 default from
// CCFiniteTimeAction.
bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    if (!action) {
        CCLog("CCRepeatForever: cannot repeat a null action");
        return false;
    }
    action->retain();
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCRepeatForever* copy = beginCopy<CCRepeatForever>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    // The interval copy set an epsilon duration; repeat forever has none of its own.
    copy->m_fDuration = 0.0f;
    copy->initWithAction(static_cast<CCActionInterval*>(m_pInnerAction->copy()->autorelease()));
    return copy;
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action starts on the same node.
    m_pInnerAction->startWithTarget(m_pTarget);
}

void CCRepeatForever::step(float dt) {
    // The frame's dt goes to the inner action, whose own clock decides when a cycle ends.
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Carries time past the end into the next cycle. Example: a 1 s inner action at elapsed
        // 1.2 is restarted; step(0) uses up its first-tick reset at t = 0, and step(0.2) lands on
        // t = 0.2 in the same frame.
        const float overrun = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(overrun);
    }
}

bool CCRepeatForever::isDone() {
    // Never finishes on its own; it ends only when stopped.
    return false;
}

CCActionInterval* CCRepeatForever::reverse() {
    CCActionInterval* inner = m_pInnerAction->reverse();
    // Wraps the reversed inner action in a new repeat forever, or returns null when the inner has
    // no reverse.
    return inner ? create(inner) : nullptr;
}

// ---------------------------------------------------------------- rotate by

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle) {
    CCRotateBy* action = new CCRotateBy();
    return autoreleased(action, action->initWithDuration(duration, deltaAngle));
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle) {
    CCActionInterval::initWithDuration(duration);
    // A relative angle, added to whatever rotation the node has at start.
    m_fAngle = deltaAngle;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCRotateBy* copy = beginCopy<CCRotateBy>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_fAngle);
    return copy;
}

void CCRotateBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start angle is read when the action starts, so reusing the action on another node
    // rotates from that node's angle.
    m_fStartAngle = target->getRotation();
}

void CCRotateBy::update(float t) {
    if (m_pTarget)
        m_pTarget->setRotation(m_fStartAngle + m_fAngle * t);
}

CCActionInterval* CCRotateBy::reverse() {
    // Same duration, negated angle.
    return create(m_fDuration, -m_fAngle);
}

// ---------------------------------------------------------------- move to / move by

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* action = new CCMoveTo();
    return autoreleased(action, action->initWithDuration(duration, position));
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCMoveTo* copy = beginCopy<CCMoveTo>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    // The delta is computed at start, so the node ends at the fixed end position wherever it
    // began. Example: start (10, 0) and end (50, 20) give delta (40, 20), and t = 0.25 places it
    // at (20, 5).
    m_delta = CCPoint(m_endPosition.x - m_startPosition.x, m_endPosition.y - m_startPosition.y);
}

void CCMoveTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setPosition(CCPoint(m_startPosition.x + m_delta.x * t,
                                       m_startPosition.y + m_delta.y * t));
    }
}

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta) {
    CCMoveBy* action = new CCMoveBy();
    return autoreleased(action, action->initWithDuration(duration, delta));
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta) {
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCMoveBy* copy = beginCopy<CCMoveBy>(zone, ownZone);
    // Goes through CCMoveTo's copy so the shared fields are filled in; the delta is then set on
    // the copy.
    CCMoveTo::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_delta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    // CCMoveTo::startWithTarget overwrites m_delta with end minus start, so the relative delta is
    // saved around the call and restored. update then moves from the start by this delta.
    const CCPoint delta = m_delta;
    CCMoveTo::startWithTarget(target);
    m_delta = delta;
}

CCActionInterval* CCMoveBy::reverse() {
    // Same duration, opposite delta.
    return create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y));
}

// ---------------------------------------------------------------- scale to

CCScaleTo* CCScaleTo::create(float duration, float scale) {
    CCScaleTo* action = new CCScaleTo();
    return autoreleased(action, action->initWithDuration(duration, scale));
}

bool CCScaleTo::initWithDuration(float duration, float scale) {
    CCActionInterval::initWithDuration(duration);
    // A uniform scale: both axes get the same end value.
    m_fEndScaleX = m_fEndScaleY = scale;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCScaleTo* copy = beginCopy<CCScaleTo>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    // The base init is called directly because the two-argument init would set both axes to one
    // value, losing separate X and Y end scales.
    copy->CCActionInterval::initWithDuration(m_fDuration);
    copy->m_fEndScaleX = m_fEndScaleX;
    copy->m_fEndScaleY = m_fEndScaleY;
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // Per-axis deltas are fixed at start. Example: start 2 and end 1 give delta -1, and t = 0.5
    // sets scale 1.5.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t) {
    if (m_pTarget) {
        m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
        m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
    }
}

// ---------------------------------------------------------------- fades

CCFadeIn* CCFadeIn::create(float duration) {
    CCFadeIn* action = new CCFadeIn();
    return autoreleased(action, action->initWithDuration(duration));
}

CCObject* CCFadeIn::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCFadeIn* copy = beginCopy<CCFadeIn>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

void CCFadeIn::update(float t) {
    // Scales opacity by 255 × t, so t = 0.5 sets 127.
    setOpacityOf(m_pTarget, 255.0f * t);
}

CCActionInterval* CCFadeIn::reverse() {
    // Reverses into a fade-out of the same duration.
    return CCFadeOut::create(m_fDuration);
}

CCFadeOut* CCFadeOut::create(float duration) {
    CCFadeOut* action = new CCFadeOut();
    return autoreleased(action, action->initWithDuration(duration));
}

CCObject* CCFadeOut::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCFadeOut* copy = beginCopy<CCFadeOut>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

void CCFadeOut::update(float t) {
    // Runs from full opacity down to 0.
    setOpacityOf(m_pTarget, 255.0f * (1.0f - t));
}

CCActionInterval* CCFadeOut::reverse() {
    return CCFadeIn::create(m_fDuration);
}

CCFadeTo* CCFadeTo::create(float duration, unsigned char opacity) {
    CCFadeTo* action = new CCFadeTo();
    return autoreleased(action, action->initWithDuration(duration, opacity));
}

bool CCFadeTo::initWithDuration(float duration, unsigned char opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCFadeTo* copy = beginCopy<CCFadeTo>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The starting opacity is read only from nodes that support it; otherwise m_fromOpacity keeps
    // its previous value.
    if (CCRGBAProtocol* rgba = rgbaSide(target))
        m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float t) {
    // Example: a fade from 200 to 50 at t = 0.5 sets 125.
    setOpacityOf(m_pTarget, m_fromOpacity + (m_toOpacity - m_fromOpacity) * t);
}

// ---------------------------------------------------------------- delay

CCDelayTime* CCDelayTime::create(float duration) {
    CCDelayTime* action = new CCDelayTime();
    return autoreleased(action, action->initWithDuration(duration));
}

CCObject* CCDelayTime::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCDelayTime* copy = beginCopy<CCDelayTime>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    return copy;
}

// Only passes time; spawn uses it to pad the shorter part.
void CCDelayTime::update(float) {}

CCActionInterval* CCDelayTime::reverse() {
    // A delay reverses to an equal delay.
    return create(m_fDuration);
}

}  // namespace engine
