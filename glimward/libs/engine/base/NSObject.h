#pragma once
// Root of the engine's reference-counted objects. A new object is owned once by its maker;
// retain adds an owner, release drops one and destroys the object with the last,
// autorelease hands one ownership to the current autorelease pool (drained after every frame).
// Counts are atomic: loader threads retain and release textures the main thread holds.
#include <atomic>
#include <string>

namespace glimward {

class NSObject {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    virtual bool init() { return true; }

    NSObject* retain();
    void release();
    NSObject* autorelease();
    unsigned retainCount() const { return retainCount_; }

    // The class name without namespace, for descriptions and log lines.
    std::string className() const;
    // "<ClassName = 0xADDRESS>" unless a class says more.
    virtual std::string description() const;

    // Sets a float property by its name, for the tween action; false when the class has no such
    // property. Classes that are tweened answer the names they are tweened with.
    virtual bool setValueForKey(const std::string& key, float value) { return false; }

private:
    friend class NSAutoreleasePool;
    std::atomic<unsigned> retainCount_{1};
    // Releases still owed by pools; the count may never drop to or below it through release().
    std::atomic<unsigned> pendingAutoreleases_{0};
};

}  // namespace glimward
