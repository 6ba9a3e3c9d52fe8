/*
 * Holds one process-wide cache made lazily under a file-wide mutex; every lookup, insertion and
 * removal takes the cache's own lock.
 */
#include "sprites/CCAnimationCache.h"

#include <cinttypes>
#include <cstdio>

#include "sprites/CCAnimation.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {
std::mutex sharedLock;
CCAnimationCache* sharedCache = nullptr;
}  // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    std::lock_guard<std::mutex> guard(sharedLock);
    // Construction also stores the new cache in sharedCache, and the constructor's assertion
    // catches a second instance.
    if (!sharedCache) sharedCache = new CCAnimationCache();
    return sharedCache;
}

void CCAnimationCache::purgeSharedAnimationCache() {
    CCAnimationCache* cache = nullptr;
    {
        std::lock_guard<std::mutex> guard(sharedLock);
        cache = sharedCache;
        sharedCache = nullptr;
    }
    // The pointer is cleared under the lock but released after it, so the cache's teardown runs
    // without the mutex held.
    if (cache) cache->release();
}

CCAnimationCache::CCAnimationCache() {
    NSAssert(sharedCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedCache = this;
}

CCAnimationCache::~CCAnimationCache() {
    // Only clears the shared pointer when it still refers to this cache, leaving a newer instance
    // in place.
    if (sharedCache == this) sharedCache = nullptr;
}

std::string CCAnimationCache::description() const {
    std::lock_guard<std::mutex> guard(lock_);
    char text[96];
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | num of animations =  %zu>",
                  reinterpret_cast<std::uintptr_t>(this), animations_.size());
    return "<" + className() + text;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const std::string& name) {
    NSAssert(animation != nullptr, "Argument must be non-nil");
    std::lock_guard<std::mutex> guard(lock_);
    animations_.set(name, animation);
}

void CCAnimationCache::removeAnimationByName(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    animations_.erase(name);
}

CCAnimation* CCAnimationCache::animationByName(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    // The animation is handed back without a retain by this method.
    return animations_.find(name);
}

}  // namespace glimward
