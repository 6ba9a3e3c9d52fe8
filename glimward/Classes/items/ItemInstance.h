#pragma once
// One inventory entry: an item id (a key of the shop catalogue such as "kItemTimeWarp"), an
// optional unique id, a count and optionally its own properties; without its own, the entry's
// properties come from the catalogue.
#include <algorithm>
#include <cstdint>
#include <string>

#include "support/KeyedArchiver.h"
#include "base/NSObject.h"
#include "platform/PlistValue.h"

namespace glimward {

class KeyedUnarchiver;

class ItemInstance : public NSObject, public KeyedArchivable {
public:
    static constexpr const char* kArchiveClassName = "ItemInstance";

    // All autoreleased. Count 1, no unique id, no own properties.
    static ItemInstance* createItem(const std::string& itemID);
    // Id from "itemType", unique id from "uniqueID", the dictionary as its own properties.
    static ItemInstance* createCustomItem(const platform::PlistValue& dictionary);
    // An empty uniqueID is none; setupDict null means the catalogue's.
    static ItemInstance* createItem(const std::string& itemID, const std::string& uniqueID, int32_t count,
                                    const platform::PlistValue& setupDict);
    // Read back from an archive; null when the entry has no item id.
    static ItemInstance* objectWithCoder(const KeyedUnarchiver& coder);

    // A unique item given no unique id takes its item id as one.
    bool initItem(const std::string& itemID, const std::string& uniqueID, int32_t count,
                  const platform::PlistValue& setupDict);

    const std::string& itemID() const { return itemID_; }
    const std::string& uniqueID() const { return uniqueID_; }
    int32_t count() const { return count_; }
    // Saturating: a count read from a damaged slot file never wraps round.
    void addCount(int32_t amount) {
        count_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{count_} + amount, INT32_MIN, INT32_MAX));
    }
    // False and nothing changed when fewer are held than asked.
    bool consume(int32_t amount);
    void updateCount(int32_t count) { count_ = count; }

    // The entry's own properties, else the store's catalogue entry (null for an unknown id).
    platform::PlistValue setupDict() const;
    void setSetupDict(platform::PlistValue setupDict) { setupDict_ = std::move(setupDict); }
    bool hasOwnSetupDict() const { return !setupDict_.isNull(); }

    bool isUsable() const;
    bool isConsumable() const;
    bool isUnique() const;
    std::string itemDescription() const;
    // "description" when the entry has no sale text.
    std::string saleDescription() const;
    std::string title() const;
    // "icon_none.png" when missing or empty.
    std::string iconName() const;
    int price() const;
    int maxCount() const;

    const char* archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(KeyedArchiver& coder) const override;

private:
    std::string itemID_;
    std::string uniqueID_;
    int32_t count_ = 0;
    platform::PlistValue setupDict_;
};

}  // namespace glimward
