/*
 * Keeps one shared animation cache, built on the first sharedAnimationCache call and released by
 * purgeSharedAnimationCache. Animations are stored in a dictionary keyed by name.
 */
#include "CCAnimationCache.h"

#include "CCAnimation.h"
#include "CCDictionary.h"
#include "CCMacros.h"

namespace engine {

namespace {
CCAnimationCache* g_sharedAnimationCache = nullptr;
}

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    if (!g_sharedAnimationCache)
        g_sharedAnimationCache = new CCAnimationCache();
    return g_sharedAnimationCache;
}

// Nulls the pointer after release, so the next sharedAnimationCache call builds a fresh, empty
// cache.
void CCAnimationCache::purgeSharedAnimationCache() { CC_SAFE_RELEASE_NULL(g_sharedAnimationCache); }

CCAnimationCache::CCAnimationCache() : m_pAnimations(new CCDictionary()) {}
CCAnimationCache::~CCAnimationCache() { CC_SAFE_RELEASE(m_pAnimations); }

CCAnimation* CCAnimationCache::animationByName(const char* name) {
    // A null name finds nothing rather than reaching the dictionary.
    return name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(name)) : nullptr;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    // Null animations or names are ignored and nothing is stored.
    if (animation && name)
        m_pAnimations->setObject(animation, name);
}

}  // namespace engine
