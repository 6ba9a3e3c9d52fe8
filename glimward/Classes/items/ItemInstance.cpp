/*
 * Creates, reads and archives inventory entries. Every factory ends in the four-argument
 * createItem. Every property getter reads through setupDict, which returns the entry's own
 * dictionary or else looks the item id up in the store's catalogue again on each call.
 * encodeWithCoder writes only what objectWithCoder reads back.
 */
#include "ItemInstance.h"

#include "GameStoreManager.h"
#include "support/KeyedUnarchiver.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

ItemInstance* ItemInstance::createItem(const std::string& itemID) {
    // A null dictionary makes the catalogue supply the properties.
    return createItem(itemID, "", 1, platform::PlistValue());
}

ItemInstance* ItemInstance::createCustomItem(const platform::PlistValue& dictionary) {
    return createItem(dictionary.getString("itemType"), dictionary.getString("uniqueID"), 1, dictionary);
}

ItemInstance* ItemInstance::createItem(const std::string& itemID, const std::string& uniqueID, int32_t count,
                                       const platform::PlistValue& setupDict) {
    auto* item = new ItemInstance();
    return ccAutoreleased(item, item->initItem(itemID, uniqueID, count, setupDict));
}

// The item id must be a non-empty string. A stored setupDict that is not a dictionary is dropped,
// so that entry falls back to the catalogue.
ItemInstance* ItemInstance::objectWithCoder(const KeyedUnarchiver& coder) {
    const platform::PlistValue* itemID = coder.decodeObjectForKey("itemID");
    if (!itemID || !itemID->isString() || itemID->asString().empty()) {
        platform::logLine("ItemInstance: an archived entry without an item id is left out");
        return nullptr;
    }
    const platform::PlistValue* uniqueID = coder.decodeObjectForKey("uniqueID");
    const platform::PlistValue* setupDict = coder.decodeObjectForKey("setupDict");
    return createItem(itemID->asString(), uniqueID ? uniqueID->asString() : std::string(),
                      coder.decodeIntForKey("count"),
                      setupDict && setupDict->isDict() ? *setupDict : platform::PlistValue());
}

bool ItemInstance::initItem(const std::string& itemID, const std::string& uniqueID, int32_t count,
                            const platform::PlistValue& setupDict) {
    itemID_ = itemID;
    uniqueID_ = uniqueID;
    count_ = count;
    setupDict_ = setupDict;
    // This must follow the assignments, since isUnique reads setupDict from them: a unique
    // "kItemTimeWarp" given no unique id gets "kItemTimeWarp" as one.
    if (uniqueID_.empty() && isUnique()) uniqueID_ = itemID_;
    return true;
}

// With 3 held, consuming 2 leaves 1; asking for 5 returns false and keeps 3.
bool ItemInstance::consume(int32_t amount) {
    if (count_ < amount) return false;
    count_ -= amount;
    return true;
}

platform::PlistValue ItemInstance::setupDict() const {
    if (!setupDict_.isNull()) return setupDict_;
    return GameStoreManager::sharedState()->getSetupDictForItem(itemID_);
}

bool ItemInstance::isUsable() const { return setupDict().getBool("usable"); }
bool ItemInstance::isConsumable() const { return setupDict().getBool("consumable"); }
bool ItemInstance::isUnique() const { return setupDict().getBool("unique"); }
std::string ItemInstance::itemDescription() const { return setupDict().getString("description"); }
std::string ItemInstance::title() const { return setupDict().getString("title"); }
int ItemInstance::price() const { return setupDict().getInt("price"); }
int ItemInstance::maxCount() const { return setupDict().getInt("maxCount"); }

// A present "saleDescription" is used even when it is empty; only its absence falls back to the
// description.
std::string ItemInstance::saleDescription() const {
    const platform::PlistValue setup = setupDict();
    const platform::PlistValue* sale = setup.find("saleDescription");
    return sale ? sale->asString() : setup.getString("description");
}

std::string ItemInstance::iconName() const {
    std::string icon = setupDict().getString("iconName");
    return icon.empty() ? "icon_none.png" : icon;
}

// The count is always written. An empty unique id and a null own dictionary are left out, and
// reading back restores both as absent.
void ItemInstance::encodeWithCoder(KeyedArchiver& coder) const {
    coder.encodeObject(platform::PlistValue::string(itemID_), "itemID");
    if (!uniqueID_.empty()) coder.encodeObject(platform::PlistValue::string(uniqueID_), "uniqueID");
    coder.encodeInt(count_, "count");
    if (!setupDict_.isNull()) coder.encodeObject(setupDict_, "setupDict");
}

}  // namespace glimward
