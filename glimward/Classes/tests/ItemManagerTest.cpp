/*
 * Tests ItemManager as owned by a GameManager: pickups, quick slots, instant and used items, heart
 * pieces, the time warp, the elemental bomb and saving through a keyed archive. SetUp points the
 * shared GameStoreManager at a small catalogue, so whether an item is usable, consumable or unique
 * comes from properties(). It then fills the manager's ItemHooks with lambdas: health lives in
 * health_, the player stands at (100, 100) in Fire stance, and every other hook appends a line to
 * calls_ or records a ring in ring_. Assertions read these fields back. TearDown detaches the
 * catalogue because the store is shared.
 */
#include "ItemManager.h"

#include <string>
#include <vector>

#include "actions/CCAction.h"
#include "EngineTest.h"
#include "GameManager.h"
#include "GameStoreManager.h"
#include "ItemInstance.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "platform/LogCapture.h"

namespace glimward {
namespace {

using platform::PlistValue;

PlistValue properties(bool usable, bool consumable, bool unique = false) {
    PlistValue dict = PlistValue::dict();
    dict.set("usable", PlistValue::boolean(usable));
    dict.set("consumable", PlistValue::boolean(consumable));
    dict.set("unique", PlistValue::boolean(unique));
    return dict;
}

// A small catalogue standing in for the shop's, and a player, HUD and play layer that record.
class ItemManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        for (const char* id : {"kItemTimeWarp", "kItemElementalBomb", "kItemHealthPotion", "kItemManaPotion"})
            catalogue_.set(id, properties(true, true));
        catalogue_.set("kItemGem", properties(false, false, true));
        // The store keeps a pointer to catalogue_, so the fixture member must outlive its use;
        // TearDown clears it.
        GameStoreManager::sharedState()->useCatalogue(&catalogue_);
        game_.init();
        // 12 becomes the player's maximum health, and health_ starts equal to it.
        game_.setPlayerHealth(12);
        items_ = game_.itemManager();
        ItemHooks& hooks = items_->hooks();
        hooks.playerHealth = [this] { return health_; };
        // Healing is capped at the GameManager's maximum: in the instant-item cases, 9 rises to 11
        // while 11 stops at 12.
        hooks.updatePlayerHealth = [this](int h) { health_ = std::min(h, game_.playerHealth()); };
        hooks.playerPosition = [] { return CGPoint{100, 100}; };
        hooks.playerStance = [] { return std::string("Fire"); };
        hooks.updateQuickSlots = [this] { calls_.push_back("updateQuickSlots"); };
        hooks.pickupHeartpiece = [this](int n) { calls_.push_back("heartpiece " + std::to_string(n)); };
        hooks.checkForItemSensitiveActivation = [this](const std::string& id) { calls_.push_back("sensitive " + id); };
        hooks.activateGhostTrail = [this] { calls_.push_back("ghostTrail"); };
        hooks.lightningFlash = [this] { calls_.push_back("flash"); };
        // Only the red and blue channels of the ring colour are recorded, followed by the z order.
        hooks.addCircleAlert = [this](float r0, float r1, float d, CGPoint p, ccColor3B c, int z) {
            ring_ = {r0, r1, d, p.x, p.y, float(c.r), float(c.b), float(z)};
        };
    }
    void TearDown() override {
        GameStoreManager::sharedState()->useCatalogue(nullptr);
        test::EngineTest::TearDown();
    }
    void pickUp(const std::string& id, int count = 1) {
        // Each call is one pickup with an empty unique id and no setup dictionary.
        items_->addToInventory(ItemInstance::createItem(id, "", count, PlistValue()));
    }

    PlistValue catalogue_ = PlistValue::dict();
    GameManager game_;
    ItemManager* items_ = nullptr;
    int health_ = 12;
    std::vector<std::string> calls_;
    std::vector<float> ring_;
};

TEST_F(ItemManagerTest, PickingUpCountsOneAndFillsFreeQuickSlotsInOrder) {
    pickUp("kItemTimeWarp");
    pickUp("kItemTimeWarp", 3);
    // Each pickup counts one whatever count it carries, so two pickups make 2.
    EXPECT_EQ(items_->getItemCount("kItemTimeWarp"), 2);

    pickUp("kItemElementalBomb");
    pickUp("kItemHealthPotion");
    pickUp("kItemManaPotion");
    // Free quick slots 1 to 3 fill in pickup order; the fourth usable item is held without a slot.
    EXPECT_EQ(items_->getQuickSlot(1)->itemID(), "kItemTimeWarp");
    EXPECT_EQ(items_->getQuickSlot(2)->itemID(), "kItemElementalBomb");
    EXPECT_EQ(items_->getQuickSlot(3)->itemID(), "kItemHealthPotion");
    EXPECT_TRUE(items_->playerHasItem("kItemManaPotion"));
    EXPECT_EQ(items_->getQuickSlot(0), items_->getQuickSlot(1));
    EXPECT_EQ(items_->getQuickSlot(4), nullptr);
    // Each new usable item redraws the slots; every pickup asks the level's item-sensitive groups.
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "updateQuickSlots"), 4);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "sensitive kItemTimeWarp"), 2);

    items_->activateQuickSlot(0);
    EXPECT_EQ(items_->getQuickSlot(0)->itemID(), "kItemTimeWarp");
    EXPECT_EQ(items_->activeQuickSlotNum(), 0);

    std::vector<std::string> usable;
    for (ItemInstance* item : items_->getAllUsableItems()) usable.push_back(item->itemID());
    // Usable items are listed in id order, not pickup order.
    EXPECT_EQ(usable, (std::vector<std::string>{"kItemElementalBomb", "kItemHealthPotion", "kItemManaPotion",
                                                "kItemTimeWarp"}));
}

TEST_F(ItemManagerTest, InstantItemsAreUsedUpWhateverTheyChange) {
    struct Case { const char* id; int healthBefore, healthAfter, gold; };
    // Instant items never stay in the inventory: a heal is capped at maximum health, a life at
    // full health changes nothing, and coins add their face value in gold.
    for (const Case& c : {Case{"kItemHealth", 12, 12, 0}, {"kItemHealth", 11, 12, 0}, {"kItemHealth", 9, 11, 0},
                          {"kItemLife", 12, 12, 0}, {"kItemCoin5", 12, 12, 5}, {"kItemCoin20", 12, 12, 20}}) {
        health_ = c.healthBefore;
        const int goldBefore = game_.playerCoins();
        pickUp(c.id);
        EXPECT_EQ(health_, c.healthAfter) << c.id;
        EXPECT_EQ(game_.playerCoins() - goldBefore, c.gold) << c.id;
        EXPECT_FALSE(items_->playerHasItem(c.id)) << c.id;
    }
    // Time warp is not an instant item, so instantUse refuses it.
    EXPECT_FALSE(items_->instantUse("kItemTimeWarp"));
}

TEST_F(ItemManagerTest, HeartPiecesCompleteAHeartUpToFortyHealth) {
    struct Case { int maxBefore; bool raised; int maxAfter; };
    // Four pieces raise maximum health by 2 up to 40; at 40 the pieces are still used up, but the
    // maximum stays.
    for (const Case& c : {Case{12, true, 14}, {38, true, 40}, {40, false, 40}}) {
        game_.setPlayerHealth(c.maxBefore);
        for (int i = 0; i < 4; ++i) pickUp("kItemHeartPiece");
        EXPECT_EQ(calls_.back(), "sensitive kItemHeartPiece");
        EXPECT_EQ(items_->consumeHeartpieces(), c.raised) << c.maxBefore;
        EXPECT_EQ(game_.playerHealth(), c.maxAfter) << c.maxBefore;
        EXPECT_EQ(items_->getItemCount("kItemHeartPiece"), 0) << c.maxBefore;
        // With no pieces left, a second call returns false.
        EXPECT_FALSE(items_->consumeHeartpieces());
    }
    // The heart-piece hook reported four pieces at some point.
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "heartpiece 4"), calls_.end());
}

TEST_F(ItemManagerTest, UsedUpItemsStayHeldAtCountZero) {
    pickUp("kItemHealthPotion");
    health_ = 5;
    // Drinking at 5 heals to the 12 maximum; the second use finds a count of zero and changes
    // nothing.
    items_->useItem(items_->getItem("kItemHealthPotion"));
    EXPECT_EQ(health_, 12);
    health_ = 5;
    items_->useItem(items_->getItem("kItemHealthPotion"));
    EXPECT_EQ(health_, 5);
    // The emptied potion stays in the inventory with a count of 0.
    EXPECT_TRUE(items_->playerHasItem("kItemHealthPotion"));
    EXPECT_EQ(items_->getItemCount("kItemHealthPotion"), 0);
    // A full player may not drink.
    items_->addCount(1, "kItemHealthPotion");
    health_ = 12;
    items_->useItem(items_->getItem("kItemHealthPotion"));
    EXPECT_EQ(items_->getItemCount("kItemHealthPotion"), 1);

    // Adding to an unknown id creates the item, starting at rank 1.
    items_->addCount(10, "kItemNew");
    EXPECT_EQ(items_->getItemCount("kItemNew"), 10);
    EXPECT_EQ(items_->getRankForItem("kItemNew"), 1);
    items_->setRankForItem("kItemNew", 3);
    EXPECT_EQ(items_->getRankForItem("kItemNew"), 3);
}

TEST_F(ItemManagerTest, CountsFromADamagedSlotStopAtTheLimitsInsteadOfWrapping) {
    // Counts saturate: adding to INT32_MAX stays at INT32_MAX, and subtracting from INT32_MIN
    // stays at INT32_MIN.
    items_->addCount(INT32_MAX, "kItemTimeWarp");
    items_->addCount(10, "kItemTimeWarp");
    EXPECT_EQ(items_->getItemCount("kItemTimeWarp"), INT32_MAX);
    items_->getItem("kItemTimeWarp")->updateCount(INT32_MIN);
    items_->getItem("kItemTimeWarp")->addCount(-10);
    EXPECT_EQ(items_->getItemCount("kItemTimeWarp"), INT32_MIN);
}

TEST_F(ItemManagerTest, UniquePickupsAreRecordedByTheirIdOrTheirItemID) {
    ItemInstance* gem = ItemInstance::createItem("kItemGem");
    // With no uniqueID given, the unique id falls back to the item id.
    EXPECT_EQ(gem->uniqueID(), "kItemGem");
    items_->addToInventory(gem);
    PlistValue custom = PlistValue::dict();
    custom.set("itemType", PlistValue::string("kItemCoin1"));
    custom.set("uniqueID", PlistValue::string("coin_at_gate"));
    items_->pickupUniqueItem(ItemInstance::createCustomItem(custom));
    for (const char* id : {"kItemGem", "coin_at_gate"}) EXPECT_TRUE(items_->isItemPickedUp(id)) << id;
    // An empty id, "0" and an unrecorded id all read as not picked up.
    for (const char* id : {"", "0", "other"}) EXPECT_FALSE(items_->isItemPickedUp(id)) << id;
}

TEST_F(ItemManagerTest, TimeWarpHalvesTheGlobalWarpForEightSeconds) {
    pickUp("kItemTimeWarp");
    items_->useItem(items_->getItem("kItemTimeWarp"));
    EXPECT_EQ(items_->getItemCount("kItemTimeWarp"), 0);
    // Using the warp halves the global time warp at once, then fires the ghost trail and the
    // flash, in that order.
    EXPECT_FLOAT_EQ(CCNode::node()->globalTimeWarp(), 0.5f);
    EXPECT_EQ(calls_[calls_.size() - 2], "ghostTrail");
    EXPECT_EQ(calls_.back(), "flash");
    tick(0);
    // The start frame counts no time, so 31 quarter ticks reach 7.75 s with the warp still halved,
    // and the 32nd reaches 8 s and restores 1.0 for both nodes and actions.
    for (int i = 0; i < 31; ++i) tick(0.25f);
    EXPECT_FLOAT_EQ(CCNode::node()->globalTimeWarp(), 0.5f);
    tick(0.25f);
    EXPECT_FLOAT_EQ(CCNode::node()->globalTimeWarp(), 1.0f);
    EXPECT_FLOAT_EQ(CCAction::action()->globalTimeWarp(), 1.0f);
}

TEST_F(ItemManagerTest, ResettingCancelsAPendingTimeWarpEnd) {
    items_->useItemID("kItemTimeWarp");
    EXPECT_FLOAT_EQ(CCNode::node()->globalTimeWarp(), 1.0f);  // not held: nothing happens
    pickUp("kItemTimeWarp");
    items_->useItemID("kItemTimeWarp");
    // The reset empties the inventory and cancels the scheduled end, so the warp stays at 0.5 even
    // nine seconds later.
    items_->resetItemManager();
    tick(0);
    tick(9);
    EXPECT_FLOAT_EQ(CCNode::node()->globalTimeWarp(), 0.5f);
    EXPECT_TRUE(items_->inventory().empty());
}

TEST_F(ItemManagerTest, ElementalBombHurtsEnemiesWithinReachAndAlwaysShowsItsRing) {
    struct Hit { NSObject* npc; int damage, type; };
    std::vector<Hit> hits;
    std::vector<int> meleeHits;
    CCNode* near = CCNode::node();
    CCNode* far = CCNode::node();
    // Both enemies sit right of the player at (100, 100), at distances 200 and 201, which shows
    // that a reach of exactly 200 still hits.
    near->setPosition(CGPoint{300, 100});  // exactly 200 away
    far->setPosition(CGPoint{301, 100});
    ItemHooks& hooks = items_->hooks();
    hooks.npcPosition = [](NSObject* npc) { return static_cast<CCNode*>(npc)->position(); };
    hooks.npcTakeDamage = [&](NSObject* npc, CGPoint, float, float, int damage, int type, float) {
        hits.push_back({npc, damage, type});
    };
    hooks.playMeleeHit = [&](int type, CGPoint, int) { meleeHits.push_back(type); };

    // No getAllActiveNPCs hook is set yet, but the ring still appears: radius 0 to 250 over 0.5 s
    // at the player, with red 255 and blue 0 in Fire stance.
    items_->activateItemEffect("kItemElementalBomb");
    EXPECT_EQ(ring_, (std::vector<float>{0, 250, 0.5f, 100, 100, 255, 0, 161}));

    hooks.getAllActiveNPCs = [&] { return std::vector<NSObject*>{far, near}; };
    hooks.playerStance = [] { return std::string("Frost"); };
    // In Frost stance the near enemy alone takes 2 damage of type 3, with one melee hit of the
    // same type.
    items_->activateItemEffect("kItemElementalBomb");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].npc, near);
    EXPECT_EQ(hits[0].damage, 2);
    EXPECT_EQ(hits[0].type, 3);
    EXPECT_EQ(meleeHits, std::vector<int>{3});
    EXPECT_EQ(ring_[5], 0);  // blue
    EXPECT_EQ(ring_[6], 255);
}

TEST_F(ItemManagerTest, AbilityItemsUnlockTheSlotAndThePlayerInPlay) {
    bool playerFire = false;
    items_->hooks().setFirestance_unlocked = [&](bool on) { playerFire = on; };
    pickUp("kItemFireStance");
    pickUp("kItemMelee3");
    // An ability pickup sets the GameManager's flag and also calls the hook for the player in
    // play; kItemMelee3 does not unlock plain melee.
    EXPECT_TRUE(playerFire);
    EXPECT_TRUE(game_.fireStance_unlocked());
    EXPECT_TRUE(game_.melee3_unlocked());
    EXPECT_FALSE(game_.melee_unlocked());
}

TEST_F(ItemManagerTest, AnInventoryReadsBackFromItsKeyedArchiveUnchanged) {
    pickUp("kItemTimeWarp");
    pickUp("kItemElementalBomb");
    pickUp("kItemFireStance");
    items_->addCount(4, "kItemElementalBomb");
    PlistValue custom = properties(true, false);
    custom.set("itemType", PlistValue::string("kItemShopSpecial"));
    custom.set("uniqueID", PlistValue::string("shop_1"));
    items_->addToInventory(ItemInstance::createCustomItem(custom));
    // The custom item is loaded into slot 1, slot 2 is emptied, and slot 3 is made active.
    items_->loadItem(items_->getItem("kItemShopSpecial"), 1);
    items_->insertItem(nullptr, 2);
    items_->activateQuickSlot(3);
    items_->setRankForItem("kItemTimeWarp", 2);

    KeyedArchiver archiver;
    items_->saveToEncoder(archiver);
    // An empty quick slot writes no key at all.
    EXPECT_FALSE(archiver.values().contains("quickSlot2"));
    std::string text;
    ASSERT_TRUE(archiver.archivedData(text));

    GameManager other;
    other.init();
    KeyedUnarchiver unarchiver;
    ASSERT_TRUE(unarchiver.initForReadingWithData(text));
    ItemManager* copy = other.itemManager();
    copy->setupFromDecoder(unarchiver);

    ASSERT_EQ(copy->inventory().size(), items_->inventory().size());
    for (const auto& [id, item] : items_->inventory()) {
        ItemInstance* read = copy->getItem(id);
        ASSERT_NE(read, nullptr) << id;
        EXPECT_EQ(read->count(), item->count()) << id;
        EXPECT_EQ(read->uniqueID(), item->uniqueID()) << id;
        EXPECT_EQ(read->hasOwnSetupDict(), item->hasOwnSetupDict()) << id;
        // A custom item keeps its own setup dictionary through the round trip.
        EXPECT_EQ(read->setupDict(), item->setupDict()) << id;
    }
    for (int slot = 0; slot <= 3; ++slot) {
        ItemInstance* mine = items_->getQuickSlot(slot);
        ItemInstance* read = copy->getQuickSlot(slot);
        EXPECT_EQ(read ? read->itemID() : "", mine ? mine->itemID() : "") << slot;
    }
    EXPECT_EQ(copy->activeQuickSlotNum(), 3);
    EXPECT_EQ(copy->uniqueItems(), items_->uniqueItems());
    EXPECT_EQ(copy->getRankForItem("kItemTimeWarp"), 2);
    // Reading the archive back also restores the fire-stance unlock on the other GameManager.
    EXPECT_TRUE(other.fireStance_unlocked());
}

TEST(KeyedUnarchiver, ReadsMissingOrMistypedKeysAsDefaultsAndRefusesOtherFiles) {
    KeyedArchiver archiver;
    archiver.encodeInt(7, "count");
    archiver.encodeBool(true, "flag");
    archiver.encodeFloat(0.25f, "volume");
    archiver.encodeObject(PlistValue::string("Tavik"), "name");
    KeyedUnarchiver reader(archiver.values());
    EXPECT_EQ(reader.decodeIntForKey("count"), 7);
    EXPECT_TRUE(reader.decodeBoolForKey("flag"));
    EXPECT_FLOAT_EQ(reader.decodeFloatForKey("volume"), 0.25f);
    EXPECT_EQ(reader.decodeObjectForKey("name")->asString(), "Tavik");
    // A key holding another type reads as that type's default, the same as a missing key, and a
    // missing object reads as null.
    EXPECT_EQ(reader.decodeIntForKey("name"), 0);
    EXPECT_EQ(reader.decodeIntForKey("missing"), 0);
    EXPECT_EQ(reader.decodeObjectForKey("missing"), nullptr);

    // Empty text, a plist without the archive's structure, an array and non-XML are each refused
    // with no values and one log line.
    for (const char* text : {"", "<plist><dict/></plist>", "<plist><array/></plist>", "not xml"}) {
        platform::LogCapture log;
        KeyedUnarchiver refused;
        EXPECT_FALSE(refused.initForReadingWithData(text)) << text;
        EXPECT_EQ(refused.values().size(), 0u);
        EXPECT_EQ(log.lines.size(), 1u) << text;
    }
}

}  // namespace
}  // namespace glimward
