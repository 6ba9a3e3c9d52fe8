/*
 * Keeps one process-wide cache of font width tables, keyed by font file and scale. sharedFontCache
 * creates the cache under a global lock, and the constructor registers itself as the shared
 * instance; the destructor clears that registration. Each lookup holds the cache's own lock while
 * it parses, so a pair asked for by two threads at once is parsed only once.
 */
#include "BitmapFontCache.h"

#include <cstdio>

#include "FontObject.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

BitmapFontCache* sharedCache = nullptr;

std::mutex& sharedCacheLock() {
    static std::mutex m;
    return m;
}

}  // namespace

BitmapFontCache* BitmapFontCache::sharedFontCache() {
    std::lock_guard<std::mutex> guard(sharedCacheLock());
    if (!sharedCache) new BitmapFontCache();
    return sharedCache;
}

void BitmapFontCache::purgeSharedFontCache() {
    BitmapFontCache* cache;
    {
        std::lock_guard<std::mutex> guard(sharedCacheLock());
        cache = sharedCache;
    }
    // The release comes after the guard is gone: if it destroys the cache, the destructor takes
    // the same non-recursive lock.
    if (cache) cache->release();
}

BitmapFontCache::BitmapFontCache() {
    NSAssert(sharedCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedCache = this;
}

BitmapFontCache::~BitmapFontCache() {
    std::lock_guard<std::mutex> guard(sharedCacheLock());
    if (sharedCache == this) sharedCache = nullptr;
}

FontObject* BitmapFontCache::fontWithConfigFile(const std::string& fntFile, float scale) {
    char scaleText[32];
    // Scale is printed to six decimals, so 1.5 gives the key "a.fnt1.500000" for file "a.fnt".
    std::snprintf(scaleText, sizeof scaleText, "%f", scale);
    const std::string key = fntFile + scaleText;
    std::lock_guard<std::mutex> guard(lock_);
    if (FontObject* font = addedFiles_.find(key)) return font;
    FontObject* font = FontObject::objectWithConfigFile(fntFile, scale);
    addedFiles_.set(key, font);
    return font;
}

}  // namespace glimward
