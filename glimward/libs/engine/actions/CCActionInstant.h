/*
 * Declares the instant action classes, which do their work in startWithTarget (or, for call-backs,
 * in execute called from it), while update is empty. The function call-backs form a chain:
 * CCCallFunc, then the N, ND and O variants. They share one retained callback target and override
 * execute, so the single startWithTarget in CCCallFunc runs whichever variant was built. Templated
 * factories take a member function of some class T and convert it to an NSObject member pointer.
 * They then give the new action to finish, which releases it or autoreleases it.
 */
#pragma once
// Actions that do their whole work when they start: show, hide, toggle, flip, place, and call
// back into game code. Done at their first step. Call-back actions keep their callback target
// alive until they are released; closures are copied and owned by the action.
#include <functional>
#include <string>
#include <type_traits>

#include "actions/CCAction.h"
#include "base/CGGeometry.h"

namespace glimward {

class CCNode;

class CCActionInstant : public CCFiniteTimeAction {
public:
    bool init() override;
    CCActionInstant* copy() const override;
    // Reports done at every point, including before the first step.
    bool isDone() const override { return true; }
    void step(float dt) override;
    // Does nothing. The subclasses apply their effect in startWithTarget, so step's call to
    // update(1) adds nothing further.
    void update(float t) override {}
    // An autoreleased copy, unless a subclass says otherwise.
    CCFiniteTimeAction* reverse() const override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* action();
    CCShow* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCFiniteTimeAction* reverse() const override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* action();
    CCHide* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCFiniteTimeAction* reverse() const override;
};

// Has no reverse override, so its reverse is an autoreleased copy that toggles once more.
class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* action();
    CCToggleVisibility* copy() const override;
    void startWithTarget(NSObject* target) override;
};

// The target must be a sprite.
class CCFlipX : public CCActionInstant {
public:
    static CCFlipX* actionWithFlipX(bool flipX);
    bool initWithFlipX(bool flipX);
    CCFlipX* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCFiniteTimeAction* reverse() const override;

private:
    bool flipX_ = false;
};

// Like CCFlipX, its target must be a sprite, since the implementation casts it without a check.
class CCFlipY : public CCActionInstant {
public:
    static CCFlipY* actionWithFlipY(bool flipY);
    bool initWithFlipY(bool flipY);
    CCFlipY* copy() const override;
    void startWithTarget(NSObject* target) override;
    CCFiniteTimeAction* reverse() const override;

private:
    bool flipY_ = false;
};

// Without a reverse override, its reverse places the node at the same position again.
class CCPlace : public CCActionInstant {
public:
    static CCPlace* actionWithPosition(CGPoint position);
    bool initWithPosition(CGPoint position);
    CCPlace* copy() const override;
    void startWithTarget(NSObject* target) override;

private:
    CGPoint position_;
};

// Callbacks: an operation of the callback target, resolved at creation.
using ccCallFuncSelector = void (NSObject::*)();
using ccCallFuncNSelector = void (NSObject::*)(CCNode*);
using ccCallFuncNDSelector = void (NSObject::*)(CCNode*, void*);
using ccCallFuncOSelector = void (NSObject::*)(NSObject*);

// Calls the callback without arguments.
class CCCallFunc : public CCActionInstant {
public:
    template <class T>
    static CCCallFunc* actionWithTarget(typename std::common_type<T>::type* target, void (T::*selector)()) {
        CCCallFunc* action = new CCCallFunc();
        // Converting a member of T into a member of NSObject with static_cast requires T to derive
        // non-virtually from NSObject. The stored target is that same T object.
        return finish(action, action->initWithTarget(target, static_cast<ccCallFuncSelector>(selector)));
    }
    ~CCCallFunc() override;
    bool initWithTarget(NSObject* target, ccCallFuncSelector selector);
    CCCallFunc* copy() const override;
    void startWithTarget(NSObject* target) override;
    virtual void execute();
    // "<Class = ADDRESS | Tag = tag | target = TargetClass | selector = (member function)>"
    std::string description() const override;

    NSObject* targetCallback() const { return targetCallback_; }
    void setTargetCallback(NSObject* target);

protected:
    template <class A>
    static A* finish(A* action, bool initialised) {
        if (!initialised) {
            action->release();
            return nullptr;
        }
        action->autorelease();
        return action;
    }

    // Replace it only through setTargetCallback, which takes the new retain before releasing the
    // old one.
    NSObject* targetCallback_ = nullptr;  // retained
    // Stays null in each subclass declared here, since each stores its own selector type.
    ccCallFuncSelector selector_ = nullptr;
};

// Calls the callback with the action's target node.
class CCCallFuncN : public CCCallFunc {
public:
    template <class T>
    static CCCallFuncN* actionWithTarget(typename std::common_type<T>::type* target, void (T::*selector)(CCNode*)) {
        CCCallFuncN* action = new CCCallFuncN();
        return finish(action, action->initWithTarget(target, static_cast<ccCallFuncNSelector>(selector)));
    }
    bool initWithTarget(NSObject* target, ccCallFuncNSelector selector);
    CCCallFuncN* copy() const override;
    void execute() override;

private:
    ccCallFuncNSelector selectorN_ = nullptr;
};

// Calls the callback with the action's target node and a pointer passed through unchanged.
class CCCallFuncND : public CCCallFuncN {
public:
    template <class T>
    static CCCallFuncND* actionWithTarget(typename std::common_type<T>::type* target, void (T::*selector)(CCNode*, void*), void* data) {
        CCCallFuncND* action = new CCCallFuncND();
        return finish(action, action->initWithTarget(target, static_cast<ccCallFuncNDSelector>(selector), data));
    }
    bool initWithTarget(NSObject* target, ccCallFuncNDSelector selector, void* data);
    CCCallFuncND* copy() const override;
    void execute() override;

    ccCallFuncNDSelector callbackMethod() const { return callbackMethod_; }
    // Replaces the method without touching the callback target or the data pointer.
    void setCallbackMethod(ccCallFuncNDSelector method) { callbackMethod_ = method; }

private:
    void* data_ = nullptr;  // not owned
    // Used by execute together with data_. The inherited selectorN_ stays null.
    ccCallFuncNDSelector callbackMethod_ = nullptr;
};

// Calls the callback with an object the action holds.
class CCCallFuncO : public CCCallFunc {
public:
    template <class T>
    static CCCallFuncO* actionWithTarget(typename std::common_type<T>::type* target, void (T::*selector)(NSObject*), NSObject* object) {
        CCCallFuncO* action = new CCCallFuncO();
        return finish(action, action->initWithTarget(target, static_cast<ccCallFuncOSelector>(selector), object));
    }
    ~CCCallFuncO() override;
    bool initWithTarget(NSObject* target, ccCallFuncOSelector selector, NSObject* object);
    CCCallFuncO* copy() const override;
    void execute() override;

    NSObject* object() const { return object_; }
    // Retains the new object before releasing the old, as setTargetCallback does.
    void setObject(NSObject* object);

private:
    ccCallFuncOSelector selectorO_ = nullptr;
    NSObject* object_ = nullptr;  // retained
};

class CCCallBlock : public CCActionInstant {
public:
    static CCCallBlock* actionWithBlock(std::function<void()> block);
    bool initWithBlock(std::function<void()> block);
    CCCallBlock* copy() const override;
    void startWithTarget(NSObject* target) override;
    // Virtual like CCCallFunc::execute, and called from startWithTarget.
    virtual void execute();

private:
    // Empty closures are accepted; execute then does nothing.
    std::function<void()> block_;
};

class CCCallBlockN : public CCActionInstant {
public:
    static CCCallBlockN* actionWithBlock(std::function<void(CCNode*)> block);
    bool initWithBlock(std::function<void(CCNode*)> block);
    CCCallBlockN* copy() const override;
    void startWithTarget(NSObject* target) override;
    virtual void execute();

private:
    // Receives the target node. It may be empty, in which case execute skips it.
    std::function<void(CCNode*)> block_;
};

}  // namespace glimward
