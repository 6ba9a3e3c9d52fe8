/*
 * Splits a level frame name into its base and looks up base-plus-suffix variants in the shared
 * sprite frame cache. A missing variant's name is logged only once, across all threads, and null
 * is returned.
 */
#include "FrameVariants.h"

#include <mutex>
#include <unordered_set>

#include "sprites/CCSpriteFrameCache.h"
#include "platform/Log.h"

namespace glimward {

std::string frameBaseName(const std::string& frameName) {
    const std::string off = "_off.png";
    // Only the first "_off.png" is cut out and any text after it is kept; e.g. "lever_off.png"
    // gives "lever".
    const size_t at = frameName.find(off);
    if (at == std::string::npos) return frameName;
    return frameName.substr(0, at) + frameName.substr(at + off.size());
}

CCSpriteFrame* frameVariant(const std::string& baseName, const std::string& suffix) {
    const std::string name = baseName + suffix;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) return frame;
    // Levels are built on the loader thread while the main thread may build others.
    static std::mutex mutex;
    static std::unordered_set<std::string> logged;
    // The lock guards the shared set of logged names; a frame that is found returns before the
    // lock is taken.
    std::lock_guard<std::mutex> lock(mutex);
    if (logged.insert(name).second) platform::logLine("Level object: no frame \"" + name + "\"; the current one stays");
    return nullptr;
}

}  // namespace glimward
