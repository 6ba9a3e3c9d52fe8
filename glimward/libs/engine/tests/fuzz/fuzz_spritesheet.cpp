// Arbitrary bytes as a sprite sheet: every frame the cache keeps has finite values, a sprite
// shows it, and removing the sheet leaves no frame reachable by any of its names or aliases.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "base/NSAutoreleasePool.h"
#include "platform/Log.h"
#include "platform/Plist.h"

using namespace glimward;

namespace {

bool finite(CGRect r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    platform::PlistValue sheet;
    // The return value of the read is not checked, so whatever sheet holds afterwards is handed to
    // the cache.
    platform::Plist::readData(reinterpret_cast<const char*>(data), size, sheet, "fuzz");
    NSAutoreleasePool pool;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    const platform::PlistValue& frames = sheet.get("frames");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Frames the cache did not keep are skipped. Each kept frame must have a finite rect and
        // original size, and a sprite made from it must show it.
        CCSpriteFrame* frame = cache->spriteFrameByName(frames.keyAt(i));
        if (!frame) continue;
        CGSize original = frame->originalSizeInPixels();
        if (!finite(frame->rectInPixels()) || !std::isfinite(original.width) || !std::isfinite(original.height))
            std::abort();
        CCSprite* sprite = CCSprite::spriteWithSpriteFrame(frame);
        if (!sprite || !sprite->isFrameDisplayed(frame)) std::abort();
    }
    // After removal, no frame key may still resolve, and neither may any alias listed under that
    // frame. The loop below checks both.
    cache->removeSpriteFramesFromDictionary(sheet);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (cache->spriteFrameByName(frames.keyAt(i))) std::abort();
        const platform::PlistValue& aliases = frames.at(i).get("aliases");
        for (std::size_t a = 0; a < aliases.size(); ++a)
            if (cache->spriteFrameByName(aliases.at(a).asString())) std::abort();
    }
    // Dropping the shared cache between inputs stops frames from one input from answering lookups
    // in the next.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    return 0;
}
