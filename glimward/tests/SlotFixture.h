#pragma once
// A save slot kept as a readable plist (fixtures/saves/SlotLevel00N.plist: the slot that reaches
// level N) and turned back into a slot file. Both ways go through the game's own code: a slot file
// is read with the game's decoder and item manager, and a fixture reaches Documents only through
// GameManager's save, so the files the players start from are the ones the game itself writes.
//
// The fixture's keys are the slot archive's: saveName, lastLevelCompleted, highestLevelCompleted,
// health, defaultLives, playerCoins, playerManaShards, playerStatues, firstItemPurchased,
// registeredEvents, savedLevelInfo, uniqueItems, rankKeeper, activeQuickSlotNum; then "items" (item
// id to count, or to a dictionary of count and uniqueID when the unique id is not the item's own)
// and "quickSlots" (three item ids, "" for an empty slot).
#include <string>

#include "support/CCFileUtils.h"
#include "GameManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "support/KeyedUnarchiver.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace glimward::e2e {

namespace slotfixture {

inline const char* const kIntKeys[] = {"lastLevelCompleted", "highestLevelCompleted", "health", "defaultLives",
                                       "playerCoins", "playerManaShards", "playerStatues", "activeQuickSlotNum"};
inline const char* const kDictKeys[] = {"registeredEvents", "savedLevelInfo", "uniqueItems", "rankKeeper"};

inline platform::PlistValue dictOrEmpty(const platform::PlistValue* value) {
    return value && value->isDict() ? *value : platform::PlistValue::dict();
}

}  // namespace slotfixture

// The slot file at `slotFile` as a fixture; false when the game cannot read it.
inline bool readSlotAsFixture(const std::string& slotFile, platform::PlistValue& fixture) {
    using namespace slotfixture;
    KeyedUnarchiver coder;
    if (!coder.initForReadingWithFile(slotFile)) return false;
    fixture = platform::PlistValue::dict();
    const platform::PlistValue* name = coder.decodeObjectForKey("saveName");
    fixture.set("saveName", platform::PlistValue::string(name && name->isString() ? name->asString() : ""));
    for (const char* key : kIntKeys) fixture.set(key, platform::PlistValue::integer(coder.decodeIntForKey(key)));
    fixture.set("firstItemPurchased", platform::PlistValue::boolean(coder.decodeBoolForKey("firstItemPurchased")));
    for (const char* key : kDictKeys) fixture.set(key, dictOrEmpty(coder.decodeObjectForKey(key)));

    // The items as the game reads them back.
    auto* game = new GameManager;
    game->init();
    ItemManager* items = game->itemManager();
    items->setupFromDecoder(coder);
    platform::PlistValue held = platform::PlistValue::dict();
    for (const auto& [id, item] : items->inventory()) {
        if (item->uniqueID().empty() || item->uniqueID() == id) {
            held.set(id, platform::PlistValue::integer(item->count()));
        } else {
            platform::PlistValue entry = platform::PlistValue::dict();
            entry.set("count", platform::PlistValue::integer(item->count()));
            entry.set("uniqueID", platform::PlistValue::string(item->uniqueID()));
            held.set(id, std::move(entry));
        }
    }
    fixture.set("items", std::move(held));
    platform::PlistValue quick = platform::PlistValue::array();
    for (int slot = 1; slot <= 3; ++slot) {
        ItemInstance* item = items->getQuickSlot(slot);
        quick.push(platform::PlistValue::string(item ? item->itemID() : ""));
    }
    fixture.set("quickSlots", std::move(quick));
    game->release();
    return true;
}

// Puts the fixture's values into `game` as slot `slot`, the way loading that slot would.
inline void loadFixtureIntoGame(const platform::PlistValue& fixture, GameManager& game, int slot) {
    using namespace slotfixture;
    game.resetSaveSpecificValues();
    game.setCurrentSaveGame(slot);
    game.setCurrentSaveGameName(fixture.getString("saveName"));
    game.setLastLevelCompleted(fixture.getInt("lastLevelCompleted"));
    game.setHighestLevelCompleted(fixture.getInt("highestLevelCompleted"));
    game.setPlayerHealth(fixture.getInt("health"));
    game.setPlayerDefaultLives(fixture.getInt("defaultLives"));
    game.setPlayerCoins(fixture.getInt("playerCoins"));
    game.setPlayerManaShards(fixture.getInt("playerManaShards"));
    game.setPlayerStatues(fixture.getInt("playerStatues"));
    game.setFirstItemPurchased(fixture.getBool("firstItemPurchased"));
    game.setRegisteredEvents(dictOrEmpty(fixture.find("registeredEvents")));
    game.setSavedLevelInfo(dictOrEmpty(fixture.find("savedLevelInfo")));

    ItemManager* items = game.itemManager();
    const platform::PlistValue& held = fixture.get("items");
    for (std::size_t i = 0; held.isDict() && i < held.size(); ++i) {
        const platform::PlistValue& entry = held.at(i);
        const int count = entry.isDict() ? entry.getInt("count") : entry.asInt();
        const std::string unique = entry.isDict() ? entry.getString("uniqueID") : "";
        items->addItem(ItemInstance::createItem(held.keyAt(i), unique, count, platform::PlistValue()));
    }
    items->setUniqueItems(dictOrEmpty(fixture.find("uniqueItems")));
    items->setRankKeeper(dictOrEmpty(fixture.find("rankKeeper")));
    items->scanThroughInventory();
    const platform::PlistValue& quick = fixture.get("quickSlots");
    for (int slot = 1; slot <= 3 && quick.isArray() && static_cast<std::size_t>(slot) <= quick.size(); ++slot)
        if (ItemInstance* item = items->getItemFromInventory(quick.at(slot - 1).asString())) items->insertItem(item, slot);
    items->activateQuickSlot(fixture.getInt("activeQuickSlotNum"));
}

// Writes the fixture as slot `slot` of the Documents folder `documents`, with the slot's summary in
// the general file, through GameManager's own save.
inline bool writeFixtureAsSlot(const platform::PlistValue& fixture, const std::string& documents, int slot) {
    if (!fixture.isDict()) return false;
    const std::string before = CCFileUtils::documentsPath();
    CCFileUtils::setDocumentsPath(documents);
    auto* game = new GameManager;
    game->init();
    game->setSavesContainer(platform::PlistValue::dict());
    loadFixtureIntoGame(fixture, *game, slot);
    game->saveCurrentState();
    game->release();
    CCFileUtils::setDocumentsPath(before);
    return true;
}

}  // namespace glimward::e2e
