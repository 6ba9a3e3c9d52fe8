/*
 * Builds a shop trigger from its level entry: the shopkeeper's message, the backdrop name and a
 * list of wares. Each ware is created once here and retained by the trigger until the destructor
 * releases it.
 */
#include "TriggerShop.h"

#include "ItemInstance.h"
#include "LevelValues.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerShop* TriggerShop::createTriggerShop(const platform::PlistValue& element) {
    auto* trigger = new TriggerShop();
    return ccAutoreleased(trigger, trigger->initTriggerShop(element));
}

bool TriggerShop::initTriggerShop(const platform::PlistValue& element) {
    if (!init()) return false;
    setType(kBlockShop);
    shopKeepMessage_ = levelString(element, "shopKeepMessage");
    // Only a missing key gives "frost"; a key that is present keeps whatever string it holds.
    shopImg_ = element.contains("shopImg") ? levelString(element, "shopImg") : std::string("frost");
    readWares(element.get("shopItems"));
    commonSetup(element);
    return true;
}

TriggerShop::~TriggerShop() {
    for (ItemInstance* item : shopItems_) item->release();
}

void TriggerShop::readWares(const platform::PlistValue& wares) {
    if (!wares.isDict()) return;
    // Numbered entries up to the entry count: a gap in the numbering drops the last wares.
    const size_t count = wares.size();
    for (size_t i = 0; i < count; ++i) {
        const platform::PlistValue& entry = wares.get("shopItem_" + std::to_string(i));
        if (!entry.isDict()) continue;
        const std::string type = entry.getString("itemType");
        // An entry with itemType "custom" is built from the whole entry; any other itemType is
        // passed on as a type name.
        ItemInstance* item = type == "custom" ? ItemInstance::createCustomItem(entry) : ItemInstance::createItem(type);
        if (!item) continue;
        // This retain pairs with the release in the destructor, and the vector holds only items
        // that were built successfully.
        item->retain();
        shopItems_.push_back(item);
    }
}

}  // namespace glimward
