#pragma once
// The tail of every create function: an object whose init agreed goes to the autorelease pool,
// one that refused is released and the caller gets null.
#include "base/NSObject.h"

namespace glimward {

template <class T>
T* ccAutoreleased(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// For copies: an owned new object whose init cannot refuse.
template <class T>
T* ccInitialised(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    return object;
}

}  // namespace glimward
