#pragma once
// One behaviour of a thinking character. States hold no per-owner data: each concrete state is a
// process-lifetime singleton (an `instance` class operation) acting on the owner it is handed, so
// one object serves every character at once. Concrete states override all three operations, with
// empty bodies where they have nothing to do.
#include "base/NSObject.h"

namespace glimward {

class Actor;
class CCArray;

class State : public NSObject {
public:
    // Once, when the state becomes current.
    virtual void enter(Actor* owner) = 0;
    // Every update while current (every update, for a global state).
    virtual void execute(Actor* owner, float delta) = 0;
    // Once, when the state stops being current.
    virtual void exit(Actor* owner) = 0;

    // Kept for states that want a list; no state reads it.
    CCArray* stateContainer() const { return stateContainer_; }
    void setStateContainer(CCArray* container) { stateContainer_ = container; }

private:
    CCArray* stateContainer_ = nullptr;  // not owned
};

}  // namespace glimward
