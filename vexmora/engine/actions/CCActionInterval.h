/*
 * Declares the interval actions. Every class here derives from CCActionInterval, which keeps the
 * elapsed time and a first-tick flag, and subclasses override update(t) to apply progress to their
 * target. The composites hold child actions as raw pointers: two for CCSequence and CCSpawn, one
 * for CCRepeatForever. Pairs are built through createWithTwoActions and a variadic create. The
 * property actions keep start, end and delta fields alongside their init arguments.
 */
#pragma once
// Actions that run for a duration and map elapsed time to progress 0..1, their composites
// (sequence, spawn, repeat forever) and the node property actions.
#include "CCAction.h"
#include "CCGeometry.h"

namespace engine {

// Root of every action in this header; subclasses supply update(t), and this class owns the
// elapsed time and the first-tick state that step consults.
class CCActionInterval : public CCFiniteTimeAction {
public:
    // A zero duration becomes the float epsilon so progress never divides by zero.
    bool initWithDuration(float d);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    // The first step after a start drops its dt and applies progress 0.
    void step(float dt) override;
    CCActionInterval* reverse() override;

    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0.0f;
    // Starts true, so a freshly started action's first step is the start tick described at step().
    bool m_bFirstTick = true;
};

class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    // Null-terminated list folded left to right; one action comes back as itself.
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // Plain alias of createWithTwoActions, with the same arguments and result.
    static CCSequence* actionOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
        return createWithTwoActions(one, two);
    }
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // Null when either part has no reverse.
    CCActionInterval* reverse() override;

private:
    // Only two slots, so a longer chain from create becomes sequences nested two at a time by the
    // left-to-right fold.
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    float m_split = 0.0f;
    int m_last = -1;
};

class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // The shorter part is padded with a delay so both run for the spawn's whole duration.
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

private:
    // The spawn's two parts; after initWithTwoActions both cover the spawn's whole duration.
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
};

// Holds a single interval action, reachable through getInnerAction, and overrides step and isDone
// rather than update.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    // Restarts the inner action when it finishes and carries the overrun into the next pass.
    void step(float dt) override;
    bool isDone() override;
    CCActionInterval* reverse() override;

    // Returns the stored pointer as is; the caller gets no reference of its own.
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

private:
    CCActionInterval* m_pInnerAction = nullptr;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCActionInterval* reverse() override;

private:
    float m_fAngle = 0.0f;
    float m_fStartAngle = 0.0f;
};

class CCMoveTo : public CCActionInterval {
public:
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

protected:
    // Protected because CCMoveBy inherits them along with CCMoveTo's update, overriding only init,
    // startWithTarget, copy and reverse.
    CCPoint m_endPosition;
    CCPoint m_startPosition;
    CCPoint m_delta;
};

class CCMoveBy : public CCMoveTo {
public:
    static CCMoveBy* create(float duration, const CCPoint& delta);
    static CCMoveBy* actionWithDuration(float duration, const CCPoint& delta) {
        return create(duration, delta);
    }
    bool initWithDuration(float duration, const CCPoint& delta);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    // Only CCMoveBy declares reverse in this pair; CCMoveTo keeps the one it inherits from
    // CCActionInterval.
    CCActionInterval* reverse() override;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* actionWithDuration(float duration, float scale) { return create(duration, scale); }
    bool initWithDuration(float duration, float scale);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    // Goes through the node's per-axis setters.
    void update(float t) override;

private:
    // Kept per axis even though create takes a single scale value.
    float m_fStartScaleX = 0.0f, m_fStartScaleY = 0.0f;
    float m_fEndScaleX = 0.0f, m_fEndScaleY = 0.0f;
    float m_fDeltaX = 0.0f, m_fDeltaY = 0.0f;
};

// Holds no fields of its own, unlike CCFadeTo, and is reversible through its own reverse.
class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, unsigned char opacity);
    bool initWithDuration(float duration, unsigned char opacity);

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    // Bytes, so both opacities lie in 0..255.
    unsigned char m_toOpacity = 0;
    unsigned char m_fromOpacity = 0;
};

// Holds no state beyond the duration and elapsed time of the base class.
class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);
    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCActionInterval* reverse() override;
};

}  // namespace engine
