// Enemy definitions come from a bundle file: whatever it holds, the factory makes each kind it
// names or refuses it, and what it makes takes damage and runs its states without crashing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "FuzzWorld.h"
#include "GameManager.h"
#include "NPC.h"
#include "NPCManager.h"
#include "base/NSAutoreleasePool.h"
#include "StateMachine.h"
#include "platform/PlistValue.h"

namespace {

using glimward::CGPointMake;
using platform::PlistValue;

// Kinds made per input: each costs a full enemy with its pools.
constexpr std::size_t kMostKinds = 6;

// Textureless frames the seeds' animations name, so that their animations build.
void addFrames() {
    glimward::CCSpriteFrameCache* frames = glimward::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* anim : {"walk", "idle", "attack", "getHit", "hurt", "duck"})
        for (int i = 1; i <= 2; ++i) {
            const std::string name = std::string("Grunt_") + anim + "_00" + std::to_string(i) + ".png";
            frames->addSpriteFrame(glimward::CCSpriteFrame::frameWithTexture(nullptr, glimward::CGRectMake(0, 0, 10, 10)),
                                   name);
        }
}

}  // namespace

// Each run writes the input as the definitions file, builds a fresh layer and enemies from it, and
// then purges the shared managers and caches so the next run starts from nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glimward;
    static bool ready = fuzz::setUpOnce();
    (void)ready;
    // The file is written before NPCManager::instance is called below; because the manager is
    // purged at the end of every run, the instance made in this run is a new one.
    fuzz::writeScratch("enemyDefinitions.plist", data, size);
    {
        NSAutoreleasePool pool;
        addFrames();
        PlayLayer* layer = fuzz::bareLayer();
        // The level needs only a size, "{2000, 1000}", so that readPlist gives the layer a level
        // bounds before it is registered with GameManager.
        PlistValue level = PlistValue::dict();
        level.set("levelSize", PlistValue::string("{2000, 1000}"));
        layer->readPlist(level);
        GameManager::sharedState()->setPlayLayer(layer);

        NPCManager* manager = NPCManager::instance();
        const PlistValue& definitions = manager->definitions();
        std::vector<NPC*> made;
        // Refused kinds leave made unchanged, so the loop runs until six enemies exist or every
        // key has been tried; for example, ten keys with four refused gives six enemies.
        for (std::size_t i = 0; i < definitions.size() && made.size() < kMostKinds; ++i) {
            PlistValue entry = PlistValue::dict();
            entry.set("npcType", PlistValue::string(definitions.keyAt(i)));
            entry.set("position", PlistValue::string("{300, 200}"));
            NPC* npc = manager->createNPC(entry);
            if (!npc) continue;
            npc->setTargetPlayer(layer->player());
            npc->onEnter();
            // This retain keeps each enemy alive after the pool drains; the release in the exit
            // loop balances it.
            npc->retain();
            made.push_back(npc);
        }
        for (NPC* npc : made) npc->activateObject(kCallDirect);
        for (int frame = 0; frame < 8; ++frame) {
            fuzz::tick(1.0f / 60);
            // The state machines advance a full second per frame while the scheduler advances 1/60
            // s, so in eight frames the states cover eight seconds of timers.
            for (NPC* npc : made) npc->m_pStateMachine()->update(1.0f);
        }
        // The hit comes from x 290, just left of the spawn point at x 300.
        for (NPC* npc : made) npc->takeDamage(CGPointMake(290, 200), 2, 2, 1, 0, 0);
        fuzz::tick(1.0f / 60);
        for (NPC* npc : made) {
            npc->onExit();
            npc->release();
        }
        // The layer is unregistered before it is released, so GameManager is not left pointing at
        // a freed layer.
        GameManager::sharedState()->setPlayLayer(nullptr);
        layer->cleanup();
        layer->release();
        pool.drain();
    }
    NPCManager::purgeSharedManager();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCActionManager::purgeSharedManager();
    CCScheduler::purgeSharedScheduler();
    return 0;
}
