#pragma once
// Actions that happen at once: the instant base and the two call actions.
#include "CCAction.h"

namespace engine {

typedef void (CCObject::*SEL_CallFunc)();
#define callfunc_selector(_SELECTOR) static_cast<engine::SEL_CallFunc>(&_SELECTOR)

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCObject* copyWithZone(CCCopyZone* zone) override;
    bool isDone() override;
    // Applies progress 1 whatever the frame's dt.
    void step(float dt) override;
    void update(float t) override;
    // An autoreleased copy of itself.
    CCFiniteTimeAction* reverse() override;
};

class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* target, SEL_CallFunc selector);
    static CCCallFunc* actionWithTarget(CCObject* target, SEL_CallFunc selector) {
        return create(target, selector);
    }

    // Retains the new target and releases the old one.
    virtual bool initWithTarget(CCObject* target);
    virtual void execute();

    CCObject* copyWithZone(CCCopyZone* zone) override;
    void update(float t) override;

    CCObject* getTargetCallback() const { return m_pSelectorTarget; }

protected:
    CCObject* m_pSelectorTarget = nullptr;
    SEL_CallFunc m_pCallFunc = nullptr;
};

class CCCallFuncO : public CCCallFunc {
public:
    ~CCCallFuncO() override;
    static CCCallFuncO* create(CCObject* target, SEL_CallFuncO selector, CCObject* object);

    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* target, SEL_CallFuncO selector, CCObject* object);
    void execute() override;

    CCObject* copyWithZone(CCCopyZone* zone) override;

private:
    CCObject* m_pObject = nullptr;
    SEL_CallFuncO m_pCallFuncO = nullptr;
};

}  // namespace engine
