#pragma once
// The shared cache of animation descriptions: for every named frame of a multi-part character,
// the descriptions of its part sprites (SpriteDescription) in part order. A description file is a
// property list whose "animationContainer" maps frame names to { "sprite_0" ... "sprite_n-1" };
// frame names form one namespace, so a later file's frame replaces an earlier one of that name.
// Thread-safe: the level loader reads files while the main thread looks frames up; an array
// handed out stays valid while the caller holds it.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/NSObject.h"
#include "base/ccRetainedMap.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCArray;

class CCAnimateFrameCache : public NSObject {
public:
    static CCAnimateFrameCache* sharedSpriteFrameCache();
    // The next access makes a new, empty cache.
    static void purgeSharedSpriteFrameCache();

    // A second instance while the shared one lives is a programming error.
    CCAnimateFrameCache();
    ~CCAnimateFrameCache() override;

    // Reads the file once (the name goes through the bundle lookup) and hands back its whole
    // dictionary; null, with nothing stored, when it cannot be read.
    std::shared_ptr<const platform::PlistValue> addSpriteFramesWithFile(const std::string& file);
    // The frame's descriptions in part order (an array of SpriteDescription), or null.
    CCArray* spriteFrameByName(const std::string& frameName);
    void removeSpriteFrames();

private:
    std::mutex lock_;
    ccRetainedMap<CCArray> spriteFrames_{100};
    std::unordered_map<std::string, std::shared_ptr<const platform::PlistValue>> addedFiles_;
};

}  // namespace glimward
