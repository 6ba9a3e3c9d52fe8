#pragma once
// An instant action that performs calls recorded beforehand on one fixed target, whatever node
// runs it: the way to call any operation later, after a delay in a sequence.
//   auto* send = CCSendMessages::actionWithTarget(layer);
//   send->addMessage().call(&PlayLayer::resume);
//   node->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(2), send));
// The action retains its target until it is destroyed; copies share the records.
#include <memory>

#include "actions/CCActionInstant.h"
#include "CCStoredMessages.h"

namespace glimward {

template <class T>
class CCSendMessagesTo;

class CCSendMessages : public CCActionInstant {
public:
    // Autoreleased.
    template <class T>
    static CCSendMessagesTo<T>* actionWithTarget(T* target);

    ~CCSendMessages() override;
    bool initWithTarget(NSObject* target);
    // Same target, the same (shared) records.
    CCSendMessages* copy() const override;
    void startWithTarget(NSObject* target) override;
    // Every record once, in order, on the target given at creation.
    void execute();

    void addInvocation(CCStoredMessages::InvocationRef invocation);
    CCStoredMessages* messages() const { return messages_.get(); }
    NSObject* messagesTarget() const { return messagesTarget_; }

private:
    NSObject* messagesTarget_ = nullptr;  // retained
    std::unique_ptr<CCStoredMessages> messages_;
};

// The action as made for a target of type T: its recorder takes T's operations only.
template <class T>
class CCSendMessagesTo : public CCSendMessages {
public:
    // Each call made on the recorder appends one record.
    CCMessageRecorder<T> addMessage() { return CCMessageRecorder<T>(messages()); }
};

template <class T>
CCSendMessagesTo<T>* CCSendMessages::actionWithTarget(T* target) {
    auto* action = new CCSendMessagesTo<T>();
    if (!action->initWithTarget(target)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace glimward
