/*
 * Supplies each projectile with its size, hit sound, hit effect and animation actions from one
 * plist that is read at start-up. One lazily made instance holds the parsed dictionary, and a
 * mutex that the destructor also takes guards it. getAnimations first calls createAnimations. That
 * call sets the projectile's properties every time, but builds a name's frame animations into the
 * shared animation cache only the first time. getAnimations then looks the cached parts up by name
 * and wraps each in new actions. The start, absorb and hit actions end by calling back into this
 * manager, which forwards to the projectile.
 */
#include "ProjectileAnimationManager.h"

#include "actions/CCAction.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCAnimate.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "support/CCFileUtils.h"
#include "LevelValues.h"
#include "ObjectAnimationManager.h"
#include "Projectile.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {

constexpr const char* kAnimationFile = "projectileAnimation.plist";
// The parts give the frame prefix "<name>_<part>_" and the cache key "<name>_<part>"; for example,
// name "arrow" with part "hit" gives "arrow_hit_" and "arrow_hit".
constexpr const char* kParts[] = {"start", "middle", "absorb", "hit"};

ProjectileAnimationManager* sharedManager = nullptr;
// A function-local static, so the mutex exists on first use from any thread, whatever the static
// initialisation order across files.
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}

// A file name from the description: empty stays empty, one outside the bundle is refused.
std::string bundleFile(const platform::PlistValue& entry, const char* key, const std::string& name) {
    std::string file = levelString(entry, key);
    // isSafeRelativeName decides what counts as inside the bundle; an empty name passes straight
    // through, so a projectile with no sound or effect gets an empty string.
    if (file.empty() || platform::isSafeRelativeName(file)) return file;
    platform::logLine("ProjectileAnimationManager: " + std::string(key) + " \"" + file + "\" of " + name +
                      " is outside the bundle; refused");
    return std::string();
}

}  // namespace

ProjectileAnimationManager* ProjectileAnimationManager::sharedState() {
    std::lock_guard<std::mutex> guard(sharedLock());
    // Creation and init both happen under the lock, so two threads calling at once get the same
    // instance and never see one that is only half initialised.
    if (!sharedManager) {
        auto* manager = new ProjectileAnimationManager();
        manager->init();
        sharedManager = manager;
    }
    return sharedManager;
}

void ProjectileAnimationManager::purgeSharedState() {
    ProjectileAnimationManager* manager;
    {
        std::lock_guard<std::mutex> guard(sharedLock());
        manager = sharedManager;
        // The pointer is cleared under the lock but released outside it, because release can run
        // the destructor, and the destructor takes this same non-recursive mutex.
        sharedManager = nullptr;
    }
    if (manager) manager->release();
}

bool ProjectileAnimationManager::init() {
    if (!CCNode::init()) return false;
    platform::PlistValue list;
    if (!platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(kAnimationFile), list) || !list.isDict()) {
        platform::logLine(std::string("ProjectileAnimationManager: no readable ") + kAnimationFile +
                          "; projectiles pulse and vanish instead");
        // Falls back to an empty dictionary, so later lookups by name find nothing instead of
        // failing, and init still succeeds.
        list = platform::PlistValue::dict();
    }
    animationList_ = std::move(list);
    return true;
}

ProjectileAnimationManager::~ProjectileAnimationManager() {
    std::lock_guard<std::mutex> guard(sharedLock());
    // Covers a release that comes from somewhere other than purgeSharedState, so sharedState never
    // hands back a destroyed instance.
    if (sharedManager == this) sharedManager = nullptr;
}

void ProjectileAnimationManager::createAnimations(const std::string& name, Projectile* projectile) {
    const platform::PlistValue& entry = animationList_.get(name);
    if (projectile) {
        projectile->setSpriteWidth(levelReal(entry, "width"));
        projectile->setSpriteHeight(levelReal(entry, "height"));
        projectile->setHitSound(bundleFile(entry, "hitSound", name));
        projectile->setupHitEffect(bundleFile(entry, "hitEffect", name));
        projectile->setBaseWidthAndHeight();
    }
    // Held while building, so a second thread never finds the name marked but its frames missing.
    std::lock_guard<std::mutex> guard(lock_);
    // insert returns false for a name already seen, so repeat calls skip the build; a name whose
    // parts give no animation is still marked and is never retried.
    if (!loadedAnimations_.insert(name).second) return;
    for (const char* part : kParts) {
        CCAnimation* animation = ObjectAnimationManager::animationFromFrames(name + "_" + part + "_", entry.get(part));
        // A part that gives no animation adds nothing to the cache, so getAnimations later finds
        // no entry and leaves that action unset.
        if (animation) CCAnimationCache::sharedAnimationCache()->addAnimation(animation, name + "_" + part);
    }
}

void ProjectileAnimationManager::getAnimations(const std::string& name, Projectile* projectile) {
    if (!projectile) return;
    createAnimations(name, projectile);
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    // Builds a one-shot action: the animation plays once, then a callback into this manager runs
    // with the projectile as its data.
    auto then = [&](CCAnimation* animation, void (ProjectileAnimationManager::*next)(CCNode*, void*)) {
        return CCSequence::actionOne(CCAnimate::actionWithAnimation(animation, false),
                                     CCCallFuncND::actionWithTarget(this, next, projectile));
    };
    if (CCAnimation* start = cache->animationByName(name + "_start"))
        projectile->setStartAnim(then(start, &ProjectileAnimationManager::runLoopedAnimation));
    if (CCAnimation* middle = cache->animationByName(name + "_middle"))
        projectile->setMiddleAnim(CCRepeatForever::actionWithAction(CCAnimate::actionWithAnimation(middle, false)));
    if (CCAnimation* absorb = cache->animationByName(name + "_absorb"))
        projectile->setAbsorbAnim(then(absorb, &ProjectileAnimationManager::finalAnimFinished));
    if (CCAnimation* hit = cache->animationByName(name + "_hit"))
        projectile->setHitAnim(then(hit, &ProjectileAnimationManager::finalAnimFinished));
}

void ProjectileAnimationManager::runLoopedAnimation(CCNode*, void* data) {
    // Forwards to the projectile, so the looped middle follows the start animation; null data is
    // ignored.
    if (data) static_cast<Projectile*>(data)->runLoopedAnimation();
}

void ProjectileAnimationManager::finalAnimFinished(CCNode*, void* data) {
    if (data) static_cast<Projectile*>(data)->finalAnimFinished();
}

}  // namespace glimward
