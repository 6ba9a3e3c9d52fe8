/*
 * Builds and caches the actions that animate level objects and one-shot effects. getAnimations
 * turns a level object's settings into a block's start, looped and fade actions, after
 * createAnimations has put that base's three animations into the shared animation cache once.
 * animationFromFrames collects numbered sprite frames for every animation built. Effects go
 * through getAnimationForType and createEffectAnimation, which end by stopping and hiding their
 * target. The list read at init stays fixed for the instance's life, and the instance lock guards
 * the set of built bases.
 */
#include "ObjectAnimationManager.h"

#include <algorithm>
#include <cstdio>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "actions/CCAnimate.h"
#include "CCAnimateExtra.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "base/CCArray.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {

constexpr const char* kAnimationFile = "objectAnimation.plist";
constexpr const char* kParts[] = {"start", "looped", "fade"};
constexpr const char* kRotatePrefix = "rotate_";
constexpr float kFadeInSeconds = 0.2f;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kRotateSeconds = 1.0f;

ObjectAnimationManager* sharedManager = nullptr;
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}

constexpr int kMaxNumberedFrames = 999;

std::string numberedFrame(const std::string& prefix, int number) {
    char digits[16];
    // "%03d" pads the number to three digits: prefix "coin_looped_" with 7 gives
    // "coin_looped_007.png".
    std::snprintf(digits, sizeof digits, "%03d", number);
    return prefix + digits + ".png";
}

// Every ".png" removed.
std::string baseNameOf(std::string texture) {
    // Searching again from the erase point catches every occurrence: "a.png.png" becomes "a", and
    // "x.pngy" becomes "xy".
    for (size_t at = texture.find(".png"); at != std::string::npos; at = texture.find(".png", at))
        texture.erase(at, 4);
    return texture;
}

}  // namespace

ObjectAnimationManager* ObjectAnimationManager::sharedState() {
    std::lock_guard<std::mutex> guard(sharedLock());
    if (!sharedManager) {
        // Built and initialised under the lock, so two first callers get the same instance.
        auto* manager = new ObjectAnimationManager();
        manager->init();
        sharedManager = manager;
    }
    return sharedManager;
}

void ObjectAnimationManager::purgeSharedState() {
    ObjectAnimationManager* manager;
    {
        // Actions may keep the old instance alive; the next sharedState makes a fresh one anyway.
        std::lock_guard<std::mutex> guard(sharedLock());
        manager = sharedManager;
        sharedManager = nullptr;
    }
    // Released outside the lock because the destructor takes the same mutex; the pointer is
    // already cleared, so the destructor's check finds nothing to clear.
    if (manager) manager->release();
}

bool ObjectAnimationManager::init() {
    if (!CCNode::init()) return false;
    platform::PlistValue list;
    if (!platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(kAnimationFile), list) || !list.isDict()) {
        platform::logLine(std::string("ObjectAnimationManager: no readable ") + kAnimationFile +
                          "; objects fade in and out instead");
        // An empty dictionary keeps later lookups working while they find no entries.
        list = platform::PlistValue::dict();
    }
    animationList_ = std::move(list);
    return true;
}

ObjectAnimationManager::~ObjectAnimationManager() {
    std::lock_guard<std::mutex> guard(sharedLock());
    if (sharedManager == this) sharedManager = nullptr;
}

CCAnimation* ObjectAnimationManager::animationFromFrames(const std::string& prefix, const platform::PlistValue& part) {
    // Frame names have three digits: a larger count names no more frames, only more work.
    const int count = std::min(levelInt(part, "frames"), kMaxNumberedFrames);
    // A count of zero or less builds nothing.
    if (count <= 0) return nullptr;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCArray* found = CCArray::arrayWithCapacity(static_cast<uint32_t>(count));
    for (int i = 1; i <= count; ++i)
        if (CCSpriteFrame* frame = frames->spriteFrameByName(numberedFrame(prefix, i))) found->addObject(frame);
    if (found->count() == 0) return nullptr;
    return CCAnimation::animationWithFrames(found, levelReal(part, "delay"));
}

void ObjectAnimationManager::createAnimations(const std::string& baseName) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The base is marked under the lock before it is built, so repeated or concurrent calls
        // build it only once; a base without an entry is marked too and is not tried again.
        if (!loadedAnimations_.insert(baseName).second) return;
    }
    const platform::PlistValue& entry = animationList_.get(baseName);
    for (const char* part : kParts) {
        // With base "coin" and part "looped", this reads frames "coin_looped_001.png" onward and
        // caches the result as "coin_looped".
        CCAnimation* animation = animationFromFrames(baseName + "_" + part + "_", entry.get(part));
        if (animation) CCAnimationCache::sharedAnimationCache()->addAnimation(animation, baseName + "_" + part);
    }
}

void ObjectAnimationManager::getAnimations(const platform::PlistValue& object, Block* block) {
    if (!block) return;
    const std::string base = baseNameOf(levelString(object, "texture"));
    std::string custom = levelString(object, "customAnim");
    // "0" means no custom animation, the same as an empty value.
    if (custom == "0") custom.clear();
    createAnimations(base);
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();

    if (!levelBool(object, "skipStartAnim")) {
        // Runs when the start animation ends, with the block as data, and hands over to the looped
        // animation.
        CCFiniteTimeAction* looped =
            CCCallFuncND::actionWithTarget(this, &ObjectAnimationManager::runLoopedAnimation, block);
        if (CCAnimation* start = cache->animationByName(base + "_start")) {
            block->setStartAnimation(CCSequence::actionOne(CCAnimate::actionWithAnimation(start, false), looped));
            block->setStartFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(base + "_start_001.png"));
        } else {
            // No start frames: the block fades in, and every reset hides it again.
            block->setStartOpacity(0);
            // The current opacity is cleared too, so the block stays hidden until the tween raises
            // it.
            block->setOpacity(0);
            block->setStartAnimation(CCSequence::actionOne(
                CCActionTween::actionWithDuration(kFadeInSeconds, "opacity", 0, block->baseOpacity()), looped));
        }
    }

    // The cast relies on every action that loopedAnimationFor returns being a sequence, a rotate
    // or an animate.
    if (CCFiniteTimeAction* looped = loopedAnimationFor(custom, base, levelInt(object, "frameOffset"), block))
        block->setLoopedAnimation(CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(looped)));

    if (!levelBool(object, "skipEndAnim")) {
        if (CCAnimation* fade = cache->animationByName(base + "_fade")) {
            block->setFadeAnimation(CCAnimate::actionWithAnimation(fade, false));
        } else {
            block->setFadeAnimation(
                CCActionTween::actionWithDuration(kFadeOutSeconds, "opacity", block->baseOpacity(), 0));
        }
    }
}

CCFiniteTimeAction* ObjectAnimationManager::loopedAnimationFor(const std::string& custom, const std::string& baseName,
                                                               int frameOffset, Block* block) {
    if (custom == "pulsing") {
        // Each pulsing block gets its own period and depth: 1.5 seconds and a factor of 0.5 on
        // base opacity 200 dip to 100 and back, one cycle every 3 seconds.
        const float seconds = randomFloatBetween(1, 2);
        const float low = randomFloatBetween(0.4f, 0.8f) * block->baseOpacity();
        return CCSequence::actionOne(CCActionTween::actionWithDuration(seconds, "opacity", block->baseOpacity(), low),
                                     CCActionTween::actionWithDuration(seconds, "opacity", low, block->baseOpacity()));
    }
    // "rotate_90" loses its prefix to leave "90", read as whole degrees; the rotate turns that far
    // each second, and the caller repeats it forever.
    if (const size_t at = custom.find(kRotatePrefix); at != std::string::npos) {
        std::string degrees = custom;
        degrees.erase(at, std::char_traits<char>::length(kRotatePrefix));
        return CCRotateBy::actionWithDuration(kRotateSeconds, static_cast<float>(levelInt(platform::PlistValue::string(degrees))));
    }
    // Any other custom name gives no looped animation.
    if (!custom.empty()) return nullptr;
    CCAnimation* looped = CCAnimationCache::sharedAnimationCache()->animationByName(baseName + "_looped");
    if (!looped) return nullptr;
    // The frame offset lets blocks that share an animation start at different frames, and looping
    // wraps past the last frame instead of holding it.
    CCAnimateExtra* animate = CCAnimateExtra::actionWithAnimation(looped, false);
    animate->setFrameOffset(frameOffset);
    animate->setIsLooped(true);
    return animate;
}

CCFiniteTimeAction* ObjectAnimationManager::getAnimationForType(const std::string& effectName) {
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    CCAnimation* animation = cache->animationByName(effectName);
    // Built on first use from the effect's own entry and cached under the effect name; each call
    // still returns a new animate, so targets never share one action.
    if (!animation) {
        animation = animationFromFrames(effectName + "_", animationList_.get(effectName));
        if (!animation) return nullptr;
        cache->addAnimation(animation, effectName);
    }
    return CCAnimate::actionWithAnimation(animation, false);
}

CCFiniteTimeAction* ObjectAnimationManager::createEffectAnimation(const std::string& effectName, CCNode* target) {
    CCFiniteTimeAction* effect = getAnimationForType(effectName);
    if (!effect) return nullptr;
    // The hide step receives the target as data and runs after the effect ends.
    return CCSequence::actionOne(effect,
                                 CCCallFuncND::actionWithTarget(this, &ObjectAnimationManager::hideTarget, target));
}

void ObjectAnimationManager::runLoopedAnimation(CCNode* sender, void* data) {
    // sender is unused, and null data does nothing.
    if (data) static_cast<Block*>(data)->runLoopedAnimation();
}

void ObjectAnimationManager::hideTarget(CCNode* sender, void* data) {
    if (!data) return;
    auto* node = static_cast<CCNode*>(data);
    // Stopping all of the node's actions before hiding it keeps any looping action from running on
    // the hidden node.
    node->stopAllActions();
    node->setVisible(false);
}

}  // namespace glimward
