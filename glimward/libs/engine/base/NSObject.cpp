/*
 * Reference counting for every engine object: retain and release adjust an atomic count and the
 * last release deletes the object, while autorelease hands one release to the current pool, which
 * tracks what it still owes in pendingAutoreleases_. className and description turn the dynamic
 * type into log text.
 */
#include "base/NSObject.h"

#include <cxxabi.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "base/NSAutoreleasePool.h"
#include "base/ccMacros.h"

namespace glimward {

NSObject::~NSObject() {
    // A nonzero count means a pool would still release this object when it drains.
    NSAssert(pendingAutoreleases_ == 0, "NSObject: destroyed while an autorelease pool still owns it");
}

NSObject* NSObject::retain() {
    // Relaxed ordering is enough to add an owner, because the caller already holds one and the
    // object cannot be freed meanwhile.
    retainCount_.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void NSObject::release() {
    // Dropping the owners that pools hold would leave them a dangling pointer to drain.
    NSAssert(retainCount_.load(std::memory_order_relaxed) > pendingAutoreleases_.load(std::memory_order_relaxed),
             "NSObject: released more often than retained");
    // The last owner must see every other thread's writes before it destroys the object.
    if (retainCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

NSObject* NSObject::autorelease() {
    NSAutoreleasePool::currentPool()->addObject(this);
    return this;
}

std::string NSObject::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the mangled name when demangling fails.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string::size_type colon = name.rfind("::");
    // e.g. "glimward::CCSprite" becomes "CCSprite".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string NSObject::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(this));
    return "<" + className() + " = " + address + ">";
}

}  // namespace glimward
