#pragma once
// The loaded slot's inventory: held items with their counts (one entry per item id, kept at count
// 0 once used up), unique pickups taken, item ranks, the three quick slots and the active one;
// and what items do when picked up or used. Calls into the level go through hooks().
// A node only so that it can run actions (the time-warp end); it never joins a scene.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nodes/CCNode.h"
#include "ItemHooks.h"
#include "platform/PlistValue.h"

namespace glimward {

class GameManager;
class ItemInstance;
class KeyedArchiver;
class KeyedUnarchiver;

class ItemManager : public CCNode {
public:
    // The slot's health cap in health units; each completed heart adds kHeartHealth.
    static constexpr int kMaxPlayerHealth = 40;
    static constexpr int kHeartHealth = 2;
    static constexpr float kTimeWarpFactor = 0.5f;
    static constexpr float kTimeWarpSeconds = 8.0f;
    static constexpr float kBombRadius = 200.0f;
    static constexpr float kBombRingRadius = 250.0f;
    static constexpr float kBombRingSeconds = 0.5f;
    static constexpr int kBombRingZ = 161;

    // owner: the game manager whose gold, health and abilities items change (not retained).
    explicit ItemManager(GameManager* owner) : owner_(owner) {}
    ~ItemManager() override;

    GameManager* owner() const { return owner_; }
    ItemHooks& hooks() { return hooks_; }

    // Empty inventory, unique items and ranks.
    void setup();
    // Also cancels a pending time-warp end and empties the quick slots; the active number stays.
    void resetItemManager();
    void saveToEncoder(KeyedArchiver& coder) const;
    void setupFromDecoder(const KeyedUnarchiver& coder);
    // Sets the game manager's ability flags from the items held.
    void scanThroughInventory();

    // ---- picking up ----
    void createAndAddItem(const std::string& itemID);
    void addToInventory(ItemInstance* item);
    // True for the instant items (hearts, lives, coins), also when nothing happened.
    bool instantUse(const std::string& itemID);
    void pickupUniqueItem(ItemInstance* item);
    // False for "" and "0".
    bool isItemPickedUp(const std::string& uniqueID) const;
    void pickedUpNewItem(ItemInstance* item);
    void itemSpecificEvent(ItemInstance* item);

    // ---- queries ----
    // Also for an item used up to count 0.
    bool playerHasItem(const std::string& itemID) const;
    int32_t getItemCount(const std::string& itemID) const;
    ItemInstance* getItemFromInventory(const std::string& itemID) const;
    ItemInstance* getItem(const std::string& itemID) const { return getItemFromInventory(itemID); }
    // Ordered by item id, case ignored.
    std::vector<ItemInstance*> getAllUsableItems() const;
    const std::map<std::string, ItemInstance*>& inventory() const { return inventory_; }

    // ---- using ----
    void useItem(ItemInstance* item);
    void useItemID(const std::string& itemID);
    bool canUseItem(const std::string& itemID) const;
    bool activateItemEffect(const std::string& itemID);
    // Uses four heart pieces; true when the maximum health rose.
    bool consumeHeartpieces();

    // ---- quick slots: 1 to 3, 0 is the active item ----
    void loadItem(ItemInstance* item, int slot);
    void activateQuickSlot(int slot);
    ItemInstance* getQuickSlot(int slot) const;
    void insertItem(ItemInstance* item, int slot);
    void updateQuickSlots();
    int32_t activeQuickSlotNum() const { return activeQuickSlotNum_; }

    // ---- counts and ranks ----
    void addItem(ItemInstance* item);
    // Creates a count-0 entry first when the item is not held.
    void addCount(int32_t amount, const std::string& itemID);
    bool consumeItem(const std::string& itemID, int32_t amount);
    void setRankForItem(const std::string& itemID, int32_t rank);
    // 1 when none is stored or it is 0 or less.
    int32_t getRankForItem(const std::string& itemID) const;

    const platform::PlistValue& uniqueItems() const { return uniqueItems_; }
    void setUniqueItems(platform::PlistValue items) { uniqueItems_ = std::move(items); }
    const platform::PlistValue& rankKeeper() const { return rankKeeper_; }
    void setRankKeeper(platform::PlistValue ranks) { rankKeeper_ = std::move(ranks); }

private:
    void storeItem(ItemInstance* item);
    void clearInventory();
    void startTimeWarp();
    void detonateElementalBomb();
    int playerHealth() const { return hooks_.playerHealth ? hooks_.playerHealth() : 0; }

    GameManager* owner_;
    ItemHooks hooks_;
    std::map<std::string, ItemInstance*> inventory_;  // retained
    platform::PlistValue uniqueItems_ = platform::PlistValue::dict();
    platform::PlistValue rankKeeper_ = platform::PlistValue::dict();
    ItemInstance* quickSlot1_ = nullptr;  // point into the inventory
    ItemInstance* quickSlot2_ = nullptr;
    ItemInstance* quickSlot3_ = nullptr;
    ItemInstance* quickSlotActive_ = nullptr;
    int32_t activeQuickSlotNum_ = 0;
};

}  // namespace glimward
