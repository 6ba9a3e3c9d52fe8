#pragma once
// Root of the action family. An action changes its target over time; the action manager starts
// it, steps it once per frame until it is done, then stops and releases it.
// Time warp: every action has its own factor and two immunity flags (both set by default), and
// all actions share one global factor; interval actions scale each frame's delta by them.
// copy() returns a new action owned by the caller; reverse() an autoreleased one.
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class CCActionInterval;
class CCNode;

class CCAction : public NSObject {
public:
    // Autoreleased.
    static CCAction* action();

    bool init() override;
    // "<Class = ADDRESS | Tag = tag>"
    std::string description() const override;
    // Carries the tag; subclasses carry their parameters. Copies start with the default warp.
    virtual CCAction* copy() const;

    virtual void startWithTarget(NSObject* target);
    virtual void stop();
    virtual bool isDone() const;
    // Called once per frame with the frame's delta in seconds.
    virtual void step(float dt);
    // t runs from 0 at the start to 1 at the end.
    virtual void update(float t);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    NSObject* target() const { return target_; }
    NSObject* originalTarget() const { return originalTarget_; }

    float timeWarpValue() const { return timeWarpValue_; }
    virtual void setTimeWarpValue(float value) { timeWarpValue_ = value; }
    bool timeWarpImmune() const { return timeWarpImmune_; }
    virtual void setTimeWarpImmune(bool immune) { timeWarpImmune_ = immune; }
    bool globalTimeWarpImmune() const { return globalTimeWarpImmune_; }
    virtual void setGlobalTimeWarpImmune(bool immune) { globalTimeWarpImmune_ = immune; }
    static void setGlobalTimeWarp(float factor);
    float globalTimeWarp() const;

protected:
    // The target as a node, for actions that only run on nodes.
    CCNode* targetNode() const;

    NSObject* originalTarget_ = nullptr;  // not owned
    NSObject* target_ = nullptr;          // not owned
    int tag_ = -1;

private:
    float timeWarpValue_ = 1.0f;
    bool timeWarpImmune_ = true;
    bool globalTimeWarpImmune_ = true;
};

// An action with a known length.
class CCFiniteTimeAction : public CCAction {
public:
    float duration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    CCFiniteTimeAction* copy() const override;
    // Null: no reverse. Interval and instant actions override it.
    virtual CCFiniteTimeAction* reverse() const;

protected:
    float duration_ = 0;
};

// Repeats an interval action until it is removed; each pass restarts within the frame the
// previous one ended.
class CCRepeatForever : public CCAction {
public:
    static CCRepeatForever* actionWithAction(CCActionInterval* action);
    ~CCRepeatForever() override;
    bool initWithAction(CCActionInterval* action);
    CCRepeatForever* copy() const override;
    void startWithTarget(NSObject* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    CCRepeatForever* reverse() const;

    void setTimeWarpValue(float value) override;
    void setTimeWarpImmune(bool immune) override;
    void setGlobalTimeWarpImmune(bool immune) override;

private:
    CCActionInterval* other_ = nullptr;
};

// Steps an interval action with the delta times a speed that may change while it runs.
class CCSpeed : public CCAction {
public:
    static CCSpeed* actionWithAction(CCActionInterval* action, float speed);
    ~CCSpeed() override;
    bool initWithAction(CCActionInterval* action, float speed);
    CCSpeed* copy() const override;
    void startWithTarget(NSObject* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    CCSpeed* reverse() const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

private:
    CCActionInterval* other_ = nullptr;
    float speed_ = 1;
};

// Moves its target (normally a layer) so that the followed node stays in the middle of the
// screen, within a world boundary when one is given.
class CCFollow : public CCAction {
public:
    static CCFollow* actionWithTarget(CCNode* followedNode);
    static CCFollow* actionWithTarget(CCNode* followedNode, CGRect rect);
    ~CCFollow() override;
    bool initWithTarget(CCNode* followedNode);
    bool initWithTarget(CCNode* followedNode, CGRect rect);
    // Follows the same node within the same boundary.
    CCFollow* copy() const override;
    void step(float dt) override;
    // Done once the followed node has left the running scene.
    bool isDone() const override;
    void stop() override;

    bool boundarySet() const { return boundarySet_; }
    void setBoundarySet(bool boundarySet) { boundarySet_ = boundarySet; }

private:
    CCNode* followedNode_ = nullptr;  // retained
    bool boundarySet_ = false;
    bool boundaryFullyCovered_ = false;
    CGPoint halfScreenSize_;
    CGPoint fullScreenSize_;
    float leftBoundary_ = 0, rightBoundary_ = 0, topBoundary_ = 0, bottomBoundary_ = 0;
    // The world rectangle as given, so that a copy can be set up the same way.
    CGRect worldRect_;
    bool hasWorldRect_ = false;
};

// An autoreleased copy of an action, typed as the original.
template <class T>
T* ccAutoreleasedCopy(const T* action) {
    T* copy = static_cast<T*>(action->copy());
    copy->autorelease();
    return copy;
}

}  // namespace glimward
