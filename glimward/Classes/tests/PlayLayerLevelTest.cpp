/*
 * Tests how the play layer reads a level from a plist dictionary: object kinds, lock links between
 * objects, level size, fireflies and settings. ScopedKinds swaps the creators for the "solid"
 * block kind and the "spawnTrigger" trigger kind, so every loaded object becomes a RecordingBlock
 * filed in its group and in a section. named() finds such an object again by walking the sections.
 * Each test builds a level from level() and element() and loads it with readPlist; tests that load
 * more than once call restart() before each load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BaseGameEntity.h"
#include "LevelKindTable.h"
#include "LevelValues.h"
#include "platform/LogCapture.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Connects "solid" blocks and "spawnTrigger" triggers to recording blocks for one test.
class ScopedKinds {
public:
    // setCreator returns the creator it replaces, which is kept so the destructor can put it back
    // for other tests.
    explicit ScopedKinds(CallLog* log) {
        // The creator itself stores the block in its group and adds it to a section, since named()
        // only finds objects that reached a section.
        auto make = [log](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
            RecordingBlock* b = RecordingBlock::make(levelString(element, "name"), log);
            b->setStartPosition(levelPoint(element, "position"));
            layer->storeBlockInGroup(b, levelString(element, "groupID"));
            layer->addToSection(b, false);
            return b;
        };
        oldBlock_ = LevelKindTable::blocks().setCreator("solid", make);
        oldTrigger_ = LevelKindTable::triggers().setCreator("spawnTrigger", make);
    }
    ~ScopedKinds() {
        LevelKindTable::blocks().setCreator("solid", oldBlock_);
        LevelKindTable::triggers().setCreator("spawnTrigger", oldTrigger_);
    }

private:
    LevelKindTable::Creator oldBlock_, oldTrigger_;
};

// Blocks name their kind under "type" and triggers under "Type", so the key is passed in; ID and
// lockedTo are set only when given.
PlistValue element(const char* kindKey, const char* kind, const char* name, const char* position,
                   const char* id = nullptr, const char* lockedTo = nullptr) {
    PlistValue e = PlistValue::dict();
    e.set(kindKey, PlistValue::string(kind));
    e.set("name", PlistValue::string(name));
    e.set("position", PlistValue::string(position));
    if (id) e.set("ID", PlistValue::string(id));
    if (lockedTo) e.set("lockedTo", PlistValue::string(lockedTo));
    return e;
}

class PlayLayerLevelTest : public PlayWorldTest {
protected:
    // A failed load marks the layer for good; a fresh start clears it.
    void restart() { layer_->initVarsWithScreenSize(CGSizeMake(480, 320)); }
    // The smallest level the tests load: a 1000 by 400 size and a player spawn at (50, 60).
    PlistValue level() {
        PlistValue l = PlistValue::dict();
        l.set("levelSize", PlistValue::string("{1000, 400}"));
        l.set("playerSpawn", PlistValue::string("{50, 60}"));
        return l;
    }
    // Casts every section object to RecordingBlock, which holds because ScopedKinds makes all
    // loaded objects; returns null when no object has the name.
    BaseGameEntity* named(const std::string& name) {
        for (CCArray* section : layer_->sections())
            for (NSObject* object : *section)
                if (static_cast<RecordingBlock*>(object)->name == name) return static_cast<BaseGameEntity*>(object);
        return nullptr;
    }
    // Built with the fixture and destroyed with it, so the swapped creators cover exactly one
    // test.
    ScopedKinds kinds_{&log_};
};

TEST_F(PlayLayerLevelTest, LockedObjectsKeepTheirOffsetToTheirParent) {
    PlistValue l = level();
    PlistValue& blocks = l.set("blockContainer", PlistValue::dict());
    blocks.set("b1", element("type", "solid", "parent", "{100, 100}", "4"));
    // Locked to ID 4 with no ID of its own; its position differs from the parent's by (30.7,
    // -9.8).
    blocks.set("b2", element("type", "solid", "child", "{130.7, 90.2}", nullptr, "4"));
    // Carries ID "0" and a lock to ID 9, which no object has.
    blocks.set("b3", element("type", "solid", "orphan", "{300.9, 20}", "0", "9"));
    PlistValue& triggers = l.set("triggerContainer", PlistValue::dict());
    // Triggers lock to blocks too; this one becomes the parent's second connected child.
    triggers.set("t1", element("Type", "spawnTrigger", "rider", "{90, 95}", nullptr, "4"));
    ASSERT_TRUE(layer_->readPlist(l));

    BaseGameEntity* parent = named("parent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->m_ID(), 4);
    ASSERT_NE(parent->connectedChildren(), nullptr);
    EXPECT_EQ(parent->connectedChildren()->count(), 2u) << "a block and a trigger";
    BaseGameEntity* child = named("child");
    EXPECT_EQ(child->m_pID(), 4);
    EXPECT_FLOAT_EQ(child->offX(), 30);
    // (130.7, 90.2) minus (100, 100) is (30.7, -9.8), stored as (30, -9).
    EXPECT_FLOAT_EQ(child->offY(), -9) << "truncated toward zero";
    BaseGameEntity* orphan = named("orphan");
    EXPECT_EQ(orphan->m_ID(), 0) << "ID \"0\" is none";
    // 300.9 is stored as 300, the same truncation the child's offset gets.
    EXPECT_FLOAT_EQ(orphan->offX(), 300) << "a missing parent: the offset is its own position";
    EXPECT_FLOAT_EQ(orphan->offY(), 20);
    // The spawn comes from the level's playerSpawn string, and the load places the player there as
    // well.
    EXPECT_TRUE(CGPointEqualToPoint(layer_->playerSpawnPosition(), CGPointMake(50, 60)));
    EXPECT_TRUE(CGPointEqualToPoint(layer_->player()->position(), CGPointMake(50, 60)));
}

// Locks that would close a cycle or make a chain longer than kMaxLockDepth are refused, the object
// left unlocked, with one log line per kind of refusal; moving any object then ends.
TEST_F(PlayLayerLevelTest, LockCyclesAndOverlongChainsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> locks;  // (ID, lockedTo)
        int refused;
        const char* says;
    };
    std::vector<std::pair<int, int>> chain;
    // IDs 1 to 40 are each locked to the next ID; 41 is never loaded, so block 40 has no parent to
    // lock to.
    for (int i = 1; i <= 40; ++i) chain.push_back({i, i + 1});
    const Case cases[] = {
        {"locked to itself", {{3, 3}}, 1, "would close a cycle"},
        {"two locked to each other", {{3, 4}, {4, 3}}, 1, "would close a cycle"},
        {"a ring of three", {{3, 4}, {4, 5}, {5, 3}}, 1, "would close a cycle"},
        {"a chain of 40", chain, 2, "would make a chain too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case loads into a freshly initialised layer, so no objects or locks from the
        // previous case remain.
        restart();
        PlistValue l = level();
        PlistValue& blocks = l.set("blockContainer", PlistValue::dict());
        for (const auto& [id, to] : c.locks)
            blocks.set("b" + std::to_string(id),
                       element("type", "solid", ("n" + std::to_string(id)).c_str(), "{100, 100}",
                               std::to_string(id).c_str(), std::to_string(to).c_str()));
        platform::LogCapture log;
        ASSERT_TRUE(layer_->readPlist(l));
        // Exactly one log line appears per case, even for the chain, where two locks are refused.
        EXPECT_EQ(log.count(std::string(c.says) + "; it is left unlocked"), 1) << log.all();
        int unlocked = 0;
        for (const auto& [id, to] : c.locks) {
            BaseGameEntity* block = named("n" + std::to_string(id));
            ASSERT_NE(block, nullptr);
            // Only blocks whose parent was loaded count as refused. The size + 2 bound covers each
            // case's highest target ID; for the chain, n41 is looked up and not found.
            const bool parentExists = to <= static_cast<int>(c.locks.size()) + 2 && named("n" + std::to_string(to));
            unlocked += parentExists && !block->lockParent();
            int depth = 0;
            // Walking up the lock parents must end within kMaxLockDepth steps. A cycle left in
            // place fails this assert and leaves the test instead of looping forever.
            for (BaseGameEntity* at = block; at; at = at->lockParent()) ASSERT_LE(++depth, PlayLayer::kMaxLockDepth);
            block->setPosition(CGPointMake(120, 100));
            block->resetChildren();
        }
        EXPECT_EQ(unlocked, c.refused);
    }
}

TEST_F(PlayLayerLevelTest, AnUnknownKindFailsTheLoadWithItsName) {
    // Each container is tried on its own. Objects under "setup" use the "Type" key, and their
    // failure message names a trigger type.
    for (const char* key : {"blockContainer", "triggerContainer", "setup"}) {
        PlistValue l = level();
        PlistValue& container = l.set(key, PlistValue::dict());
        const bool block = std::string(key) == "blockContainer";
        container.set("x", element(block ? "type" : "Type", "wobbly", "x", "{1, 1}"));
        // Without this, the previous key's failure would still be set when loadingFailed is
        // checked.
        restart();
        platform::LogCapture log;
        EXPECT_FALSE(layer_->readPlist(l)) << key;
        EXPECT_TRUE(layer_->loadingFailed());
        EXPECT_NE(log.all().find(block ? "Unknown block type! wobbly" : "Unknown trigger type! wobbly"),
                  std::string::npos)
            << log.all();
    }
}

TEST_F(PlayLayerLevelTest, KindsWaitingForTheirClassAreSkippedNotFailed) {
    PlistValue l = level();
    // BlockWave is recognised but not built: the load still returns true.
    l.set("blockContainer", PlistValue::dict()).set("c", element("type", "BlockWave", "c", "{1, 1}", "3"));
    platform::LogCapture log;
    EXPECT_TRUE(layer_->readPlist(l));
    // Nothing is filed under "3" after the object is skipped.
    EXPECT_EQ(layer_->getGroup("3"), nullptr);
}

TEST_F(PlayLayerLevelTest, UnplayableSizesFailTheLoad) {
    // A negative width, a negative height, a size far beyond a playable level, and a width too
    // large for a float each fail the load.
    for (const char* size : {"{-10, 400}", "{1000, -1}", "{200000, 200000}", "{1e39, 10}"}) {
        PlistValue l = level();
        l.set("levelSize", PlistValue::string(size));
        restart();
        platform::LogCapture log;
        EXPECT_FALSE(layer_->readPlist(l)) << size;
    }
    PlistValue l = level();
    l.set("levelSize", PlistValue::string("{0, 0}"));
    restart();
    // A zero size is accepted and still gives the level one section.
    EXPECT_TRUE(layer_->readPlist(l));
    EXPECT_EQ(layer_->totalSections(), 1);
}

TEST_F(PlayLayerLevelTest, FirefliesAreCountedForTheGameAndTheHUD) {
    PlistValue l = level();
    PlistValue& flies = l.set("fireflyContainer", PlistValue::dict());
    // Each entry is an empty dictionary; only the number of entries is counted.
    for (const char* name : {"f1", "f2", "f3"}) flies.set(name, PlistValue::dict());
    platform::LogCapture log;
    ASSERT_TRUE(layer_->readPlist(l));
    EXPECT_EQ(GameManager::sharedState()->firefliesOnLevel(), 3);
    EXPECT_EQ(GameManager::sharedState()->collectedFireflies(), 0);
    EXPECT_EQ(layer_->controlLayer()->maxFireflies(), 3);
}

TEST_F(PlayLayerLevelTest, SettingsSetTheEntryMusicAndIntroText) {
    PlistValue l = level();
    PlistValue& settings = l.set("settings", PlistValue::dict());
    // "YES" as a string and 1 as an integer are both read as true.
    settings.set("fadeEntry", PlistValue::string("YES"));
    settings.set("noEntry", PlistValue::integer(1));
    settings.set("bgMusic", PlistValue::string(""));
    settings.set("introLevelText", PlistValue::string("The Caves"));
    // 300 held in a byte is 300 mod 256, which is 44; textGreen shows that a numeric string is
    // read as its number.
    settings.set("textRed", PlistValue::integer(300));
    settings.set("textGreen", PlistValue::string("128"));
    platform::LogCapture log;
    ASSERT_TRUE(layer_->readPlist(l));
    EXPECT_TRUE(layer_->fadeEntry());
    EXPECT_TRUE(layer_->noEntry());
    EXPECT_FALSE(layer_->useBGMusic()) << "an empty bgMusic is no music";
    EXPECT_EQ(layer_->introText(), "The Caves");
    EXPECT_EQ(layer_->introTextColor().r, 300 % 256) << "truncated to a byte";
    EXPECT_EQ(layer_->introTextColor().g, 128);
    // Without a bgImage key, the load logs a message and leaves the background name empty.
    EXPECT_NE(log.all().find("no bgImage"), std::string::npos);
    EXPECT_TRUE(layer_->bgName().empty());
}

}  // namespace
}  // namespace glimward::test
