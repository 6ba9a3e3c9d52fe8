#pragma once
// The recorded calls of a CCSendMessages: each record is one operation with its argument values
// as they were when it was recorded; object arguments are retained by the record. A record never
// refers to the target: the target is handed in again at every replay.
// Recording goes through CCMessageRecorder<T>, which only accepts operations of T, so a call the
// target cannot take does not compile.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/NSObject.h"

namespace glimward {

class CCStoredMessages {
public:
    using Invocation = std::function<void(NSObject* target)>;
    // Shared: copies of an action perform the same records.
    using InvocationRef = std::shared_ptr<const Invocation>;

    // target: only remembered, never retained.
    explicit CCStoredMessages(NSObject* target) : target_(target) {}

    NSObject* target() const { return target_; }
    void addInvocation(InvocationRef invocation);
    const std::vector<InvocationRef>& invocations() const { return invocations_; }
    // Every record in recording order, on the given target.
    void performOn(NSObject* target) const;

private:
    NSObject* target_;
    std::vector<InvocationRef> invocations_;
};

// One argument kept by a record: values by copy, engine objects retained.
template <class V, class = void>
class CCHeldArgument {
public:
    template <class A>
    explicit CCHeldArgument(A&& value) : value_(std::forward<A>(value)) {}
    V& get() { return value_; }

private:
    V value_;
};

template <class O>
class CCHeldArgument<O*, std::enable_if_t<std::is_base_of_v<NSObject, std::remove_cv_t<O>>>> {
public:
    explicit CCHeldArgument(O* object) : object_(object) { retain(); }
    CCHeldArgument(const CCHeldArgument& other) : object_(other.object_) { retain(); }
    CCHeldArgument& operator=(const CCHeldArgument&) = delete;
    ~CCHeldArgument() {
        if (object_) const_cast<std::remove_cv_t<O>*>(object_)->release();
    }
    O*& get() { return object_; }

private:
    void retain() {
        if (object_) const_cast<std::remove_cv_t<O>*>(object_)->retain();
    }
    O* object_;
};

// Appends calls of T's operations to a store.
template <class T>
class CCMessageRecorder {
    static_assert(std::is_base_of_v<NSObject, T>, "recorded calls go to engine objects");

public:
    explicit CCMessageRecorder(CCStoredMessages* store) : store_(store) {}

    template <class C, class R, class... P, class... A>
    void call(R (C::*operation)(P...), A&&... arguments) {
        static_assert(std::is_base_of_v<C, T>, "the target has no such operation");
        store_->addInvocation(makeInvocation<C, R (C::*)(P...), P...>(operation, std::forward<A>(arguments)...));
    }
    template <class C, class R, class... P, class... A>
    void call(R (C::*operation)(P...) const, A&&... arguments) {
        static_assert(std::is_base_of_v<C, T>, "the target has no such operation");
        store_->addInvocation(
            makeInvocation<C, R (C::*)(P...) const, P...>(operation, std::forward<A>(arguments)...));
    }

private:
    template <class C, class Operation, class... P, class... A>
    static CCStoredMessages::InvocationRef makeInvocation(Operation operation, A&&... arguments) {
        static_assert(sizeof...(P) == sizeof...(A), "a recorded call takes every argument of its operation");
        using Held = std::tuple<CCHeldArgument<std::decay_t<P>>...>;
        auto invoke = [operation, held = Held(std::forward<A>(arguments)...)](NSObject* target) mutable {
            C* receiver = static_cast<T*>(target);
            std::apply([&](auto&... kept) { (receiver->*operation)(kept.get()...); }, held);
        };
        return std::make_shared<const CCStoredMessages::Invocation>(std::move(invoke));
    }

    CCStoredMessages* store_;
};

}  // namespace glimward
