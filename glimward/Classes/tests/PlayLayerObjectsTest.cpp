/*
 * Tests how the play layer builds enemies, pickups, AI commands and parallax positions from level
 * entries. The fixture adds the level layers, a textureless "item_none.png" frame and the item
 * manager setup, so objects can be created without art. pickup() builds item entries, and
 * loadWith() loads a whole container through readPlist. Most checks look at where a created object
 * ends up: its parent container, the section lists, the per-section NPC lists, the group lists and
 * the reference container.
 */
#include <gtest/gtest.h>

#include "AICommand.h"
#include "BlockItem.h"
#include "sprites/CCSpriteBatchNode.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "NPCWorldTest.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class PlayLayerObjectsTest : public NPCWorldTest {
protected:
    void SetUp() override {
        NPCWorldTest::SetUp();
        // Made before any object is created, since the tests check objects' parent containers
        // among these layers.
        layer_->createLevelLayers();
        // Registers the frame by name with a null texture, so item sprites can be built without
        // loading an image.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
            CCSpriteFrame::frameWithTexture(nullptr, CGRectMake(0, 0, 20, 20)), "item_none.png");
        GameManager::sharedState()->itemManager()->setup();
    }
    // chance is given as the real 1. uniqueID is left out when empty, and the item type alone then
    // identifies the pickup.
    static PlistValue pickup(const std::string& type, const std::string& uniqueID = "", CGPoint at = CGPointMake(50, 50)) {
        PlistValue e = PlistValue::dict();
        e.set("itemType", PlistValue::string(type));
        if (!uniqueID.empty()) e.set("uniqueID", PlistValue::string(uniqueID));
        e.set("position", point(at.x, at.y));
        e.set("chance", PlistValue::real(1));
        return e;
    }
    // Loads a level of the fixture's size holding these containers.
    void loadWith(const std::string& key, PlistValue elements) {
        PlistValue level = PlistValue::dict();
        level.set("levelSize", point(2000, 1000));
        level.set(key, std::move(elements));
        ASSERT_TRUE(layer_->readPlist(level));
    }
    // Returns false for a null list as well as for a missing object.
    static bool contains(CCArray* list, NSObject* object) {
        return list && list->containsObject(object);
    }
    // Searches the NPC list of every section, so it tells whether an NPC was filed at all.
    bool inAnyNPCSection(NPC* npc) const {
        for (CCArray* list : layer_->npcContainer())
            if (contains(list, npc)) return true;
        return false;
    }
};

TEST_F(PlayLayerObjectsTest, EnemiesAreFiledByPositionGroupsAndZLayer) {
    struct Case { const char* customZ; CGPoint at; int z; bool inActionLayer; bool filed; };
    // A customZLayer of "B2+" gives z 42 and puts the NPC under actionLayer. "0" and a missing key
    // both give z 0 outside it. A y of 50000 lies past the level, so no NPC section list takes the
    // NPC.
    for (const Case& c : {Case{"B2+", CGPointMake(100, 100), 42, true, true},
                          {"0", CGPointMake(300, 100), 0, false, true},
                          {"", CGPointMake(100, 100), 0, false, true},
                          {"", CGPointMake(100, 50000), 0, false, false}}) {
        PlistValue e = entry("Plain", c.at);
        if (*c.customZ) e.set("customZLayer", PlistValue::string(c.customZ));
        e.set("globalGroupID", PlistValue::string("g7"));
        e.set("p_uID", PlistValue::integer(12));
        NPC* npc = layer_->createNPC(e);
        ASSERT_NE(npc, nullptr) << c.customZ;
        EXPECT_EQ(npc->objectZ(), c.z) << c.customZ;
        EXPECT_EQ(npc->parentContainer() == layer_->actionLayer(), c.inActionLayer) << c.customZ;
        EXPECT_EQ(inAnyNPCSection(npc), c.filed) << c.at.y;
        // spawnSection is recorded from sectionForPos even when the NPC was not filed in any
        // section list.
        EXPECT_EQ(npc->spawnSection(), layer_->sectionForPos(c.at));
        // In every row the NPC joins its global group and the reference container, whether it was
        // filed or not.
        EXPECT_TRUE(contains(layer_->getGroup("g7"), npc));
        EXPECT_TRUE(contains(layer_->refereceContainer(), npc));
        EXPECT_EQ(npc->p_uID(), 12);
    }
}

TEST_F(PlayLayerObjectsTest, BannedGlobalGroupsDoNotStopEnemies) {
    // A banned global group does not stop createNPC; only the unknown kind below makes it return
    // null.
    layer_->bannedGlobalGroups()["g1"] = "YES";
    PlistValue e = entry("Plain");
    e.set("globalGroupID", PlistValue::string("g1"));
    EXPECT_NE(layer_->createNPC(e), nullptr);
    EXPECT_EQ(layer_->createNPC(entry("NoSuchKind")), nullptr);
}

TEST_F(PlayLayerObjectsTest, PickedUpPickupsAreNotBuiltAndDroppedOnesAreNotFiled) {
    PlistValue taken = PlistValue::dict();
    taken.set("u1", PlistValue::boolean(true));
    taken.set("kItemGem", PlistValue::boolean(true));
    // Marks u1 and kItemGem as already picked up.
    GameManager::sharedState()->itemManager()->setUniqueItems(taken);
    EXPECT_EQ(layer_->createItem(pickup("custom", "u1")), nullptr);
    EXPECT_EQ(layer_->createItem(pickup("kItemGem")), nullptr) << "without uniqueID the itemType decides";
    EXPECT_NE(layer_->createItem(pickup("kItemGem", "u2")), nullptr) << "the uniqueID decides";

    // An item without isDropped goes under itemSheet, into its position's section and into the
    // reference container.
    BlockItem* lying = layer_->createItem(pickup("custom", "", CGPointMake(60, 70)));
    ASSERT_NE(lying, nullptr);
    EXPECT_TRUE(CGPointEqualToPoint(lying->position(), CGPointMake(60, 70)));
    EXPECT_EQ(lying->parentContainer(), static_cast<CCNode*>(layer_->itemSheet()));
    EXPECT_TRUE(contains(layer_->sections()[layer_->sectionForPos(lying->position())], lying));
    EXPECT_TRUE(contains(layer_->refereceContainer(), lying));

    PlistValue droppedEntry = pickup("custom", "", CGPointMake(60, 70));
    droppedEntry.set("isDropped", PlistValue::boolean(true));
    // isDropped keeps the item out of both the section and the reference container.
    BlockItem* dropped = layer_->createItem(droppedEntry);
    ASSERT_NE(dropped, nullptr);
    EXPECT_FALSE(contains(layer_->sections()[layer_->sectionForPos(dropped->position())], dropped));
    EXPECT_FALSE(contains(layer_->refereceContainer(), dropped));
}

TEST_F(PlayLayerObjectsTest, AnEnemysDropIsBuiltAsleepInNoSectionAndDropsWhereItDies) {
    ItemDropper::setItemFactory(nullptr);
    PlistValue e = entry("Plain", CGPointMake(100, 100));
    // The drop's own position is (0, 0); later checks show it is moved to where the enemy is when
    // it drops.
    PlistValue drop = pickup("custom", "", CGPointMake(0, 0));
    drop.set("dropType", PlistValue::string("single"));
    e.set("dropItem", drop);
    PlistValue enemies = PlistValue::array();
    enemies.push(e);
    loadWith("npcContainer", enemies);

    CCArray* list = layer_->npcContainer()[layer_->sectionForPos(CGPointMake(100, 100))];
    ASSERT_EQ(list->count(), 1u);
    NPC* npc = static_cast<NPC*>(list->objectAtIndex(0));
    ASSERT_NE(npc->itemDropper(), nullptr);
    ASSERT_EQ(npc->itemDropper()->builtCount(), 1u);
    auto* item = dynamic_cast<BlockItem*>(npc->itemDropper()->itemsToSpawn().at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->defaultSleeping());
    // The drop is not filed in a section or the reference container while it waits.
    EXPECT_FALSE(contains(layer_->sections()[0], item));
    EXPECT_FALSE(contains(layer_->refereceContainer(), item));

    // The enemy is entered and activated, then moved. Deactivating it releases the drop at its
    // current position, (340, 120), and files the drop in that section.
    npc->onEnter();
    entered_.push_back(npc);
    npc->activateObject(kCallDirect);
    npc->setPosition(CGPointMake(340, 120));
    npc->deactivateObject(kCallDirect);
    EXPECT_TRUE(CGPointEqualToPoint(item->position(), CGPointMake(340, 120)));
    EXPECT_TRUE(contains(layer_->sections()[layer_->sectionForPos(CGPointMake(340, 120))], item));
}

TEST_F(PlayLayerObjectsTest, CommandsAreFiledInTheirGroupInOrderAndGroupCallsPassThem) {
    PlistValue commands = PlistValue::dict();
    PlistValue idle = PlistValue::dict();
    idle.set("commandType", PlistValue::string("AICommandIdle"));
    idle.set("duration", PlistValue::real(2));
    PlistValue go = PlistValue::dict();
    go.set("commandType", PlistValue::string("AICommandGoto"));
    // command_1 is set before command_0, yet the group holds idle first, so the order follows the
    // index in the key.
    commands.set("command_1", go);
    commands.set("command_0", idle);
    PlistValue element = PlistValue::dict();
    element.set("groupID", PlistValue::string("cmd"));
    element.set("commands", commands);
    PlistValue container = PlistValue::array();
    container.push(element);
    loadWith("commandContainer", container);

    CCArray* group = layer_->getGroup("cmd");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->count(), 2u);
    EXPECT_EQ(static_cast<AICommand*>(group->objectAtIndex(0))->commandType(), kAICommandIdle);
    EXPECT_EQ(static_cast<AICommand*>(group->objectAtIndex(1))->commandType(), kAICommandGoto);
    // Group activation and reset reach the command members; the test only requires both calls to
    // return.
    layer_->activateGroupID("cmd", kGroupActivate, true, false, kCallDirect);
    layer_->resetGroup("cmd");
}

TEST_F(PlayLayerObjectsTest, ParallaxPlanesConvertAPointAroundTheScreenCentre) {
    struct Case { const char* plane; CGPoint in, out; };
    // The screen centre (240, 160) stays fixed. mg halves the offset: (100, 100) is (-140, -60)
    // from the centre, which becomes (-70, -30), giving (170, 130). bg scales x by 0.3 and y by
    // 0.2 to (198, 148), fg scales both by 1.5 to (30, 70), and B1 leaves the point as it is.
    for (const Case& c : {Case{"mg", CGPointMake(100, 100), CGPointMake(170, 130)},
                          {"bg", CGPointMake(100, 100), CGPointMake(198, 148)},
                          {"fg", CGPointMake(100, 100), CGPointMake(30, 70)},
                          {"B1", CGPointMake(100, 100), CGPointMake(100, 100)},
                          {"mg", CGPointMake(240, 160), CGPointMake(240, 160)}}) {
        const CGPoint out = layer_->getParallaxPositionFrom(c.in, c.plane);
        EXPECT_NEAR(out.x, c.out.x, 1e-3) << c.plane;
        EXPECT_NEAR(out.y, c.out.y, 1e-3) << c.plane;
    }
}

}  // namespace
}  // namespace glimward::test
