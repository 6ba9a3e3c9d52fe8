/*
 * Implements every ease as a retained inner interval action plus a curve: update maps the ease's
 * normalised time through the curve and passes the result to the inner action, which can receive
 * values below 0 or above 1 from the back and elastic curves. makeLike lets each class rebuild
 * itself, with its parameter, around a new inner action; the base copy and reverse use it.
 * Subclasses therefore supply only the curve, reverse and create functions, mostly through macros.
 * Most reverses pair an in curve with its out counterpart around the inner action's reverse.
 */
#include "actions/CCActionEase.h"

#include <cmath>

#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDefaultElasticPeriod = 0.3f;
constexpr float kDefaultElasticInOutPeriod = 0.45f;

template <class T>
T* makeEase(CCActionInterval* inner) {
    // Owned by the caller. For rate eases the one-argument form runs the inherited one-argument
    // init, which leaves rate_ at 0.
    T* ease = new T();
    return ccInitialised(ease, ease->initWithAction(inner));
}

template <class T>
T* makeEase(CCActionInterval* inner, float parameter) {
    T* ease = new T();
    return ccInitialised(ease, ease->initWithAction(inner, parameter));
}

template <class T>
T* autoreleased(T* ease) {
    // Null is passed on as is, so whatever makeEase returns on failure reaches the caller
    // unchanged.
    if (ease) ease->autorelease();
    return ease;
}

}  // namespace

// ---- CCActionEase ----

CCActionEase* CCActionEase::actionWithAction(CCActionInterval* action) {
    return autoreleased(makeEase<CCActionEase>(action));
}

CCActionEase::~CCActionEase() {
    // Balances the retain taken in initWithAction.
    if (other_) other_->release();
}

bool CCActionEase::initWithAction(CCActionInterval* action) {
    NSAssert(action != nullptr, "Ease: arguments must be non-nil");
    // The ease takes the inner action's duration as it is at this moment; later changes to either
    // duration are not mirrored.
    if (!CCActionInterval::initWithDuration(action->duration())) return false;
    // Retaining before releasing the old inner action means re-initialising with the same action
    // cannot free it.
    action->retain();
    if (other_) other_->release();
    other_ = action;
    return true;
}

CCActionEase* CCActionEase::makeLike(CCActionInterval* inner) const { return makeEase<CCActionEase>(inner); }

// The inner copy is autoreleased and makeLike's init retains it, so the new ease holds the only
// lasting reference; the ease itself is owned by the caller, as copies are.
CCActionEase* CCActionEase::copy() const { return makeLike(ccAutoreleasedCopy(other_)); }

void CCActionEase::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // target_ has just been set by the base start, so the inner action runs on the same target.
    other_->startWithTarget(target_);
}

void CCActionEase::stop() {
    other_->stop();
    CCActionInterval::stop();
}

// Identity curve: the plain ease passes time straight through.
void CCActionEase::update(float t) { other_->update(t); }

// Because makeLike is virtual, the reverse keeps this object's class and parameters.
CCActionInterval* CCActionEase::reverse() const { return autoreleased(makeLike(other_->reverse())); }

// ---- rate eases ----

CCEaseRateAction* CCEaseRateAction::actionWithAction(CCActionInterval* action, float rate) {
    return autoreleased(makeEase<CCEaseRateAction>(action, rate));
}

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate) {
    if (!CCActionEase::initWithAction(action)) return false;
    rate_ = rate;
    return true;
}

CCActionEase* CCEaseRateAction::makeLike(CCActionInterval* inner) const {
    return makeEase<CCEaseRateAction>(inner, rate_);
}

CCActionInterval* CCEaseRateAction::reverse() const {
    // The exponent is inverted, so a rate of 2 reverses with 0.5.
    return autoreleased(makeEase<CCEaseRateAction>(other_->reverse(), 1 / rate_));
}

// Defines both create functions and makeLike for a rate ease; the one-argument create leaves the
// rate at 0, and makeLike carries rate_ over.
#define GLIMWARD_RATE_EASE_COMMON(Name)                                                                      \
    Name* Name::actionWithAction(CCActionInterval* action) { return autoreleased(makeEase<Name>(action)); } \
    Name* Name::actionWithAction(CCActionInterval* action, float rate) {                                     \
        return autoreleased(makeEase<Name>(action, rate));                                                   \
    }                                                                                                        \
    CCActionEase* Name::makeLike(CCActionInterval* inner) const { return makeEase<Name>(inner, rate_); }

GLIMWARD_RATE_EASE_COMMON(CCEaseIn)
GLIMWARD_RATE_EASE_COMMON(CCEaseOut)
GLIMWARD_RATE_EASE_COMMON(CCEaseInOut)

void CCEaseIn::update(float t) { other_->update(std::pow(t, rate_)); }
// The curve above raises t to the rate, e.g. rate 2 at t = 0.5 gives 0.25; the reverse is again an
// ease in, with the inverted exponent.
CCActionInterval* CCEaseIn::reverse() const { return actionWithAction(other_->reverse(), 1 / rate_); }

// Root curve: rate 2 at t = 0.25 gives 0.5, so the change starts fast and slows.
void CCEaseOut::update(float t) { other_->update(std::pow(t, 1 / rate_)); }
CCActionInterval* CCEaseOut::reverse() const { return actionWithAction(other_->reverse(), 1 / rate_); }

void CCEaseInOut::update(float t) {
    // Doubling t lets each half of the run use the full 0..1 range; the first half halves u^rate,
    // e.g. rate 2 at t = 0.25 gives 0.125.
    float u = t * 2;
    if (u < 1) {
        other_->update(0.5f * std::pow(u, rate_));
        return;
    }
    // The parity of the truncated rate picks the sign so that (u − 2)^rate mirrors the first half:
    // rate 2 at t = 0.75 gives −0.5·(0.25 − 2) = 0.875, and at t = 0.5 both odd and even rates
    // give 0.5.
    float sign = static_cast<int>(rate_) % 2 != 0 ? 1.0f : -1.0f;
    other_->update(sign * 0.5f * (std::pow(u - 2, rate_) + sign * 2));
}
// In-out is symmetric, so its reverse keeps the same exponent.
CCActionInterval* CCEaseInOut::reverse() const { return actionWithAction(other_->reverse(), rate_); }

// ---- plain eases ----

#define GLIMWARD_EASE_COMMON(Name)                                                                           \
    Name* Name::actionWithAction(CCActionInterval* action) { return autoreleased(makeEase<Name>(action)); } \
    CCActionEase* Name::makeLike(CCActionInterval* inner) const { return makeEase<Name>(inner); }

// Plain eases carry no parameter, so their create and makeLike only pass the inner action.
GLIMWARD_EASE_COMMON(CCEaseExponentialIn)
GLIMWARD_EASE_COMMON(CCEaseExponentialOut)
GLIMWARD_EASE_COMMON(CCEaseExponentialInOut)
GLIMWARD_EASE_COMMON(CCEaseSineIn)
GLIMWARD_EASE_COMMON(CCEaseSineOut)
GLIMWARD_EASE_COMMON(CCEaseSineInOut)
GLIMWARD_EASE_COMMON(CCEaseBounceIn)
GLIMWARD_EASE_COMMON(CCEaseBounceOut)
GLIMWARD_EASE_COMMON(CCEaseBounceInOut)
GLIMWARD_EASE_COMMON(CCEaseBackIn)
GLIMWARD_EASE_COMMON(CCEaseBackOut)
GLIMWARD_EASE_COMMON(CCEaseBackInOut)

void CCEaseExponentialIn::update(float t) {
    // t = 0 is pinned to 0 because 2^−10 is not zero; e.g. t = 0.5 gives 2^−5 − 0.001 ≈ 0.030.
    other_->update(t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f);
}
CCActionInterval* CCEaseExponentialIn::reverse() const {
    return CCEaseExponentialOut::actionWithAction(other_->reverse());
}

// t = 1 is pinned to 1 because 1 − 2^−10 falls short of it.
void CCEaseExponentialOut::update(float t) { other_->update(t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t)); }
CCActionInterval* CCEaseExponentialOut::reverse() const {
    return CCEaseExponentialIn::actionWithAction(other_->reverse());
}

void CCEaseExponentialInOut::update(float t) {
    // Each half is the in or out exponential on the doubled time, scaled into 0..0.5 and 0.5..1;
    // at t = 0.5 the second branch gives 0.5·(2 − 1) = 0.5.
    float u = t * 2;
    if (u < 1) {
        other_->update(0.5f * std::pow(2.0f, 10 * (u - 1)));
    } else {
        other_->update(0.5f * (2 - std::pow(2.0f, -10 * (u - 1))));
    }
}
CCActionInterval* CCEaseExponentialInOut::reverse() const {
    return CCEaseExponentialInOut::actionWithAction(other_->reverse());
}

// Quarter cosine: starts slow and reaches 1 at t = 1, since cos(π/2) = 0.
void CCEaseSineIn::update(float t) { other_->update(1 - std::cos(t * kHalfPi)); }
CCActionInterval* CCEaseSineIn::reverse() const { return CCEaseSineOut::actionWithAction(other_->reverse()); }

void CCEaseSineOut::update(float t) { other_->update(std::sin(t * kHalfPi)); }
CCActionInterval* CCEaseSineOut::reverse() const { return CCEaseSineIn::actionWithAction(other_->reverse()); }

// Half a cosine wave, rising from 0 to 1 and passing 0.5 at t = 0.5.
void CCEaseSineInOut::update(float t) { other_->update(-0.5f * (std::cos(kPi * t) - 1)); }
CCActionInterval* CCEaseSineInOut::reverse() const {
    return CCEaseSineInOut::actionWithAction(other_->reverse());
}

// ---- elastic ----

CCEaseElastic* CCEaseElastic::actionWithAction(CCActionInterval* action) {
    return autoreleased(makeEase<CCEaseElastic>(action));
}

CCEaseElastic* CCEaseElastic::actionWithAction(CCActionInterval* action, float period) {
    return autoreleased(makeEase<CCEaseElastic>(action, period));
}

bool CCEaseElastic::initWithAction(CCActionInterval* action) {
    // The one-argument forms use the default period of 0.3.
    return initWithAction(action, kDefaultElasticPeriod);
}

bool CCEaseElastic::initWithAction(CCActionInterval* action, float period) {
    if (!CCActionEase::initWithAction(action)) return false;
    period_ = period;
    return true;
}

CCActionEase* CCEaseElastic::makeLike(CCActionInterval* inner) const {
    return makeEase<CCEaseElastic>(inner, period_);
}

CCActionInterval* CCEaseElastic::reverse() const {
    NSAssert(false, "Override me");
    return nullptr;
}

#define GLIMWARD_ELASTIC_EASE_COMMON(Name)                                                                   \
    Name* Name::actionWithAction(CCActionInterval* action) { return autoreleased(makeEase<Name>(action)); } \
    Name* Name::actionWithAction(CCActionInterval* action, float period) {                                   \
        return autoreleased(makeEase<Name>(action, period));                                                 \
    }                                                                                                        \
    CCActionEase* Name::makeLike(CCActionInterval* inner) const { return makeEase<Name>(inner, period_); }

GLIMWARD_ELASTIC_EASE_COMMON(CCEaseElasticIn)
GLIMWARD_ELASTIC_EASE_COMMON(CCEaseElasticOut)
GLIMWARD_ELASTIC_EASE_COMMON(CCEaseElasticInOut)

namespace {
// A period of 0 would divide by zero; the in and out forms fall back to the default.
float usablePeriod(float period) { return period == 0 ? kDefaultElasticPeriod : period; }
}  // namespace

void CCEaseElasticIn::update(float t) {
    // The ends are passed through exactly, because the spring formula only comes close to them.
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    float p = usablePeriod(period_);
    // The quarter-period offset makes the sine −1 at u = 0, so the curve reaches 1 as t nears 1:
    // −2^0·sin(−π/2) = 1.
    float s = p / 4;
    float u = t - 1;
    other_->update(-std::pow(2.0f, 10 * u) * std::sin((u - s) * (kPi * 2) / p));
}
CCActionInterval* CCEaseElasticIn::reverse() const {
    return CCEaseElasticOut::actionWithAction(other_->reverse(), period_);
}

void CCEaseElasticOut::update(float t) {
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    float p = usablePeriod(period_);
    float s = p / 4;
    // Same offset: near t = 0 the value is 2^0·sin(−π/2) + 1 = 0, and the swing decays towards 1
    // as 2^−10t shrinks.
    other_->update(std::pow(2.0f, -10 * t) * std::sin((t - s) * (kPi * 2) / p) + 1);
}
CCActionInterval* CCEaseElasticOut::reverse() const {
    return CCEaseElasticIn::actionWithAction(other_->reverse(), period_);
}

void CCEaseElasticInOut::update(float t) {
    if (t == 0 || t == 1) {
        other_->update(t);
        return;
    }
    // A period of 0 is replaced by 0.45 and written back, so the ease, its later copies and its
    // reverses keep that period.
    if (period_ == 0) period_ = kDefaultElasticInOutPeriod;
    float p = period_;
    float s = p / 4;
    // u runs from −1 to 1 over the run. The negative half is the in spring and the rest the out
    // spring, each halved, so at u = 0 the second branch gives 0.5.
    float u = t * 2 - 1;
    if (u < 0) {
        other_->update(-0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * (kPi * 2) / p));
    } else {
        other_->update(std::pow(2.0f, -10 * u) * std::sin((u - s) * (kPi * 2) / p) * 0.5f + 1);
    }
}
CCActionInterval* CCEaseElasticInOut::reverse() const {
    return CCEaseElasticInOut::actionWithAction(other_->reverse(), period_);
}

// ---- bounce ----

float CCEaseBounce::bounceTime(float t) {
    // Four parabolas with the same curvature, chosen by comparing t in double precision against
    // the breakpoints. The later pieces dip less, with lowest values 0.75, 0.9375 and 0.984375,
    // and at t = 1 the last gives 7.5625·0.0454545² + 0.984375 ≈ 1.
    double d = t;
    if (d < 1 / 2.75) return 7.5625f * t * t;
    if (d < 2 / 2.75) {
        float u = t - 0.54545456f;
        return 7.5625f * u * u + 0.75f;
    }
    if (d < 2.5 / 2.75) {
        float u = t - 0.8181818f;
        return 7.5625f * u * u + 0.9375f;
    }
    float u = t - 0.95454544f;
    return 7.5625f * u * u + 0.984375f;
}

// Mirrored in time and value, so the bounces come at the start.
void CCEaseBounceIn::update(float t) { other_->update(1 - bounceTime(1 - t)); }
CCActionInterval* CCEaseBounceIn::reverse() const { return CCEaseBounceOut::actionWithAction(other_->reverse()); }

void CCEaseBounceOut::update(float t) { other_->update(bounceTime(t)); }
CCActionInterval* CCEaseBounceOut::reverse() const { return CCEaseBounceIn::actionWithAction(other_->reverse()); }

void CCEaseBounceInOut::update(float t) {
    // Each half is the in or out bounce on the doubled time, scaled by one half; both sides give
    // 0.5 at t = 0.5.
    if (t < 0.5f) {
        other_->update((1 - bounceTime(1 - t * 2)) * 0.5f);
    } else {
        other_->update(bounceTime(t * 2 - 1) * 0.5f + 0.5f);
    }
}
CCActionInterval* CCEaseBounceInOut::reverse() const {
    return CCEaseBounceInOut::actionWithAction(other_->reverse());
}

// ---- back ----

void CCEaseBackIn::update(float t) { other_->update(t * t * (2.70158f * t - 1.70158f)); }
// The curve above pulls back below 0 first, e.g. t = 0.5 gives 0.25·(1.35079 − 1.70158) ≈ −0.088,
// and reaches 1 at t = 1; its reverse is the back out.
CCActionInterval* CCEaseBackIn::reverse() const { return CCEaseBackOut::actionWithAction(other_->reverse()); }

void CCEaseBackOut::update(float t) {
    float u = t - 1;
    // Mirror of the back in: the value overshoots past 1, then settles at 1 when u = 0.
    other_->update(u * u * (2.70158f * u + 1.70158f) + 1);
}
CCActionInterval* CCEaseBackOut::reverse() const { return CCEaseBackIn::actionWithAction(other_->reverse()); }

void CCEaseBackInOut::update(float t) {
    float u = t * 2;
    if (u < 1) {
        // A larger coefficient on the doubled time, halved; at t = 0.5 the second branch gives
        // −0.5 + 1 = 0.5.
        other_->update(u * u * (3.5949094f * u - 2.5949094f) / 2);
    } else {
        float v = u - 2;
        other_->update(v * v * (3.5949094f * v + 2.5949094f) / 2 + 1);
    }
}
CCActionInterval* CCEaseBackInOut::reverse() const {
    return CCEaseBackInOut::actionWithAction(other_->reverse());
}

}  // namespace glimward
