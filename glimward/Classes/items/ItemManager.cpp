/*
 * Keeps the player's held items as retained ItemInstance objects keyed by item id, plus
 * dictionaries of taken unique pickups and item ranks, and three quick-slot pointers into that map
 * with one active. A pickup runs addToInventory, then instantUse, which spends coins, hearts and
 * lives on the spot, then pickupUniqueItem, then either raises the held entry's count or stores
 * the item, fills an empty quick slot and fires item hooks. Using an item consumes one if it is
 * consumable and then dispatches to the health, time-warp or bomb effect. Loading must rebuild the
 * inventory before the quick slots are resolved from it by item id.
 */
#include "ItemManager.h"

#include <algorithm>
#include <cctype>

#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "CCSendMessages.h"
#include "support/CGPointExtension.h"
#include "GameManager.h"
#include "ItemInstance.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Items used up the moment they are picked up.
struct InstantItem {
    const char* itemID;
    // Gold given to the player; 0 gives none.
    int gold;
    bool heals;
};
// Matched by exact id in instantUse; a matched item is never stored in the inventory.
const InstantItem kInstantItems[] = {
    {"kItemHealth", 0, true}, {"kItemLife", 0, false},  {"kItemCoin1", 1, false},   {"kItemCoin2", 2, false},
    {"kItemCoin5", 5, false}, {"kItemCoin10", 10, false}, {"kItemCoin20", 20, false},
};
// Health units a health pickup adds, and only while the player is below the cap.
constexpr int kHealthPickupHealth = 2;
// Pieces spent by each consumeHeartpieces call.
constexpr int kHeartPiecesPerHeart = 4;
constexpr int kBombDamage = 2;
// Damage-type values passed with bomb hits, chosen by the player's stance.
constexpr int kFireMeleeDamage = 2;
constexpr int kFrostMeleeDamage = 3;

// Both "" and "0" mean the item has no unique id.
bool isNoID(const std::string& id) { return id.empty() || id == "0"; }

std::string lowercase(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Releases every retained entry.
ItemManager::~ItemManager() { clearInventory(); }

// Quick slots are emptied here too, but activeQuickSlotNum_ keeps its value.
void ItemManager::setup() {
    clearInventory();
    uniqueItems_ = platform::PlistValue::dict();
    rankKeeper_ = platform::PlistValue::dict();
}

void ItemManager::clearInventory() {
    // The slots point into entries that are about to be released, so they are cleared first to
    // leave no dangling pointer.
    quickSlot1_ = quickSlot2_ = quickSlot3_ = quickSlotActive_ = nullptr;
    for (auto& entry : inventory_) entry.second->release();
    inventory_.clear();
}

void ItemManager::resetItemManager() {
    // Cancels a pending time-warp end, which is scheduled with this node as its target.
    stopAllActions();
    setup();
}

void ItemManager::storeItem(ItemInstance* item) {
    // Retains before releasing the old entry, so storing the instance already held under this id
    // cannot free it.
    item->retain();
    // operator[] creates a null entry for a new id, so the release below only runs when replacing
    // an item.
    ItemInstance*& stored = inventory_[item->itemID()];
    if (stored) stored->release();
    stored = item;
}

// ---- the slot file ----

void ItemManager::saveToEncoder(KeyedArchiver& coder) const {
    platform::PlistValue inventory = platform::PlistValue::dict();
    // Each entry is archived whole under its item id.
    for (const auto& entry : inventory_) inventory.set(entry.first, KeyedArchiver::archivedObject(*entry.second));
    coder.encodeObject(inventory, "inventory");
    coder.encodeObject(uniqueItems_, "uniqueItems");
    coder.encodeObject(rankKeeper_, "rankKeeper");
    coder.encodeInt(activeQuickSlotNum_, "activeQuickSlotNum");
    const char* const keys[] = {"quickSlot1", "quickSlot2", "quickSlot3"};
    // Only slots that hold an item are written; a missing key loads as an empty slot.
    for (int slot = 1; slot <= 3; ++slot)
        if (ItemInstance* item = getQuickSlot(slot))
            coder.encodeObject(platform::PlistValue::string(item->itemID()), keys[slot - 1]);
}

void ItemManager::setupFromDecoder(const KeyedUnarchiver& coder) {
    clearInventory();
    // Unique items reset here are restored below only when an inventory was saved.
    uniqueItems_ = platform::PlistValue::dict();
    if (const platform::PlistValue* inventory = coder.decodeObjectForKey("inventory")) {
        for (size_t i = 0; i < inventory->size(); ++i) {
            // Filed by the entry's own id, so that a quick slot naming it finds it whatever the key.
            if (ItemInstance* item = KeyedUnarchiver::decodeArchivedObject<ItemInstance>(inventory->at(i)))
                storeItem(item);
        }
        const platform::PlistValue* unique = coder.decodeObjectForKey("uniqueItems");
        // Unique items are read only inside the inventory branch; a file without an inventory
        // leaves them empty.
        if (unique && unique->isDict()) uniqueItems_ = *unique;
    }
    const platform::PlistValue* ranks = coder.decodeObjectForKey("rankKeeper");
    // A missing or non-dictionary rank keeper falls back to an empty one.
    rankKeeper_ = ranks && ranks->isDict() ? *ranks : platform::PlistValue::dict();
    // Restores the ability flags from the rebuilt inventory before the quick slots are resolved.
    scanThroughInventory();
    activeQuickSlotNum_ = coder.decodeIntForKey("activeQuickSlotNum");
    const char* const keys[] = {"quickSlot1", "quickSlot2", "quickSlot3"};
    for (int slot = 1; slot <= 3; ++slot) {
        const platform::PlistValue* itemID = coder.decodeObjectForKey(keys[slot - 1]);
        // An id that is not in the inventory gives null, so that slot stays empty.
        if (itemID && itemID->isString()) insertItem(getItemFromInventory(itemID->asString()), slot);
    }
    // Turns the saved number back into the active pointer; 0 or a number outside 1 to 3 leaves it
    // null.
    activateQuickSlot(activeQuickSlotNum_);
}

void ItemManager::scanThroughInventory() {
    for (const auto& entry : inventory_) {
        // Flags are only ever set to true here, never cleared.
        if (entry.first == "kItemFireStance") owner_->setFireStance_unlocked(true);
        if (entry.first == "kItemMelee") owner_->setMelee_unlocked(true);
        if (entry.first == "kItemMelee3") owner_->setMelee3_unlocked(true);
    }
}

// ---- picking up ----

void ItemManager::createAndAddItem(const std::string& itemID) { addToInventory(ItemInstance::createItem(itemID)); }

void ItemManager::addToInventory(ItemInstance* item) {
    // Null is ignored; an instant item is used up and the passed instance is neither stored nor
    // retained here.
    if (!item || instantUse(item->itemID())) return;
    // The unique id is recorded even when the item id is already held.
    pickupUniqueItem(item);
    // A repeat pickup adds one to the held entry and the new instance is not stored. For example,
    // holding 2 of an item and picking up another gives a count of 3.
    if (ItemInstance* held = getItemFromInventory(item->itemID())) {
        held->addCount(1);
        itemSpecificEvent(held);
        return;
    }
    storeItem(item);
    pickedUpNewItem(item);
    itemSpecificEvent(item);
}

bool ItemManager::instantUse(const std::string& itemID) {
    for (const InstantItem& instant : kInstantItems) {
        if (itemID != instant.itemID) continue;
        if (instant.gold > 0) owner_->addGoldToPlayer(instant.gold);
        if (instant.heals) {
            // The game manager's playerHealth acts as the cap, which consumeHeartpieces raises.
            // For example, health 5 under a cap of 8 passes 7 to the hook.
            const int health = playerHealth();
            if (health < owner_->playerHealth() && hooks_.updatePlayerHealth)
                hooks_.updatePlayerHealth(health + kHealthPickupHealth);
        }
        // Returns true for any listed id, even when nothing changed, as with kItemLife.
        return true;
    }
    return false;
}

void ItemManager::pickupUniqueItem(ItemInstance* item) {
    // Recorded as true in the dictionary; picking up the same unique id twice changes nothing.
    if (!isNoID(item->uniqueID())) uniqueItems_.set(item->uniqueID(), platform::PlistValue::boolean(true));
}

bool ItemManager::isItemPickedUp(const std::string& uniqueID) const {
    // Ids "" and "0" never count as picked up.
    return !isNoID(uniqueID) && uniqueItems_.getBool(uniqueID);
}

void ItemManager::pickedUpNewItem(ItemInstance* item) {
    // Items that are not usable never enter a quick slot.
    if (!item->isUsable()) return;
    // Fills the first empty slot of the three; when all three are full, the item is held but not
    // slotted.
    if (!quickSlot1_)
        quickSlot1_ = item;
    else if (!quickSlot2_)
        quickSlot2_ = item;
    else if (!quickSlot3_)
        quickSlot3_ = item;
    // The hook is called even when no slot changed.
    updateQuickSlots();
    // The first usable item becomes active when nothing is, but activeQuickSlotNum_ is left
    // unchanged.
    if (!quickSlotActive_) quickSlotActive_ = quickSlot1_;
}

void ItemManager::itemSpecificEvent(ItemInstance* item) {
    const std::string& itemID = item->itemID();
    // Each unlock notifies the level hook and sets the same game-manager flag that
    // scanThroughInventory restores on load.
    if (itemID == "kItemFireStance") {
        if (hooks_.setFirestance_unlocked) hooks_.setFirestance_unlocked(true);
        if (hooks_.showFireShield) hooks_.showFireShield();
        owner_->setFireStance_unlocked(true);
    } else if (itemID == "kItemMelee") {
        if (hooks_.setMelee_unlocked) hooks_.setMelee_unlocked(true);
        owner_->setMelee_unlocked(true);
    } else if (itemID == "kItemMelee3") {
        if (hooks_.setMelee3_unlocked) hooks_.setMelee3_unlocked(true);
        owner_->setMelee3_unlocked(true);
    } else if (itemID == "kItemHeartPiece") {
        // Passes the held count after this pickup.
        if (hooks_.pickupHeartpiece) hooks_.pickupHeartpiece(item->count());
    }
    // Runs for every stored pickup, repeats included.
    if (hooks_.checkForItemSensitiveActivation) hooks_.checkForItemSensitiveActivation(itemID);
}

// ---- queries ----

bool ItemManager::playerHasItem(const std::string& itemID) const { return inventory_.count(itemID) != 0; }

int32_t ItemManager::getItemCount(const std::string& itemID) const {
    ItemInstance* item = getItemFromInventory(itemID);
    // Returns 0 for an item id that is not held.
    return item ? item->count() : 0;
}

ItemInstance* ItemManager::getItemFromInventory(const std::string& itemID) const {
    auto it = inventory_.find(itemID);
    return it == inventory_.end() ? nullptr : it->second;
}

std::vector<ItemInstance*> ItemManager::getAllUsableItems() const {
    std::vector<ItemInstance*> usable;
    for (const auto& entry : inventory_)
        if (entry.second->isUsable()) usable.push_back(entry.second);
    // Sorts by lowercased id, while map order compares raw bytes. For example, "kItemb" comes
    // before "kItemC" here, though "C" sorts before "b" by byte. The stable sort keeps map order
    // for ids that differ only in case.
    std::stable_sort(usable.begin(), usable.end(), [](ItemInstance* a, ItemInstance* b) {
        return lowercase(a->itemID()) < lowercase(b->itemID());
    });
    return usable;
}

// ---- using ----

void ItemManager::useItem(ItemInstance* item) {
    // Null is ignored; canUseItem can block the use before anything is consumed.
    if (!item || !canUseItem(item->itemID())) return;
    // A failed consume stops the effect.
    if (item->isConsumable() && !item->consume(1)) return;
    activateItemEffect(item->itemID());
}

// Unlike useItem, this skips the canUseItem check.
void ItemManager::useItemID(const std::string& itemID) {
    ItemInstance* item = getItemFromInventory(itemID);
    if (!item) return;
    if (item->isConsumable() && !item->consume(1)) return;
    activateItemEffect(itemID);
}

bool ItemManager::canUseItem(const std::string& itemID) const {
    // A health potion is usable only below the cap; every other id always passes.
    if (itemID == "kItemHealthPotion") return playerHealth() < owner_->playerHealth();
    return true;
}

bool ItemManager::activateItemEffect(const std::string& itemID) {
    if (itemID == "kItemHealthPotion") {
        // Sets health to the cap.
        if (hooks_.updatePlayerHealth) hooks_.updatePlayerHealth(owner_->playerHealth());
    } else if (itemID == "kItemTimeWarp") {
        startTimeWarp();
    } else if (itemID == "kItemElementalBomb") {
        detonateElementalBomb();
    }
    // Returns true for every id, including ids with no effect.
    return true;
}

void ItemManager::startTimeWarp() {
    if (hooks_.activateGhostTrail) hooks_.activateGhostTrail();
    if (hooks_.setGlobalTimeWarpImmune) hooks_.setGlobalTimeWarpImmune(true);
    // Slows the world by kTimeWarpFactor (0.5), while the hook above keeps the player immune.
    owner_->updateGlobalTimeWarp(kTimeWarpFactor);
    if (hooks_.updateTimeWarp) hooks_.updateTimeWarp(1.0f);
    if (hooks_.lightningFlash) hooks_.lightningFlash();
    // The delay keeps the action default, immune to the warp it ends, so it lasts the full time.
    auto* end = CCSendMessages::actionWithTarget(owner_);
    // After kTimeWarpSeconds (8), the game manager's resetGlobalTimeWarp ends the warp. The action
    // targets this manager, so stopAllActions on it cancels the end.
    end->addMessage().call(&GameManager::resetGlobalTimeWarp);
    CCActionManager::sharedManager()->addAction(
        CCSequence::actions(CCDelayTime::actionWithDuration(kTimeWarpSeconds), end), this, false);
}

void ItemManager::detonateElementalBomb() {
    // Missing hooks fall back to the point (0, 0).
    const CGPoint origin = hooks_.playerPosition ? hooks_.playerPosition() : CGPoint{};
    // The fire stance picks the fire damage type; any other stance, or a missing hook, picks
    // frost.
    const bool fire = hooks_.playerStance && hooks_.playerStance() == "Fire";
    const int damageType = fire ? kFireMeleeDamage : kFrostMeleeDamage;
    std::vector<NSObject*> npcs = hooks_.getAllActiveNPCs ? hooks_.getAllActiveNPCs() : std::vector<NSObject*>();
    // Held through the blasts: a hit may take an enemy out of the play layer.
    for (NSObject* npc : npcs) npc->retain();
    for (NSObject* npc : npcs) {
        const CGPoint position = hooks_.npcPosition ? hooks_.npcPosition(npc) : CGPoint{};
        // Only NPCs within kBombRadius (200) are hit. An NPC at distance 230 is skipped, though it
        // lies inside the 250 ring drawn below.
        if (ccpDistance(origin, position) > kBombRadius) continue;
        if (hooks_.npcTakeDamage) hooks_.npcTakeDamage(npc, origin, 0, 0, kBombDamage, damageType, 0);
        if (hooks_.playMeleeHit) hooks_.playMeleeHit(damageType, position, 0);
    }
    for (NSObject* npc : npcs) npc->release();
    // The ring is red for fire and blue otherwise.
    if (hooks_.addCircleAlert)
        hooks_.addCircleAlert(0, kBombRingRadius, kBombRingSeconds, origin,
                              fire ? ccColor3B{255, 0, 0} : ccColor3B{0, 0, 255}, kBombRingZ);
}

bool ItemManager::consumeHeartpieces() {
    // The four pieces are consumed before the cap check, so at the cap they are spent and false is
    // returned.
    if (!consumeItem("kItemHeartPiece", kHeartPiecesPerHeart)) return false;
    if (owner_->playerHealth() >= kMaxPlayerHealth) return false;
    // For example, 38 rises to 40 with kHeartHealth 2.
    owner_->setPlayerHealth(owner_->playerHealth() + kHeartHealth);
    return true;
}

// ---- quick slots ----

void ItemManager::loadItem(ItemInstance* item, int slot) {
    // Nothing happens when the slot already holds this item.
    if (getQuickSlot(slot) == item) return;
    // Keeps the active pointer in step when loading into the active slot.
    if (slot == activeQuickSlotNum_) quickSlotActive_ = item;
    insertItem(item, slot);
}

void ItemManager::activateQuickSlot(int slot) {
    // Slot 0 keeps the current active item; a number outside 0 to 3 makes it null but is still
    // stored.
    quickSlotActive_ = getQuickSlot(slot);
    activeQuickSlotNum_ = slot;
}

ItemInstance* ItemManager::getQuickSlot(int slot) const {
    switch (slot) {
        case 0: return quickSlotActive_;
        case 1: return quickSlot1_;
        case 2: return quickSlot2_;
        case 3: return quickSlot3_;
        default: return nullptr;
    }
}

// Numbers other than 1 to 3 are ignored, and the active pointer is not updated; loadItem does
// that.
void ItemManager::insertItem(ItemInstance* item, int slot) {
    if (slot == 1) quickSlot1_ = item;
    if (slot == 2) quickSlot2_ = item;
    if (slot == 3) quickSlot3_ = item;
}

void ItemManager::updateQuickSlots() {
    if (hooks_.updateQuickSlots) hooks_.updateQuickSlots();
}

// ---- counts and ranks ----

void ItemManager::addItem(ItemInstance* item) {
    if (!item) return;
    // When the item is already held, counts are merged and the passed instance is not stored.
    if (ItemInstance* held = getItemFromInventory(item->itemID()))
        held->addCount(item->count());
    else
        storeItem(item);
}

void ItemManager::addCount(int32_t amount, const std::string& itemID) {
    ItemInstance* held = getItemFromInventory(itemID);
    if (!held) {
        // A fresh entry starts at 0, so after this call its count equals amount.
        held = ItemInstance::createItem(itemID, "", 0, platform::PlistValue());
        storeItem(held);
    }
    held->addCount(amount);
}

bool ItemManager::consumeItem(const std::string& itemID, int32_t amount) {
    ItemInstance* held = getItemFromInventory(itemID);
    // False when the item is not held.
    return held && held->consume(amount);
}

void ItemManager::setRankForItem(const std::string& itemID, int32_t rank) {
    rankKeeper_.set(itemID, platform::PlistValue::integer(rank));
}

int32_t ItemManager::getRankForItem(const std::string& itemID) const {
    const int rank = rankKeeper_.getInt(itemID, 0);
    // A missing or non-positive rank reads as 1; for example, stored 0 gives 1 and stored 3 gives
    // 3.
    return rank > 0 ? rank : 1;
}

}  // namespace glimward
