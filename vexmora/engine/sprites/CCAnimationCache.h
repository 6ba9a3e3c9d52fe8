/*
 * Declares a lazily created shared cache that maps names to CCAnimation objects held in a
 * dictionary.
 */
#pragma once
// Animations by name.
#include "CCObject.h"

namespace engine {

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    CCAnimationCache();
    ~CCAnimationCache() override;

    CCAnimation* animationByName(const char* name);
    void addAnimation(CCAnimation* animation, const char* name);

private:
    CCDictionary* m_pAnimations;
};

}  // namespace engine
