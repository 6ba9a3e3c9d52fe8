#pragma once
// An action trigger that opens the gold shop with its own wares, the shopkeeper's message and the
// shop's backdrop; usable any number of times. The wares are built once, when the level is read.
#include <string>
#include <vector>

#include "ActionTrigger.h"

namespace glimward {

class ItemInstance;

class TriggerShop : public ActionTrigger {
public:
    // Autoreleased. "shopItems" holds entries "shopItem_0", "shopItem_1", ... read for i below the
    // number of entries; an entry whose item cannot be built is left out.
    static TriggerShop* createTriggerShop(const platform::PlistValue& element);
    bool initTriggerShop(const platform::PlistValue& element);
    ~TriggerShop() override;

    const std::vector<ItemInstance*>& shopItems() const { return shopItems_; }
    const std::string& shopKeepMessage() const { return shopKeepMessage_; }
    // "frost" when the entry names none.
    const std::string& shopImg() const { return shopImg_; }

private:
    void readWares(const platform::PlistValue& wares);

    std::vector<ItemInstance*> shopItems_;  // retained
    std::string shopKeepMessage_;
    std::string shopImg_;
};

}  // namespace glimward
