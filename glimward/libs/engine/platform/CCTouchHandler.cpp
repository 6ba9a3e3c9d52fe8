/*
 * Builds touch handlers: each factory creates, initializes and autoreleases one. Initialization
 * retains the delegate through its NSObject side, stores the typed pointer that the dispatcher
 * calls back through, and sets the enabled phase bits from the delegate's own answer. A targeted
 * handler always has the began bit.
 */
#include "platform/CCTouchHandler.h"

#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

// Balances the retain taken in initWithDelegate.
CCTouchHandler::~CCTouchHandler() {
    if (delegate_) delegate_->release();
}

bool CCTouchHandler::initWithDelegate(NSObject* delegate, int priority) {
    NSAssert(delegate, "Touch delegate may not be nil");
    delegate_ = delegate;
    delegate_->retain();
    priority_ = priority;
    enabledSelectors_ = 0;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCStandardTouchDelegate* delegate,
                                                                     int priority) {
    auto* handler = new CCStandardTouchHandler();
    return ccAutoreleased(handler, handler->initWithDelegate(delegate, priority));
}

bool CCStandardTouchHandler::initWithDelegate(CCStandardTouchDelegate* delegate, int priority) {
    NSAssert(delegate, "Touch delegate may not be nil");
    // The cross-cast gives the NSObject that the dispatcher compares when it finds or removes a
    // delegate.
    CCTouchHandler::initWithDelegate(dynamic_cast<NSObject*>(delegate), priority);
    standard_ = delegate;
    // Masking drops any bits the delegate reports beyond the four phases.
    enabledSelectors_ = delegate->standardTouchPhases() & kCCTouchAllBits;
    return true;
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTargetedTouchDelegate* delegate,
                                                                     int priority, bool swallowsTouches) {
    auto* handler = new CCTargetedTouchHandler();
    return ccAutoreleased(handler, handler->initWithDelegate(delegate, priority, swallowsTouches));
}

bool CCTargetedTouchHandler::initWithDelegate(CCTargetedTouchDelegate* delegate, int priority,
                                              bool swallowsTouches) {
    NSAssert(delegate, "Touch delegate may not be nil");
    CCTouchHandler::initWithDelegate(dynamic_cast<NSObject*>(delegate), priority);
    targeted_ = delegate;
    swallowsTouches_ = swallowsTouches;
    claimedTouches_.reserve(2);
    // The began bit is forced on, since claims are made only at began.
    enabledSelectors_ = (delegate->targetedTouchPhases() | kCCTouchBeganBit) & kCCTouchAllBits;
    return true;
}

}  // namespace glimward
