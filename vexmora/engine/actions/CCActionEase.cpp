/*
 * Ease wrappers each hold a retained inner interval action with the same duration, forward start
 * and stop to it, and in update hand it a reshaped progress value instead of the raw t. Instances
 * are built through makeEase, which autoreleases a successful result. They are copied through
 * copyEase, which wraps a fresh copy of the inner action. Each curve's reverse wraps the inner
 * action's reverse, swapping In for Out so the mirrored motion keeps its shape.
 */
#include "CCActionEase.h"

#include <cmath>

namespace engine {

namespace {

// Single-precision pi used by the elastic curves' sine term.
constexpr float kPi = 3.1415927f;

// Builds an ease of class T around action; null (and nothing leaked) when the action is null.
template <class T>
T* makeEase(CCActionInterval* action) {
    T* ease = new T();
    if (!ease->initWithAction(action)) {
        ease->release();
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

template <class T>
T* makeRateEase(CCActionInterval* action, float rate) {
    T* ease = makeEase<T>(action);
    // The rate is set only after a successful init, so a null action yields null without touching
    // any object.
    if (ease)
        ease->setRate(rate);
    return ease;
}

template <class T>
T* makeElasticEase(CCActionInterval* action, float period) {
    T* ease = makeEase<T>(action);
    // The period is set only after a successful init, as with the rate above.
    if (ease)
        ease->setPeriod(period);
    return ease;
}

// Subclass copies: a fresh ease around a copy of the inner action; the tag is not carried.
template <class T>
T* copyEase(CCCopyZone* zone, CCActionInterval* inner) {
    // A zone that already carries an object is written into; otherwise a plain T is allocated
    // here.
    T* copy = (zone && zone->m_pCopyObject) ? static_cast<T*>(zone->m_pCopyObject) : new T();
    // The inner copy is autoreleased and then retained by initWithAction, which also sets the
    // copy's duration from it.
    copy->initWithAction(static_cast<CCActionInterval*>(inner->copy()->autorelease()));
    return copy;
}

}  // namespace

// ---------------------------------------------------------------- base

CCActionEase::~CCActionEase() {
    // Drops the reference taken in initWithAction.
    CC_SAFE_RELEASE(m_pInner);
}

CCActionEase* CCActionEase::create(CCActionInterval* action) {
    return makeEase<CCActionEase>(action);
}

bool CCActionEase::initWithAction(CCActionInterval* action) {
    if (!action) {
        CCLog("CCActionEase: cannot ease a null action");
        return false;
    }
    // The duration mirrors the inner action, so the ease's clock reaches t = 1 exactly when the
    // inner's would; a zero duration becomes FLT_EPSILON in the interval base.
    CCActionInterval::initWithDuration(action->getDuration());
    // The new action is retained before the old one is released, so re-initialising with the
    // action already held does not free it in between.
    action->retain();
    CC_SAFE_RELEASE(m_pInner);
    m_pInner = action;
    return true;
}

CCObject* CCActionEase::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    // beginCopy points zone at the copy, so the interval base copy below fills in this same
    // object's tag and duration rather than making another.
    CCActionEase* copy = beginCopy<CCActionEase>(zone, ownZone);
    CCActionInterval::copyWithZone(zone);
    // initWithAction then replaces the duration with the copied inner action's.
    copy->initWithAction(static_cast<CCActionInterval*>(m_pInner->copy()->autorelease()));
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // After the base call m_pTarget holds target, so the inner action works on the same node.
    m_pInner->startWithTarget(m_pTarget);
}

void CCActionEase::stop() {
    // The inner action stops before the base clears m_pTarget.
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float t) {
    // Progress passes through unchanged, so the plain ease behaves like the inner action itself.
    m_pInner->update(t);
}

CCActionInterval* CCActionEase::reverse() {
    // A null inner reverse reaches initWithAction, which logs, so create returns null.
    return create(m_pInner->reverse());
}

// ---------------------------------------------------------------- rate family

CCEaseIn* CCEaseIn::create(CCActionInterval* action, float rate) {
    return makeRateEase<CCEaseIn>(action, rate);
}

CCObject* CCEaseIn::copyWithZone(CCCopyZone* zone) {
    CCEaseIn* copy = copyEase<CCEaseIn>(zone, m_pInner);
    copy->m_fRate = m_fRate;
    return copy;
}

void CCEaseIn::update(float t) {
    // Example with rate 2: t = 0.5 becomes 0.25, so the inner action starts slowly and catches up
    // at the end.
    m_pInner->update(powf(t, m_fRate));
}

CCActionInterval* CCEaseIn::reverse() {
    // The reciprocal rate undoes the curve: rate 2 (t^2) reverses to rate 0.5 (t^0.5).
    return create(m_pInner->reverse(), 1.0f / m_fRate);
}

CCEaseOut* CCEaseOut::create(CCActionInterval* action, float rate) {
    return makeRateEase<CCEaseOut>(action, rate);
}

CCObject* CCEaseOut::copyWithZone(CCCopyZone* zone) {
    CCEaseOut* copy = copyEase<CCEaseOut>(zone, m_pInner);
    copy->m_fRate = m_fRate;
    return copy;
}

void CCEaseOut::update(float t) {
    // Example with rate 2: t = 0.25 becomes 0.25^0.5 = 0.5, a fast start and a slow finish.
    m_pInner->update(powf(t, 1.0f / m_fRate));
}

CCActionInterval* CCEaseOut::reverse() {
    // Reciprocal again: an Out of rate 2 (t^0.5) reverses to an Out of rate 0.5 (t^2).
    return create(m_pInner->reverse(), 1.0f / m_fRate);
}

CCEaseInOut* CCEaseInOut::create(CCActionInterval* action, float rate) {
    return makeRateEase<CCEaseInOut>(action, rate);
}

CCObject* CCEaseInOut::copyWithZone(CCCopyZone* zone) {
    CCEaseInOut* copy = copyEase<CCEaseInOut>(zone, m_pInner);
    copy->m_fRate = m_fRate;
    return copy;
}

void CCEaseInOut::update(float t) {
    // u is progress on a 0 to 2 scale: the first half eases in up to 0.5 and the second half
    // mirrors it out to 1. With rate 2, t = 0.25 gives 0.125, t = 0.5 gives 0.5 from the second
    // branch, and t = 0.75 gives 0.875.
    const float u = t * 2.0f;
    if (u < 1.0f)
        m_pInner->update(0.5f * powf(u, m_fRate));
    else
        m_pInner->update(1.0f - 0.5f * powf(2.0f - u, m_fRate));
}

CCActionInterval* CCEaseInOut::reverse() {
    // The curve is point-symmetric about (0.5, 0.5), so the reverse keeps the same rate.
    return create(m_pInner->reverse(), m_fRate);
}

// ---------------------------------------------------------------- exponential

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* action) {
    return makeEase<CCEaseExponentialIn>(action);
}

CCObject* CCEaseExponentialIn::copyWithZone(CCCopyZone* zone) {
    return copyEase<CCEaseExponentialIn>(zone, m_pInner);
}

// Example: t = 0.5 gives 2^-5 - 0.001 = 0.03025. Values just above t = 0 come out slightly below
// 0, because 2^-10 is less than 0.001.
void CCEaseExponentialIn::update(float t) {
    // The curve's -0.001 offset would stop it at 0.999; the end is pinned to 1.
    if (t == 0.0f || t == 1.0f)
        m_pInner->update(t);
    else
        m_pInner->update(exp2f(10.0f * (t - 1.0f)) - 0.001f);
}

CCActionInterval* CCEaseExponentialIn::reverse() {
    // Reverses into the Out curve around the reversed inner action.
    return CCEaseExponentialOut::create(m_pInner->reverse());
}

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* action) {
    return makeEase<CCEaseExponentialOut>(action);
}

CCObject* CCEaseExponentialOut::copyWithZone(CCCopyZone* zone) {
    return copyEase<CCEaseExponentialOut>(zone, m_pInner);
}

void CCEaseExponentialOut::update(float t) {
    // Example: t = 0.5 gives 1 - 2^-5 = 0.96875. At t = 1 the formula would give 1 - 2^-10, so 1
    // is passed directly; t = 0 already gives exactly 0.
    m_pInner->update(t == 1.0f ? 1.0f : 1.0f - exp2f(-10.0f * t));
}

CCActionInterval* CCEaseExponentialOut::reverse() {
    return CCEaseExponentialIn::create(m_pInner->reverse());
}

// ---------------------------------------------------------------- elastic

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* action, float period) {
    return makeElasticEase<CCEaseElasticIn>(action, period);
}

CCObject* CCEaseElasticIn::copyWithZone(CCCopyZone* zone) {
    CCEaseElasticIn* copy = copyEase<CCEaseElasticIn>(zone, m_pInner);
    copy->m_fPeriod = m_fPeriod;
    return copy;
}

void CCEaseElasticIn::update(float t) {
    // Pins both ends so the inner action starts exactly at 0 and ends exactly at 1.
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    // u runs from -1 to 0, so the envelope 2^(10u) grows from 2^-10 to 1. The sine swings with the
    // stored period, driving the value below 0 before it settles toward 1, where sin(pi/2) = 1.
    const float u = t - 1.0f;
    m_pInner->update(sinf((u - m_fPeriod / 4.0f) * -kPi * 2.0f / m_fPeriod) * exp2f(10.0f * u));
}

CCActionInterval* CCEaseElasticIn::reverse() {
    // Reverses into the Out curve, keeping the period.
    return CCEaseElasticOut::create(m_pInner->reverse(), m_fPeriod);
}

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* action, float period) {
    return makeElasticEase<CCEaseElasticOut>(action, period);
}

CCObject* CCEaseElasticOut::copyWithZone(CCCopyZone* zone) {
    CCEaseElasticOut* copy = copyEase<CCEaseElasticOut>(zone, m_pInner);
    copy->m_fPeriod = m_fPeriod;
    return copy;
}

void CCEaseElasticOut::update(float t) {
    if (t == 0.0f || t == 1.0f) {
        m_pInner->update(t);
        return;
    }
    // The 2^(-10t) envelope shrinks from 1, so the value overshoots past 1 and settles back. With
    // period 0.3, t = 0.075 gives sin(0), hence exactly 1, and t = 0.15 gives 1 + 2^-1.5 ≈ 1.354.
    m_pInner->update(exp2f(-10.0f * t) * sinf((t - m_fPeriod / 4.0f) * kPi * 2.0f / m_fPeriod) + 1.0f);
}

CCActionInterval* CCEaseElasticOut::reverse() {
    return CCEaseElasticIn::create(m_pInner->reverse(), m_fPeriod);
}

// ---------------------------------------------------------------- bounce

float CCEaseBounce::bounceTime(float t) {
    // Example: t = 0.2 lies in the first arc and gives 7.5625 × 0.04 = 0.3025. The first arc
    // reaches exactly 1 at t = 1/2.75, since 7.5625 = 2.75^2.
    const double td = t;
    if (td < 1.0 / 2.75)
        return 7.5625f * t * t;
    if (td < 2.0 / 2.75) {
        // Each later arc is a smaller parabola centred between breakpoints; its low point is the
        // added constant, 0.75 here, then 0.9375, then 0.984375.
        const float u = t - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (td < 2.5 / 2.75) {
        const float u = t - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    // At t = 1, u = 0.125/2.75 and 7.5625u^2 = 0.015625, so the last arc ends at exactly 1.
    const float u = t - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* action) {
    return makeEase<CCEaseBounceIn>(action);
}

CCObject* CCEaseBounceIn::copyWithZone(CCCopyZone* zone) {
    return copyEase<CCEaseBounceIn>(zone, m_pInner);
}

void CCEaseBounceIn::update(float t) {
    // Mirrored curve: t = 0 maps to 1 - bounceTime(1) = 0 and t = 1 to 1 - bounceTime(0) = 1, with
    // the bounces near the start.
    m_pInner->update(1.0f - bounceTime(1.0f - t));
}

CCActionInterval* CCEaseBounceIn::reverse() {
    return CCEaseBounceOut::create(m_pInner->reverse());
}

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* action) {
    return makeEase<CCEaseBounceOut>(action);
}

CCObject* CCEaseBounceOut::copyWithZone(CCCopyZone* zone) {
    return copyEase<CCEaseBounceOut>(zone, m_pInner);
}

void CCEaseBounceOut::update(float t) {
    // Unmirrored, so the bounces come at the end, each rising back to 1.
    m_pInner->update(bounceTime(t));
}

CCActionInterval* CCEaseBounceOut::reverse() {
    return CCEaseBounceIn::create(m_pInner->reverse());
}

}  // namespace engine
