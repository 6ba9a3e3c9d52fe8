#pragma once
// Every animation of the process by name. The cache does not name the animations it holds.
// Thread-safe like the sprite-frame cache: the level loader fills it while the main thread reads.
#include <mutex>
#include <string>

#include "base/NSObject.h"
#include "base/ccRetainedMap.h"

namespace glimward {

class CCAnimation;

class CCAnimationCache : public NSObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    CCAnimationCache();
    ~CCAnimationCache() override;
    // "<CCAnimationCache = ADDRESS | num of animations =  n>"
    std::string description() const override;

    // Replaces an animation stored under the name.
    void addAnimation(CCAnimation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    // Null when unknown.
    CCAnimation* animationByName(const std::string& name);

private:
    mutable std::mutex lock_;
    ccRetainedMap<CCAnimation> animations_{20};
};

}  // namespace glimward
