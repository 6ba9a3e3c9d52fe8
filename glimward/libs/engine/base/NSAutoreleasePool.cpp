#include "base/NSAutoreleasePool.h"

#include <memory>

#include "base/NSObject.h"
#include "base/ccMacros.h"

namespace glimward {
namespace {

struct PoolStack {
    std::vector<NSAutoreleasePool*> pools;
    std::unique_ptr<NSAutoreleasePool> base;
    // The base pool drains while the stack is still there to pop it from.
    ~PoolStack() { base.reset(); }
};

PoolStack& poolStack() {
    thread_local PoolStack stack;
    return stack;
}

}  // namespace

NSAutoreleasePool::NSAutoreleasePool() {
    objects_.reserve(64);
    draining_.reserve(64);
    poolStack().pools.push_back(this);
}

NSAutoreleasePool::~NSAutoreleasePool() {
    drain();
    std::vector<NSAutoreleasePool*>& pools = poolStack().pools;
    NSAssert(!pools.empty() && pools.back() == this,
             "NSAutoreleasePool: pools must be destroyed innermost first");
    pools.pop_back();
}

void NSAutoreleasePool::addObject(NSObject* object) {
    NSAssert(object != nullptr, "NSAutoreleasePool: cannot add a null object");
    ++object->pendingAutoreleases_;
    objects_.push_back(object);
}

void NSAutoreleasePool::drain() {
    // A release that drains this pool again leaves the work to the loop already running.
    if (isDraining_) return;
    isDraining_ = true;
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (NSObject* object : draining_) {
            --object->pendingAutoreleases_;
            object->release();
        }
        draining_.clear();
    }
    isDraining_ = false;
}

NSAutoreleasePool* NSAutoreleasePool::currentPool() {
    PoolStack& stack = poolStack();
    if (stack.pools.empty()) stack.base = std::make_unique<NSAutoreleasePool>();
    return stack.pools.back();
}

}  // namespace glimward
