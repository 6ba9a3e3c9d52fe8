/*
 * Keeps records in a vector and replays them in order; null records are dropped when added.
 */
#include "CCStoredMessages.h"

namespace glimward {

void CCStoredMessages::addInvocation(InvocationRef invocation) {
    if (invocation) invocations_.push_back(std::move(invocation));
}

void CCStoredMessages::performOn(NSObject* target) const {
    for (const InvocationRef& invocation : invocations_) (*invocation)(target);
}

}  // namespace glimward
