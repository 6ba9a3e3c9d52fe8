/*
 * CCActionEase owns the inner action and forwards start, stop and update to it. CCEaseRateAction
 * and CCEaseElastic each add one shape parameter, and each concrete curve overrides update,
 * copyWithZone and reverse. Each concrete class is built through its static create, which returns
 * an autoreleased object, or null for a null inner action.
 */
#pragma once
// Eases wrap an interval action and reshape its progress curve. The ease keeps its own clock
// and only ever calls the inner action's update.
#include "CCActionInterval.h"

namespace engine {

class CCActionEase : public CCActionInterval {
public:
    ~CCActionEase() override;
    static CCActionEase* create(CCActionInterval* action);
    // May be called again on the same object: it swaps the held inner action and resets the
    // duration to the new one's.
    bool initWithAction(CCActionInterval* action);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // Null when the inner action has no reverse.
    CCActionInterval* reverse() override;

    CCActionInterval* getInnerAction() const { return m_pInner; }

protected:
    // Retained by initWithAction and released in the destructor; null only before a successful
    // init.
    CCActionInterval* m_pInner = nullptr;
};

class CCEaseRateAction : public CCActionEase {
public:
    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

protected:
    // Exponent of the curve. create sets it, and the In and Out reverses replace it with its
    // reciprocal.
    float m_fRate = 0.0f;
};

class CCEaseIn : public CCEaseRateAction {
public:
    static CCEaseIn* create(CCActionInterval* action, float rate);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseOut : public CCEaseRateAction {
public:
    static CCEaseOut* create(CCActionInterval* action, float rate);
    // Same as create.
    static CCEaseOut* actionWithAction(CCActionInterval* action, float rate) { return create(action, rate); }
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseInOut : public CCEaseRateAction {
public:
    static CCEaseInOut* create(CCActionInterval* action, float rate);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    // Keeps the same rate, because the curve is symmetric.
    CCActionInterval* reverse() override;
};

class CCEaseExponentialIn : public CCActionEase {
public:
    static CCEaseExponentialIn* create(CCActionInterval* action);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    // Ends exactly at 1 so a wrapped action reaches its end.
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseExponentialOut : public CCActionEase {
public:
    static CCEaseExponentialOut* create(CCActionInterval* action);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseElastic : public CCActionEase {
public:
    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float period) { m_fPeriod = period; }

protected:
    // Oscillation period in units of progress; create and copies overwrite this default.
    float m_fPeriod = 0.3f;
};

class CCEaseElasticIn : public CCEaseElastic {
public:
    static CCEaseElasticIn* create(CCActionInterval* action, float period);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseElasticOut : public CCEaseElastic {
public:
    static CCEaseElasticOut* create(CCActionInterval* action, float period);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

// Adds only the shared curve; its own update is the pass-through inherited from CCActionEase.
class CCEaseBounce : public CCActionEase {
public:
    // Four parabolic arcs rising to 1 at t = 1.
    static float bounceTime(float t);
};

class CCEaseBounceIn : public CCEaseBounce {
public:
    static CCEaseBounceIn* create(CCActionInterval* action);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCEaseBounceOut : public CCEaseBounce {
public:
    static CCEaseBounceOut* create(CCActionInterval* action);
    static CCEaseBounceOut* actionWithAction(CCActionInterval* action) { return create(action); }
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

}  // namespace engine
