/*
 * Declares the ease family: a base that owns one inner action, a rate base and a period base that
 * each add one parameter, and the curve classes. Most curve classes are stamped out by macros that
 * declare only the create functions, the curve, reverse and makeLike. Each concrete class
 * overrides makeLike so that copies and reverses keep its class and parameter. Create functions
 * return autoreleased eases.
 */
#pragma once
// Ease actions wrap one interval action and hand it a curve of the normalised time instead of
// the time itself. The ease is the action that is stepped (and time-warped); the inner action
// only receives updates.
#include "actions/CCActionInterval.h"

namespace glimward {

// Usable on its own: with the identity curve it runs the inner action unchanged, under the ease's
// own time warp.
class CCActionEase : public CCActionInterval {
public:
    static CCActionEase* actionWithAction(CCActionInterval* action);
    ~CCActionEase() override;
    // Asserts a non-null inner action, takes its duration and retains it; a second call swaps the
    // inner action.
    bool initWithAction(CCActionInterval* action);
    // Owned result around a fresh copy of the inner action.
    CCActionEase* copy() const override;
    // Starts the inner action on the same target.
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() const override;

protected:
    // Owned new ease of this class around the inner action; subclasses carry their parameters.
    virtual CCActionEase* makeLike(CCActionInterval* inner) const;
    // Retained; non-null after a successful init.
    CCActionInterval* other_ = nullptr;
};

// An ease with an exponent; 0 when made without one.
class CCEaseRateAction : public CCActionEase {
public:
    // The rate is stored without checks; the reverse uses 1 / rate.
    static CCEaseRateAction* actionWithAction(CCActionInterval* action, float rate);
    bool initWithAction(CCActionInterval* action, float rate);
    using CCActionEase::initWithAction;
    CCActionInterval* reverse() const override;
    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    CCActionEase* makeLike(CCActionInterval* inner) const override;
    float rate_ = 0;
};

// Declares an ease class with its create functions, curve and reverse.
#define GLIMWARD_EASE_CLASS(Name, Base)                                            \
    class Name : public Base {                                                     \
    public:                                                                        \
        static Name* actionWithAction(CCActionInterval* action);                   \
        void update(float t) override;                                             \
        CCActionInterval* reverse() const override;                                \
                                                                                   \
    protected:                                                                     \
        CCActionEase* makeLike(CCActionInterval* inner) const override;           \
    }

// Adds a create function taking the rate to the plain ease macro's members; the class inherits
// rate_ and its init.
#define GLIMWARD_RATE_EASE_CLASS(Name)                                             \
    class Name : public CCEaseRateAction {                                         \
    public:                                                                        \
        static Name* actionWithAction(CCActionInterval* action);                   \
        static Name* actionWithAction(CCActionInterval* action, float rate);       \
        void update(float t) override;                                             \
        CCActionInterval* reverse() const override;                                \
                                                                                   \
    protected:                                                                     \
        CCActionEase* makeLike(CCActionInterval* inner) const override;           \
    }

// Power curves: in raises t to the rate, out takes the rate-th root, and in-out joins both halves.
GLIMWARD_RATE_EASE_CLASS(CCEaseIn);
GLIMWARD_RATE_EASE_CLASS(CCEaseOut);
GLIMWARD_RATE_EASE_CLASS(CCEaseInOut);

// Exponential curves in base 2, with an exponent of ten times the time.
GLIMWARD_EASE_CLASS(CCEaseExponentialIn, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseExponentialOut, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseExponentialInOut, CCActionEase);
// Sine curves from a quarter or half cosine period.
GLIMWARD_EASE_CLASS(CCEaseSineIn, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseSineOut, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseSineInOut, CCActionEase);

// Springs; the period (default 0.3) sets the swing.
class CCEaseElastic : public CCActionEase {
public:
    static CCEaseElastic* actionWithAction(CCActionInterval* action);
    static CCEaseElastic* actionWithAction(CCActionInterval* action, float period);
    bool initWithAction(CCActionInterval* action);
    // The period is stored as given; the curves replace a 0 period with a default in update.
    bool initWithAction(CCActionInterval* action, float period);
    // Refused on the base: only the in, out and in-out forms know their reverse.
    CCActionInterval* reverse() const override;
    float period() const { return period_; }
    // Takes effect on the next update, since the curves read period_ each frame.
    void setPeriod(float period) { period_ = period; }

protected:
    CCActionEase* makeLike(CCActionInterval* inner) const override;
    // Copies and reverses carry it over through makeLike.
    float period_ = 0.3f;
};

// Adds a create function taking the period; the class inherits period_ and its init.
#define GLIMWARD_ELASTIC_EASE_CLASS(Name)                                          \
    class Name : public CCEaseElastic {                                            \
    public:                                                                        \
        static Name* actionWithAction(CCActionInterval* action);                   \
        static Name* actionWithAction(CCActionInterval* action, float period);     \
        void update(float t) override;                                             \
        CCActionInterval* reverse() const override;                                \
                                                                                   \
    protected:                                                                     \
        CCActionEase* makeLike(CCActionInterval* inner) const override;           \
    }

// Springs whose swing decays as 2^−10·time; in-out replaces a 0 period with 0.45 instead of 0.3.
GLIMWARD_ELASTIC_EASE_CLASS(CCEaseElasticIn);
GLIMWARD_ELASTIC_EASE_CLASS(CCEaseElasticOut);
GLIMWARD_ELASTIC_EASE_CLASS(CCEaseElasticInOut);

// Holds only the shared bounce curve; the bounce classes derive from it to reach bounceTime.
class CCEaseBounce : public CCActionEase {
public:
    // Maps 0..1 to 0..1 with bounces, ending at 1; static, so it needs no instance.
    static float bounceTime(float t);
};

// In puts the bounces at the start, out at the end, and in-out at both.
GLIMWARD_EASE_CLASS(CCEaseBounceIn, CCEaseBounce);
GLIMWARD_EASE_CLASS(CCEaseBounceOut, CCEaseBounce);
GLIMWARD_EASE_CLASS(CCEaseBounceInOut, CCEaseBounce);
// Back curves overshoot: in dips below 0 first, and out passes 1 before settling.
GLIMWARD_EASE_CLASS(CCEaseBackIn, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseBackOut, CCActionEase);
GLIMWARD_EASE_CLASS(CCEaseBackInOut, CCActionEase);

#undef GLIMWARD_EASE_CLASS
#undef GLIMWARD_RATE_EASE_CLASS
#undef GLIMWARD_ELASTIC_EASE_CLASS

}  // namespace glimward
