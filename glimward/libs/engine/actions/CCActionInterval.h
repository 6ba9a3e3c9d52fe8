#pragma once
// Actions that run for a fixed time. The interval frame turns the (time-warped) frame deltas
// into a normalised time t, 0 at the start and 1 at the end, and calls update(t); containers
// drive their inner actions through update, so the outer action's warp governs the whole tree.
// Then the everyday actions: rotate, move, jump, Bezier, scale, blink, fade and tint, each
// reading its target at start and setting one property from t (nothing is clamped).
#include <cstdint>
#include <initializer_list>

#include "actions/CCAction.h"
#include "base/CGGeometry.h"
#include "base/ccTypes.h"

namespace glimward {

class CCRGBAProtocol;

class CCActionInterval : public CCFiniteTimeAction {
public:
    static CCActionInterval* actionWithDuration(float duration);
    // Refused: interval actions need a duration.
    bool init() override;
    // A duration of 0 becomes the smallest float step, so t never divides by zero.
    bool initWithDuration(float duration);
    CCActionInterval* copy() const override;
    void startWithTarget(NSObject* target) override;
    // Warps the delta, advances the elapsed time (not on the first step after a start) and
    // calls update with min(1, elapsed / duration).
    void step(float dt) override;
    bool isDone() const override;
    // Refused unless a subclass can be reversed.
    CCActionInterval* reverse() const override;
    float elapsed() const { return elapsed_; }
    // The strength factor of effects that have an amplitude, set by the amplitude wrappers;
    // any other interval action stops with "IntervalAction (Amplitude): Abstract class needs
    // implementation".
    virtual void setAmplitudeRate(float rate);
    virtual float getAmplitudeRate() const;

protected:
    float elapsed_ = 0;
    bool firstTick_ = true;
};

// Two actions one after the other.
class CCSequence : public CCActionInterval {
public:
    static CCSequence* actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    // Folds from the left into two-action sequences, up to the first null: (((a, b), c), d).
    // A single action comes back as it is; a null first action gives null.
    template <class... More>
    static CCFiniteTimeAction* actions(CCFiniteTimeAction* first, More... more) {
        return actionsWithList({first, static_cast<CCFiniteTimeAction*>(more)...});
    }
    static CCFiniteTimeAction* actionsWithList(std::initializer_list<CCFiniteTimeAction*> actions);
    ~CCSequence() override;
    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    CCSequence* copy() const override;
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void update(float t) override;
    CCSequence* reverse() const override;
    void setTimeWarpValue(float value) override;
    void setTimeWarpImmune(bool immune) override;
    void setGlobalTimeWarpImmune(bool immune) override;

private:
    CCFiniteTimeAction* actions_[2] = {nullptr, nullptr};
    float split_ = 0;
    int last_ = -1;
};

// Two actions at the same time; the shorter one is padded with a delay.
class CCSpawn : public CCActionInterval {
public:
    static CCSpawn* actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    template <class... More>
    static CCFiniteTimeAction* actions(CCFiniteTimeAction* first, More... more) {
        return actionsWithList({first, static_cast<CCFiniteTimeAction*>(more)...});
    }
    static CCFiniteTimeAction* actionsWithList(std::initializer_list<CCFiniteTimeAction*> actions);
    ~CCSpawn() override;
    bool initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
    CCSpawn* copy() const override;
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void update(float t) override;
    CCSpawn* reverse() const override;

private:
    CCFiniteTimeAction* one_ = nullptr;
    CCFiniteTimeAction* two_ = nullptr;
};

// An action a number of times; done when the last pass is counted.
class CCRepeat : public CCActionInterval {
public:
    static CCRepeat* actionWithAction(CCFiniteTimeAction* action, unsigned times);
    ~CCRepeat() override;
    bool initWithAction(CCFiniteTimeAction* action, unsigned times);
    CCRepeat* copy() const override;
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    CCRepeat* reverse() const override;
    void setTimeWarpValue(float value) override;

private:
    unsigned times_ = 0;
    unsigned total_ = 0;
    CCFiniteTimeAction* other_ = nullptr;
};

// An action played backwards.
class CCReverseTime : public CCActionInterval {
public:
    static CCReverseTime* actionWithAction(CCFiniteTimeAction* action);
    ~CCReverseTime() override;
    bool initWithAction(CCFiniteTimeAction* action);
    CCReverseTime* copy() const override;
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() const override;
    // Passed to the reversed action, so that an amplitude wrapper's reverse works.
    void setAmplitudeRate(float rate) override;
    float getAmplitudeRate() const override;

private:
    CCFiniteTimeAction* other_ = nullptr;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* actionWithDuration(float duration);
    CCDelayTime* copy() const override;
    void update(float t) override {}
    CCDelayTime* reverse() const override;
};

// ---- rotation ----

// Turns the shorter way to an absolute angle (degrees, positive clockwise).
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* actionWithDuration(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    CCRotateTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    float dstAngle_ = 0, startAngle_ = 0, diffAngle_ = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* actionWithDuration(float duration, float angle);
    bool initWithDuration(float duration, float angle);
    CCRotateBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;
    CCRotateBy* reverse() const override;

private:
    float angle_ = 0, startAngle_ = 0;
};

// ---- movement ----

class CCMoveTo : public CCActionInterval {
public:
    static CCMoveTo* actionWithDuration(float duration, CGPoint position);
    bool initWithDuration(float duration, CGPoint position);
    CCMoveTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

protected:
    CGPoint endPosition_;
    CGPoint startPosition_;
    CGPoint delta_;
};

class CCMoveBy : public CCMoveTo {
public:
    static CCMoveBy* actionWithDuration(float duration, CGPoint delta);
    bool initWithDuration(float duration, CGPoint delta);
    CCMoveBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCMoveBy* reverse() const override;
};

// Jumps along a straight line; f = fraction of the current jump, height 4 h f (1 - f).
class CCJumpBy : public CCActionInterval {
public:
    static CCJumpBy* actionWithDuration(float duration, CGPoint position, float height, int jumps);
    bool initWithDuration(float duration, CGPoint position, float height, int jumps);
    CCJumpBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;
    CCJumpBy* reverse() const override;

protected:
    CGPoint startPosition_;
    CGPoint delta_;
    float height_ = 0;
    int jumps_ = 0;
};

// Its end point becomes the offset at start.
class CCJumpTo : public CCJumpBy {
public:
    static CCJumpTo* actionWithDuration(float duration, CGPoint position, float height, int jumps);
    CCJumpTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCJumpTo* reverse() const override;
};

struct _ccBezierConfig {
    CGPoint endPosition;
    CGPoint controlPoint_1;
    CGPoint controlPoint_2;
};

// A cubic Bezier from the start position; the points are offsets from it.
class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* actionWithDuration(float duration, _ccBezierConfig config);
    bool initWithDuration(float duration, _ccBezierConfig config);
    CCBezierBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;
    CCBezierBy* reverse() const override;

protected:
    _ccBezierConfig config_{};
    CGPoint startPosition_;
};

// Absolute points, made offsets at start.
class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* actionWithDuration(float duration, _ccBezierConfig config);
    CCBezierTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCBezierTo* reverse() const override;
};

// ---- scale ----

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* actionWithDuration(float duration, float scale);
    static CCScaleTo* actionWithDuration(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scale);
    bool initWithDuration(float duration, float scaleX, float scaleY);
    CCScaleTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

protected:
    float startScaleX_ = 0, startScaleY_ = 0;
    float endScaleX_ = 0, endScaleY_ = 0;
    float deltaX_ = 0, deltaY_ = 0;
};

// endScaleX/Y hold the factors.
class CCScaleBy : public CCScaleTo {
public:
    static CCScaleBy* actionWithDuration(float duration, float scale);
    static CCScaleBy* actionWithDuration(float duration, float scaleX, float scaleY);
    CCScaleBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCScaleBy* reverse() const override;
};

// ---- visibility, opacity and colour ----

// Visible in the second half of each blink.
class CCBlink : public CCActionInterval {
public:
    static CCBlink* actionWithDuration(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);
    CCBlink* copy() const override;
    void update(float t) override;
    CCBlink* reverse() const override;

private:
    int times_ = 0;
};

// Base of the actions that set colour or opacity: the target must offer CCRGBAProtocol.
class CCActionRGBA : public CCActionInterval {
public:
    void startWithTarget(NSObject* target) override;

protected:
    CCRGBAProtocol* rgba_ = nullptr;
};

class CCFadeIn : public CCActionRGBA {
public:
    static CCFadeIn* actionWithDuration(float duration);
    CCFadeIn* copy() const override;
    void update(float t) override;
    CCActionInterval* reverse() const override;
};

class CCFadeOut : public CCActionRGBA {
public:
    static CCFadeOut* actionWithDuration(float duration);
    CCFadeOut* copy() const override;
    void update(float t) override;
    CCActionInterval* reverse() const override;
};

class CCFadeTo : public CCActionRGBA {
public:
    static CCFadeTo* actionWithDuration(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    CCFadeTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    uint8_t toOpacity_ = 0, fromOpacity_ = 0;
};

class CCTintTo : public CCActionRGBA {
public:
    static CCTintTo* actionWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);
    CCTintTo* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    ccColor3B to_, from_;
};

class CCTintBy : public CCActionRGBA {
public:
    static CCTintBy* actionWithDuration(float duration, int16_t red, int16_t green, int16_t blue);
    bool initWithDuration(float duration, int16_t red, int16_t green, int16_t blue);
    CCTintBy* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;
    CCTintBy* reverse() const override;

private:
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

// A byte from a float truncated toward zero; values outside the byte wrap as integers do.
uint8_t ccByteFromFloat(float value);

}  // namespace glimward
