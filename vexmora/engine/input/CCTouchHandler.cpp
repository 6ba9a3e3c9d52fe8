/*
 * Builds the handler objects the touch dispatcher registers. Each handler retains its delegate's
 * CCObject side from init until it is destroyed, and a targeted handler also owns a CCSet for the
 * touches it claims. The create functions return autoreleased handlers, so whoever stores them
 * must hold a reference.
 */
#include "CCTouchHandler.h"

#include "CCMacros.h"
#include "CCSet.h"

namespace engine {

CCTouchHandler::~CCTouchHandler() {
    // Releases only what initWithDelegate retained: a delegate that is not a CCObject was never
    // retained, and the cast gives null for it.
    if (CCObject* object = dynamic_cast<CCObject*>(m_pDelegate))
        object->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority) {
    if (CCObject* object = dynamic_cast<CCObject*>(delegate))
        object->retain();
    m_pDelegate = delegate;
    m_nPriority = priority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::create(CCTouchDelegate* delegate, int priority) {
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    handler->initWithDelegate(delegate, priority);
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { CC_SAFE_RELEASE(m_pClaimedTouches); }

CCTargetedTouchHandler* CCTargetedTouchHandler::create(CCTouchDelegate* delegate, int priority, bool swallows) {
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    handler->initWithDelegate(delegate, priority, swallows);
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallows) {
    CCTouchHandler::initWithDelegate(delegate, priority);
    // The claimed set starts empty and belongs to this handler until its destructor releases it.
    m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = swallows;
    return true;
}

}  // namespace engine
