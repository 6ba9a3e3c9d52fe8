/*
 * Checks that the level loader turns plist fixtures into the right blocks and triggers: each
 * object's kind, the lists it is filed in, its tint and rotation, its parent and z, how random
 * spawns ban groups, and the log line and result when an element cannot be built. SetUp makes the
 * fixture's layer the game manager's play layer, creates the level layers, registers a
 * texture-less 20 by 20 "box.png" frame and seeds the random source with 7, so that spawn picks
 * repeat from run to run. Tests either load a whole file through `load`, or build each element on
 * its own through `buildNamed`. Only `buildNamed` records names in `names_`, so `named` finds
 * objects only after `buildNamed`.
 */
#include <gtest/gtest.h>

#include <map>

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "LevelValues.h"
#include "MovingBlock.h"
#include "PlayWorldTest.h"
#include "Trigger.h"
#include "TriggerGroupController.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"
#include "platform/Random.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// TEST_SOURCE_DIR comes from the build, so the fixtures are found wherever the tests are run from.
const std::string kLevels = std::string(TEST_SOURCE_DIR) + "/fixtures/levels/";

class LevelFactoryTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        // The layer is registered before the level layers are made. TearDown clears the
        // registration, so no later test finds this fixture's layer through the shared state.
        GameManager::sharedState()->setPlayLayer(layer_);
        layer_->createLevelLayers();
        // A frame with no texture gives sizes without any image loading; elements that name
        // "box.png" resolve to it.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 20, 20)), "box.png");
        // A fixed seed makes the weighted spawn picks in the trigger fixture come out the same on
        // every run.
        platform::seedRandom(7);
    }
    void TearDown() override {
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    // False if the file cannot be read or if readPlist rejects the level; the caller decides
    // whether that is a failure.
    bool load(const std::string& file) {
        PlistValue level;
        if (!platform::Plist::readFile(kLevels + file, level)) return false;
        return layer_->readPlist(level);
    }
    // The built objects by the element's "name", from the reset list, sections and inactive lists.
    template <class T = Block>
    T* named(const std::string& name) {
        // Only sections and inactive lists are searched. The first object whose recorded name
        // matches is returned, and the dynamic_cast gives nullptr when that object is not a T.
        for (const std::vector<CCArray*>* lists : {&layer_->sections(), &layer_->inactiveBlocks()})
            for (CCArray* list : *lists)
                for (NSObject* object : *list)
                    if (names_.count(object) && names_[object] == name) return dynamic_cast<T*>(object);
        return nullptr;
    }
    bool inInactiveList(BaseGameEntity* object) const {
        for (CCArray* list : layer_->inactiveBlocks())
            if (list->containsObject(object)) return true;
        return false;
    }
    // An object in an inactive list also counts as filed.
    bool inAnySection(BaseGameEntity* object) const {
        for (CCArray* list : layer_->sections())
            if (list->containsObject(object)) return true;
        return inInactiveList(object);
    }
    // Builds every element of the fixture's container on its own and remembers it by "name".
    void buildNamed(const std::string& file) {
        // ASSERT_* inside a helper returns only from the helper; the calling test still runs on
        // and finds nothing by name.
        PlistValue level;
        ASSERT_TRUE(platform::Plist::readFile(kLevels + file, level));
        // Only the level size is read, so the layer is sized for an empty level and each element
        // below is then made directly through createBlock, apart from the rest of loading.
        PlistValue sized = PlistValue::dict();
        sized.set("levelSize", level.get("levelSize"));
        ASSERT_TRUE(layer_->readPlist(sized));
        const PlistValue& blocks = level.get("blockContainer");
        for (size_t i = 0; i < blocks.size(); ++i) {
            const PlistValue& e = blocks.at(i);
            BaseGameEntity* object = layer_->createBlock(levelString(e, "type"), e);
            // An element that createBlock refuses gets no entry, which is why `named` returns
            // nullptr for it.
            if (object) names_[object] = levelString(e, "name");
        }
    }
    // Keyed by object address; these are the objects built in this test only.
    std::map<NSObject*, std::string> names_;
};

TEST_F(LevelFactoryTest, BlocksTakeTheirKindsSettingsAndFiling) {
    // The ban is set before building, and the test later expects no object named "banned".
    layer_->bannedGlobalGroups()["gone"] = "YES";
    buildNamed("LevelFactoryBlocks.plist");
    CCArray* resets = layer_->refereceContainer();
    struct Case {
        const char* name;
        int type;
        bool inactiveList, resets, rotated;
        uint8_t shade;
    };
    // Each row gives the kind, whether the block sits in an inactive list (its addToDisabled must
    // agree), whether it is in the reset container (its resetByLevel must agree), rotation and the
    // red channel of its tint. For example, "movingOff" is disabled yet filed for reset and not
    // inactive, and "dark1" is tinted to 125 while "dark2" stays at 255.
    const Case cases[] = {
        {"disabled", kBlockDisabled, true, false, false, 255},
        {"movingOff", kBlockDisabled, false, true, false, 255},
        {"plain", kBlockSolid, false, false, false, 255},
        {"grouped", kBlockSolid, false, true, false, 255},
        {"spawned", kBlockSolid, false, true, false, 255},
        {"rotLeft", kBlockSolid, false, false, true, 255},
        {"rotHalf", kBlockSolid, false, false, false, 255},
        {"dark1", kBlockSolid, false, false, false, 125},
        {"dark2", kBlockSolid, false, false, false, 255},
        {"spikes", kBlockDamaging, false, false, false, 255},
        {"bouncy", kBlockBouncy, false, false, false, 255},
    };
    for (const Case& c : cases) {
        Block* b = named(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->type(), c.type) << c.name;
        EXPECT_EQ(inInactiveList(b), c.inactiveList) << c.name;
        EXPECT_EQ(b->addToDisabled(), c.inactiveList) << c.name;
        EXPECT_EQ(resets->containsObject(b), c.resets) << c.name;
        EXPECT_EQ(b->resetByLevel(), c.resets) << c.name;
        EXPECT_EQ(b->rotated(), c.rotated) << c.name;
        EXPECT_EQ(b->color().r, c.shade) << c.name;
        // Building does not show anything; every case must still be invisible.
        EXPECT_FALSE(b->visible()) << c.name;
    }
    MovingBlock* moving = named<MovingBlock>("movingOff");
    ASSERT_NE(moving, nullptr);
    // Disabling does not drop the mover's action or its 2.5 delay.
    EXPECT_NE(moving->myAction(), nullptr) << "a disabled mover keeps its path";
    EXPECT_FLOAT_EQ(moving->actionDelay(), 2.5f);
    Block* spikes = named("spikes");
    EXPECT_EQ(spikes->damage(), 1);
    EXPECT_EQ(spikes->dmgType(), 1);
    EXPECT_FLOAT_EQ(spikes->inset(), 0.9f);
    EXPECT_EQ(named("light"), nullptr) << "no light without the spotlight system";
    EXPECT_EQ(named("banned"), nullptr);
}

TEST_F(LevelFactoryTest, ABlockWithoutABatchGoesToTheActionLayerAboveItsLayer) {
    buildNamed("LevelFactoryBlocks.plist");
    Block* loose = named("loose");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->parentContainer(), layer_->actionLayer());
    // The z is one above the value for "B2", whatever zValue the element names.
    EXPECT_EQ(loose->objectZ(), layer_->getZValueForType(std::string("B2")) + 1) << "zValue 40 is ignored";
}

// After a full load, no filed object carries ID 77. The static_cast assumes every filed object is
// a BaseGameEntity.
TEST_F(LevelFactoryTest, ALightInALevelWithoutShadowsRegistersNoID) {
    ASSERT_TRUE(load("LevelFactoryBlocks.plist"));
    for (const std::vector<CCArray*>* lists : {&layer_->sections(), &layer_->inactiveBlocks()})
        for (CCArray* list : *lists)
            for (NSObject* object : *list) EXPECT_NE(static_cast<BaseGameEntity*>(object)->m_ID(), 77);
}

// Blocks are looked up by "type" and triggers by "Type", so each case sets the key its container
// reads. The container is a dict holding one element, "e".
TEST_F(LevelFactoryTest, UnknownKindsFailTheLoadWithOneLine) {
    struct Case {
        const char *key, *kind, *line;
        bool viaBlocks;
    };
    for (const Case& c : {Case{"type", "wobbly", "Unknown block type! wobbly", true},
                          Case{"Type", "wobbly", "Unknown trigger type! wobbly", false}}) {
        // Re-initialising for each case lets the second read start from a fresh layer state
        // instead of the first case's failure.
        layer_->initVarsWithScreenSize(CGSizeMake(480, 320));
        PlistValue level = PlistValue::dict();
        level.set("levelSize", PlistValue::string("{1000, 400}"));
        PlistValue& container = level.set(c.viaBlocks ? "blockContainer" : "triggerContainer", PlistValue::dict());
        PlistValue& e = container.set("e", PlistValue::dict());
        e.set(c.key, PlistValue::string(c.kind));
        platform::LogCapture log;
        EXPECT_FALSE(layer_->readPlist(level)) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << log.all();
    }
}

// A missing texture skips only that block: createBlock returns nullptr and logs, but loadingFailed
// stays false, unlike an unknown kind.
TEST_F(LevelFactoryTest, ABlockWithoutATextureIsSkippedWithOneLine) {
    loadLevelOfSize(1000, 400);
    for (const char* kind : {"solid", "moving", "damaging"}) {
        PlistValue e = PlistValue::dict();
        e.set("type", PlistValue::string(kind));
        platform::LogCapture log;
        EXPECT_EQ(layer_->createBlock(kind, e), nullptr) << kind;
        EXPECT_TRUE(log.contains("names no texture")) << kind;
        EXPECT_FALSE(layer_->loadingFailed()) << kind;
    }
}

TEST_F(LevelFactoryTest, TriggersAndRandomSpawnsFromTheSetup) {
    ASSERT_TRUE(load("LevelFactoryTriggers.plist"));
    // Chances 0 and 1 both leave a group unbanned. With three groups at chance 1, only the third
    // is banned.
    auto& banned = layer_->bannedGlobalGroups();
    EXPECT_EQ(banned.count("never"), 0u) << "chance 0 never bans";
    EXPECT_EQ(banned.count("always"), 0u) << "chance 1 never bans";
    EXPECT_EQ(banned.count("first"), 0u);
    EXPECT_EQ(banned.count("second"), 0u);
    EXPECT_EQ(banned.count("third"), 1u) << "chances 1, 1, 1 keep the first two";
    EXPECT_EQ(banned.count("x"), 0u) << "an instruction of a banned group does nothing";

    // The first object of group 10 is the plain trigger: it calls group "20" once, "0" gives it no
    // sound, its width is 57, it is filed in a section and in the reset container, and no group
    // "21" is created.
    CCArray* group10 = layer_->getGroup("10");
    ASSERT_NE(group10, nullptr);
    Trigger* plain = dynamic_cast<Trigger*>(group10->objectAtIndex(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->callGroupID(), "20");
    EXPECT_TRUE(plain->callOnlyOnce());
    EXPECT_EQ(plain->type(), kBlockTrigger);
    EXPECT_EQ(plain->myType(), kEntityTrigger);
    EXPECT_EQ(plain->triggeredSound(), "") << "\"0\" is no sound";
    EXPECT_FLOAT_EQ(plain->spriteWidth(), 57.0f);
    EXPECT_TRUE(inAnySection(plain));
    EXPECT_EQ(plain->parent(), layer_->actionLayer());
    EXPECT_TRUE(layer_->refereceContainer()->containsObject(plain));
    EXPECT_EQ(layer_->getGroup("21"), nullptr);

    CCArray* group11 = layer_->getGroup("11");
    ASSERT_NE(group11, nullptr);
    Trigger* byEvent = static_cast<Trigger*>(group11->objectAtIndex(0));
    EXPECT_TRUE(byEvent->calledByEvent());
    EXPECT_EQ(byEvent->parent(), layer_->actionLayer());
    // A trigger called by an event gets no section and no position, though it still sits on the
    // action layer.
    EXPECT_FALSE(inAnySection(byEvent)) << "called by event: no section";
    EXPECT_EQ(byEvent->position().x, 0.0f) << "and no position";
    EXPECT_EQ(byEvent->triggeredSound(), "switch_on.caf");

    // A delay of 1.5 makes the trigger start out sleeping.
    Trigger* delayed = static_cast<Trigger*>(layer_->getGroup("12")->objectAtIndex(0));
    EXPECT_FLOAT_EQ(delayed->triggerDelay(), 1.5f);
    EXPECT_TRUE(delayed->sleeping());

    PlistValue controller = PlistValue::dict();
    controller.set("controlGroupID", PlistValue::string("30"));
    // A group controller built directly is queued in preLaunchObjects rather than set up at once.
    BaseGameEntity* gate = layer_->createTrigger("TriggerGroupController", controller);
    ASSERT_NE(dynamic_cast<TriggerGroupController*>(gate), nullptr);
    EXPECT_TRUE(layer_->preLaunchObjects()->containsObject(gate)) << "set up after the whole level";
}

TEST_F(LevelFactoryTest, WeightedSpawnsThatCannotFinishEndWithALogLine) {
    loadLevelOfSize(1000, 400);
    struct Case {
        std::vector<std::pair<const char*, const char*>> groups;
        int wanted;
        std::vector<std::string> banned;
        bool logs;
    };
    // Each row gives the groups with their chances, how many to pick, which groups must end up
    // banned and whether the "kept" line is logged. Two groups at chance 0 with one wanted ban
    // both; one group at chance 1 with three wanted bans none but logs; chances 0, 2, 0 with three
    // wanted ban only "a"; two at 0.5 with two wanted ban none and log nothing.
    const Case cases[] = {
        {{{"a", "0"}, {"b", "0"}}, 1, {"a", "b"}, true},
        {{{"a", "1"}}, 3, {}, true},
        {{{"a", "0"}, {"b", "2"}, {"c", "0"}}, 3, {"a"}, true},
        {{{"a", "0.5"}, {"b", "0.5"}}, 2, {}, false},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so bans from an earlier row do not count toward this one.
        layer_->bannedGlobalGroups().clear();
        PlistValue e = PlistValue::dict();
        e.set("groupsToPickMax", PlistValue::integer(c.wanted));
        PlistValue& groups = e.set("groups", PlistValue::array());
        for (const auto& g : c.groups) {
            PlistValue entry = PlistValue::dict();
            entry.set("globalID", PlistValue::string(g.first));
            entry.set("chance", PlistValue::string(g.second));
            groups.push(entry);
        }
        platform::LogCapture log;
        layer_->advancedRandomSpawn(e);
        std::vector<std::string> banned;
        for (const auto& g : c.groups)
            if (layer_->bannedGlobalGroups().count(g.first)) banned.push_back(g.first);
        EXPECT_EQ(banned, c.banned) << c.groups.size() << " entries, N " << c.wanted;
        EXPECT_EQ(log.contains("kept"), c.logs) << c.groups.size() << " entries";
    }
}

}  // namespace
}  // namespace glimward::test
