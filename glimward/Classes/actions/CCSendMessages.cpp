/*
 * Implements the instant action that replays stored calls. initWithTarget retains the target and
 * makes a fresh store, startWithTarget performs the records at once, and copy rebuilds the action
 * on the same target with the same shared records.
 */
#include "CCSendMessages.h"

namespace glimward {

CCSendMessages::~CCSendMessages() {
    messages_.reset();
    if (messagesTarget_) messagesTarget_->release();
}

bool CCSendMessages::initWithTarget(NSObject* target) {
    if (!CCActionInstant::init()) return false;
    // The new target is retained before the old one is released, so initialising again with the
    // same target does not drop its last reference.
    if (target) target->retain();
    if (messagesTarget_) messagesTarget_->release();
    messagesTarget_ = target;
    messages_ = std::make_unique<CCStoredMessages>(target);
    return true;
}

CCSendMessages* CCSendMessages::copy() const {
    auto* action = new CCSendMessages();
    action->initWithTarget(messagesTarget_);
    action->setTag(tag());
    for (const CCStoredMessages::InvocationRef& invocation : messages_->invocations())
        action->addInvocation(invocation);
    return action;
}

void CCSendMessages::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // The records run on messagesTarget_, not on the node passed in, which only starts the base
    // action.
    execute();
}

void CCSendMessages::execute() {
    if (messages_ && messagesTarget_) messages_->performOn(messagesTarget_);
}

void CCSendMessages::addInvocation(CCStoredMessages::InvocationRef invocation) {
    if (messages_) messages_->addInvocation(std::move(invocation));
}

}  // namespace glimward
