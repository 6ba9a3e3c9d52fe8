#pragma once
// The play world with enemies of the test definitions (fixtures/npcs/enemyDefinitions.plist), made
// by the factory's real kinds. Every frame the definitions name is a 10-point cell with no texture.
// Drops go through the real item dropper with a factory of recording pickups.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sprites/CCAnimationCache.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "DirectorGL.h"
#include "ItemDropper.h"
#include "ItemDropperPickup.h"
#include "NPC.h"
#include "NPCAnimationManager.h"
#include "NPCManager.h"
#include "NPCMelee.h"
#include "PlayWorldTest.h"
#include "StateMachine.h"
#include "support/ccRandom.h"

namespace glimward::test {

// A pickup that logs where it was dropped.
class DropRecorder : public NSObject, public ItemDropperPickup {
public:
    explicit DropRecorder(CallLog* log) : log_(log) {}
    float chance() const override { return 1; }
    void setDefaultSleeping(bool) override {}
    bool isUniquePickedUp() const override { return false; }
    void placeAt(CGPoint p) override { log_->push_back("drop at " + std::to_string(int(p.x))); }
    void fileInSectionWithoutActivation() override {}
    void setSleeping(bool) override {}
    void activateObject(int) override {}
    void resetObject() override {}

private:
    CallLog* log_;
};

class NPCWorldTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        ccSrandom(47);
        CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures/npcs");
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        for (const char* anim : {"walk", "idle", "attack", "getHit", "hurt", "duck", "growl", "ghost"})
            for (int i = 1; i <= 2; ++i)
                frames->addSpriteFrame(CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(10 * i, 0, 10, 10)),
                                       frameName(std::string("Grunt_") + anim, i));
        loadLevelOfSize(2000, 1000);
        // After the load: the level installs its own factory only while it loads.
        ItemDropper::setItemFactory([this](const platform::PlistValue&) -> NSObject* {
            auto* pickup = new DropRecorder(&log_);
            pickup->autorelease();
            return pickup;
        });
        GameManager::sharedState()->setPlayLayer(layer_);
    }
    void TearDown() override {
        for (NPC* npc : entered_) npc->onExit();
        entered_.clear();
        ItemDropper::setItemFactory(nullptr);
        GameManager::sharedState()->setPlayLayer(nullptr);
        NPCManager::purgeSharedManager();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        PlayWorldTest::TearDown();
    }

    static std::string frameName(const std::string& prefix, int i) {
        char text[64];
        std::snprintf(text, sizeof text, "%s_%03d.png", prefix.c_str(), i);
        return text;
    }
    static platform::PlistValue entry(const std::string& kind, CGPoint at = CGPointMake(100, 100)) {
        platform::PlistValue e = platform::PlistValue::dict();
        e.set("npcType", platform::PlistValue::string(kind));
        e.set("position", point(at.x, at.y));
        return e;
    }
    // Made from the entry, running (so its actions and update run), not yet activated.
    template <class Kind = NPCMelee>
    Kind* spawn(const platform::PlistValue& e) {
        NPC* npc = NPCManager::instance()->createNPC(e);
        if (!npc) return nullptr;
        npc->setTargetPlayer(layer_->player());
        npc->onEnter();
        npc->retain();
        npc->autorelease();
        entered_.push_back(npc);
        return dynamic_cast<Kind*>(npc);
    }
    template <class Kind = NPCMelee>
    Kind* spawn(const std::string& kind) {
        return spawn<Kind>(entry(kind));
    }
    static void giveDrop(NPC* npc) {
        platform::PlistValue drop = platform::PlistValue::dict();
        drop.set("dropType", platform::PlistValue::string("single"));
        drop.set("itemType", platform::PlistValue::string("coin"));
        drop.set("chance", platform::PlistValue::real(1));
        npc->setItemDropper(ItemDropper::createItemDropper(drop));
    }
    // An active "Plain" enemy whose death call activates "after" and which drops one pickup.
    NPCMelee* droppingEnemy() {
        platform::PlistValue e = entry("Plain");
        e.set("callTriggerID", platform::PlistValue::string("after"));
        NPCMelee* npc = spawn(e);
        giveDrop(npc);
        npc->activateObject(kCallDirect);
        return npc;
    }
    // A block in the group that logs its activations.
    RecordingBlock* groupWatcher(const std::string& group) {
        RecordingBlock* watcher = RecordingBlock::make(group, &log_);
        layer_->storeBlockInGroup(watcher, group);
        return watcher;
    }
    static State* current(NPC* npc) { return npc->m_pStateMachine()->m_pCurrentState(); }
    // One fixed frame of delta 1: the actions, and the enemy's states (an active enemy runs them in
    // its own update).
    static void step(NPC* npc, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tick(1.0f / 60);
            if (!npc->activated()) npc->m_pStateMachine()->update(1.0f);
        }
    }

    std::vector<NPC*> entered_;
};

// The enemy world with a GL context and its level layers entered, for enemies that load images.
class NPCWorldGLTest : public NPCWorldTest {
protected:
    void SetUp() override {
        gl_ = platform::OffscreenGL::create(es1WindowOptions(480, 320, 1));
        ASSERT_NE(gl_, nullptr);
        NPCWorldTest::SetUp();
        layer_->createLevelLayers();
        layer_->actionLayer()->onEnter();
    }
    void TearDown() override {
        layer_->actionLayer()->onExit();
        NPCWorldTest::TearDown();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::setBundlePath("");
        gl_.reset();
    }

    std::unique_ptr<platform::OffscreenGL> gl_;
};

}  // namespace glimward::test
