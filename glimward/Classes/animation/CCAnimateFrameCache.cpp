/*
 * Keeps one shared instance holding each description file's dictionary by file name and, for every
 * frame name in a file's "animationContainer", an array of part descriptions.
 * addSpriteFramesWithFile fills both maps, spriteFrameByName reads the frame map, and
 * removeSpriteFrames empties both so files are read again. The instance lock guards the two maps,
 * and a separate static lock guards the shared pointer.
 */
#include "CCAnimateFrameCache.h"

#include "base/CCArray.h"
#include "support/CCFileUtils.h"
#include "SpriteDescription.h"
#include "base/ccMacros.h"
#include "platform/Plist.h"

namespace glimward {

namespace {

CCAnimateFrameCache* sharedCache = nullptr;

std::mutex& sharedCacheLock() {
    static std::mutex m;
    return m;
}

}  // namespace

CCAnimateFrameCache* CCAnimateFrameCache::sharedSpriteFrameCache() {
    std::lock_guard<std::mutex> guard(sharedCacheLock());
    // The constructor stores itself in sharedCache, so the result of new need not be kept here; it
    // runs while the lock is held.
    if (!sharedCache) new CCAnimateFrameCache();
    return sharedCache;
}

void CCAnimateFrameCache::purgeSharedSpriteFrameCache() {
    CCAnimateFrameCache* cache;
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        cache = sharedCache;
    }
    // Released outside the lock because the destructor takes the same non-recursive mutex to clear
    // sharedCache.
    if (cache) cache->release();
}

CCAnimateFrameCache::CCAnimateFrameCache() {
    NSAssert(sharedCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedCache = this;
}

CCAnimateFrameCache::~CCAnimateFrameCache() {
    std::lock_guard<std::mutex> guard(sharedCacheLock());
    if (sharedCache == this) sharedCache = nullptr;
}

std::shared_ptr<const platform::PlistValue> CCAnimateFrameCache::addSpriteFramesWithFile(const std::string& file) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = addedFiles_.find(file);
        if (it != addedFiles_.end()) return it->second;
    }
    // An empty name is refused only after the lookup finds nothing, so it is never stored.
    if (file.empty()) return nullptr;
    // Read outside the lock; a file read twice by two threads at once is stored once.
    auto dictionary = std::make_shared<platform::PlistValue>();
    if (!platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(file), *dictionary) ||
        !dictionary->isDict())
        return nullptr;

    std::lock_guard<std::mutex> guard(lock_);
    auto [it, inserted] = addedFiles_.emplace(file, dictionary);
    // Another thread stored this file first and its frames are already built, so its dictionary is
    // returned and this read is dropped.
    if (!inserted) return it->second;
    const platform::PlistValue& container = dictionary->get("animationContainer");
    for (size_t i = 0; i < container.size(); ++i) {
        const platform::PlistValue& frame = container.at(i);
        CCArray* parts = CCArray::arrayWithCapacity(static_cast<uint32_t>(frame.size()));
        // A frame holds one entry per part: a frame of size 3 gives descriptions from "sprite_0",
        // "sprite_1" and "sprite_2", in that order.
        for (size_t part = 0; part < frame.size(); ++part)
            parts->addObject(SpriteDescription::createDescription(frame.get("sprite_" + std::to_string(part))));
        spriteFrames_.set(container.keyAt(i), parts);
    }
    return dictionary;
}

CCArray* CCAnimateFrameCache::spriteFrameByName(const std::string& frameName) {
    std::lock_guard<std::mutex> guard(lock_);
    return spriteFrames_.find(frameName);
}

void CCAnimateFrameCache::removeSpriteFrames() {
    std::lock_guard<std::mutex> guard(lock_);
    spriteFrames_.clear();
    addedFiles_.clear();
}

}  // namespace glimward
