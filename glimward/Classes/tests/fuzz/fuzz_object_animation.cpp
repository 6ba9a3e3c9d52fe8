// Object and projectile animations come from bundle files: whatever they hold, a block, an effect
// and every projectile they name get their animations, or none, and play them without crashing.
// The first byte picks the file: even "objectAnimation.plist", odd "projectileAnimation.plist".
#include <cstddef>
#include <cstdint>
#include <string>

#include "Block.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FuzzWorld.h"
#include "base/NSAutoreleasePool.h"
#include "ObjectAnimationManager.h"
#include "Projectile.h"
#include "ProjectileAnimationManager.h"
#include "platform/PlistValue.h"

namespace {

// Animations made per input: each costs its frames and actions.
constexpr std::size_t kMostEntries = 8;

// Textureless frames for the seeds' names, so that their animations build.
void addFrames() {
    // This registers twelve frames, torch_start_001.png to spark_003.png, with three per prefix,
    // each a 10 x 10 rect on a null texture.
    glimward::CCSpriteFrameCache* frames = glimward::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* prefix : {"torch_start_", "torch_looped_", "torch_fade_", "spark_"})
        for (int i = 1; i <= 3; ++i)
            frames->addSpriteFrame(glimward::CCSpriteFrame::frameWithTexture(nullptr, glimward::CGRectMake(0, 0, 10, 10)),
                                   std::string(prefix) + "00" + std::to_string(i) + ".png");
}

// For up to eight entries of the object animation list, this builds an animated block whose
// texture is the entry's start frame, and it runs the entry's effect on a plain sprite in the
// container.
void objects(glimward::PlayLayer* layer, glimward::CCNode* container) {
    using namespace glimward;
    ObjectAnimationManager* manager = ObjectAnimationManager::sharedState();
    const platform::PlistValue& list = manager->animationList();
    for (std::size_t i = 0; i < list.size() && i < kMostEntries; ++i) {
        const std::string& name = list.keyAt(i);
        platform::PlistValue object = platform::PlistValue::dict();
        object.set("texture", platform::PlistValue::string(name + "_start_001.png"));
        // The frame offset is i - 2, so entries 0 and 1 get -2 and -1, and entry 3 gets 1, which
        // puts negative offsets into the input.
        object.set("frameOffset", platform::PlistValue::integer(static_cast<std::int64_t>(i) - 2));
        Block* block = Block::node();
        block->setPlayLayer(layer);
        block->setParentContainer(container);
        block->setAnimated(true);
        manager->getAnimations(object, block);
        block->activateObject(kCallDirect);
        CCSprite* target = CCSprite::node();
        container->addChild(target);
        // createEffectAnimation may return null for a name with no effect, and the sprite then
        // just stays idle.
        if (CCFiniteTimeAction* effect = manager->createEffectAnimation(name, target)) target->runAction(effect);
    }
}

// For up to eight projectile names, this registers each name's start, middle, absorb and hit
// frames before the projectile is made, and then activates it.
void projectiles(glimward::CCNode* container) {
    using namespace glimward;
    ProjectileAnimationManager* manager = ProjectileAnimationManager::sharedState();
    const platform::PlistValue& list = manager->animationList();
    for (std::size_t i = 0; i < list.size() && i < kMostEntries; ++i) {
        const std::string& name = list.keyAt(i);
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* part : {"_start_", "_middle_", "_absorb_", "_hit_"})
            for (int f = 1; f <= 3; ++f)
                frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 10, 10)),
                                       name + part + "00" + std::to_string(f) + ".png");
        // A null result means the name was refused, and the entry is skipped.
        Projectile* projectile = Projectile::createProjectile(name, CGPointMake(2, 0), 1, nullptr);
        if (!projectile) continue;
        container->addChild(projectile);
        projectile->activateObject(0);
        // Odd entries are deactivated right after activation with i % 6 as the argument, so
        // entries 1, 3, 5 and 7 pass 1, 3, 5 and 1.
        if (i % 2) projectile->deactivateObject(static_cast<int>(i % 6));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glimward;
    static bool ready = fuzz::setUpOnce();
    (void)ready;
    // An empty input has no selector byte; otherwise the first byte is used up and only the rest
    // goes into the file.
    if (size < 1) return 0;
    const bool projectileFile = data[0] & 1;
    fuzz::writeScratch(projectileFile ? "projectileAnimation.plist" : "objectAnimation.plist", data + 1, size - 1);
    {
        NSAutoreleasePool pool;
        addFrames();
        PlayLayer* layer = fuzz::bareLayer();
        CCNode* container = CCNode::node();
        // The container is entered before children are added, and exited before they are removed,
        // as a scene would do.
        container->onEnter();
        if (projectileFile) projectiles(container);
        else objects(layer, container);
        // Ten ticks of 0.05 s run every action for half a second.
        for (int frame = 0; frame < 10; ++frame) fuzz::tick(0.05f);
        container->onExit();
        // Passing true to removeAllChildrenWithCleanup also stops the children's actions before
        // the manager and scheduler are purged.
        container->removeAllChildrenWithCleanup(true);
        layer->cleanup();
        layer->release();
        pool.drain();
    }
    // The purges come after the pool block, so nothing autoreleased in this run outlives the
    // managers and caches it used.
    ObjectAnimationManager::purgeSharedState();
    ProjectileAnimationManager::purgeSharedState();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    return 0;
}
