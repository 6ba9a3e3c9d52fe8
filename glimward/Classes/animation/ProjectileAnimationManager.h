#pragma once
// Equips every projectile at construction from the bundle's "projectileAnimation.plist": its
// collision size, hit sound and end burst, and up to four animations (start, then the looped
// middle; absorb; hit). An entry keyed by the projectile name has "width", "height", "hitSound",
// "hitEffect" and optional "start", "middle", "absorb", "hit" parts, each with "frames" and
// "delay"; frames are "<name>_start_001.png"... and the animations are cached as "<name>_start"...
// The frame sequences of a name are built once; every projectile gets its own actions.
//
// One instance, made on first use (also on the level loader's thread); the play layer releases it
// when a level ends. A missing or unreadable file logs once and gives an empty list.
#include <mutex>
#include <string>
#include <unordered_set>

#include "nodes/CCNode.h"
#include "platform/PlistValue.h"

namespace glimward {

class Projectile;

class ProjectileAnimationManager : public CCNode {
public:
    static ProjectileAnimationManager* sharedState();
    // Releases the instance, if there is one.
    static void purgeSharedState();
    ~ProjectileAnimationManager() override;

    // createAnimations, then the projectile's four actions from the animation cache; a missing
    // animation leaves its action null.
    void getAnimations(const std::string& name, Projectile* projectile);
    // Size, hit sound and end burst every time; the name's frame sequences once. A hit sound or
    // effect naming a file outside the bundle is refused with a log line.
    void createAnimations(const std::string& name, Projectile* projectile);
    // The end of a start animation: data is the projectile.
    void runLoopedAnimation(CCNode* sender, void* data);
    // The end of an absorb or hit animation: data is the projectile.
    void finalAnimFinished(CCNode* sender, void* data);

    const platform::PlistValue& animationList() const { return animationList_; }

private:
    ProjectileAnimationManager() = default;
    bool init() override;

    platform::PlistValue animationList_;
    std::mutex lock_;  // the level loader makes projectiles while the main thread may too
    std::unordered_set<std::string> loadedAnimations_;
};

}  // namespace glimward
