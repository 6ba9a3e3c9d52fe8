#pragma once
// Autorelease pools of one thread form a stack: objects autoreleased go to the innermost pool,
// which releases them when it drains. Every thread has a base pool, made on first use and drained
// when the thread ends; the director drains the main thread's pool after every frame.
// A pool made on the stack (RAII) becomes the innermost until it is destroyed.
#include <vector>

namespace glimward {

class NSObject;

class NSAutoreleasePool {
public:
    NSAutoreleasePool();
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool&) = delete;
    NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;

    // The pool takes over one ownership of the object, released at the next drain.
    void addObject(NSObject* object);
    // Releases every object added so far, in the order added, including those added meanwhile.
    void drain();
    unsigned count() const { return static_cast<unsigned>(objects_.size()); }

    // The innermost pool of the calling thread; its base pool when none other is open.
    static NSAutoreleasePool* currentPool();

private:
    std::vector<NSObject*> objects_;
    std::vector<NSObject*> draining_;
    bool isDraining_ = false;
};

}  // namespace glimward
