/*
 * Instant actions finish in a single step: step applies update(1) whatever the dt, and isDone
 * always reports true. CCCallFunc keeps a retained receiver and a member-function pointer and
 * calls it from update; CCCallFuncO also retains an argument object and passes it along. Copies
 * share the same receiver and argument rather than copying them.
 */
#include "CCActionInstant.h"

namespace engine {

CCObject* CCActionInstant::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    // beginCopy hands the base a zone holding the copy, so the tag lands on that same object.
    CCActionInstant* copy = beginCopy<CCActionInstant>(zone, ownZone);
    CCFiniteTimeAction::copyWithZone(zone);
    return copy;
}

bool CCActionInstant::isDone() {
    return true;
}

void CCActionInstant::step(float) {
    // The dt is ignored, so the action completes on its first step.
    update(1.0f);
}

void CCActionInstant::update(float) {}

CCFiniteTimeAction* CCActionInstant::reverse() {
    return static_cast<CCFiniteTimeAction*>(copy()->autorelease());
}

CCCallFunc::~CCCallFunc() {
    CC_SAFE_RELEASE(m_pSelectorTarget);
}

CCCallFunc* CCCallFunc::create(CCObject* target, SEL_CallFunc selector) {
    CCCallFunc* action = new CCCallFunc();
    if (!action->initWithTarget(target)) {
        delete action;
        return nullptr;
    }
    action->m_pCallFunc = selector;
    action->autorelease();
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* target) {
    // The new target is retained before the old one is released, so passing the target already
    // held keeps it alive.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = target;
    return true;
}

void CCCallFunc::execute() {
    // Nothing is called while either the selector or the receiver is null.
    if (m_pCallFunc && m_pSelectorTarget)
        (m_pSelectorTarget->*m_pCallFunc)();
}

CCObject* CCCallFunc::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCCallFunc* copy = beginCopy<CCCallFunc>(zone, ownZone);
    CCActionInstant::copyWithZone(zone);
    // The copy shares the receiver and takes its own retain on it.
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    return copy;
}

void CCCallFunc::update(float) {
    execute();
}

CCCallFuncO::~CCCallFuncO() {
    CC_SAFE_RELEASE(m_pObject);
}

CCCallFuncO* CCCallFuncO::create(CCObject* target, SEL_CallFuncO selector, CCObject* object) {
    CCCallFuncO* action = new CCCallFuncO();
    if (!action->initWithTarget(target, selector, object)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CCCallFuncO::initWithTarget(CCObject* target, SEL_CallFuncO selector, CCObject* object) {
    // A null target still succeeds, leaving execute a no-op.
    if (!CCCallFunc::initWithTarget(target))
        return false;
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pObject);
    m_pObject = object;
    m_pCallFuncO = selector;
    return true;
}

void CCCallFuncO::execute() {
    if (m_pCallFuncO && m_pSelectorTarget)
        (m_pSelectorTarget->*m_pCallFuncO)(m_pObject);
}

CCObject* CCCallFuncO::copyWithZone(CCCopyZone* zone) {
    std::unique_ptr<CCCopyZone> ownZone;
    CCCallFuncO* copy = beginCopy<CCCallFuncO>(zone, ownZone);
    CCCallFunc::copyWithZone(zone);
    // The argument object is shared with the copy and retained again, not copied.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncO, m_pObject);
    return copy;
}

}  // namespace engine
