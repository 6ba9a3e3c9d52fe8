#pragma once
// The loot table of an enemy, a destructible block or a container: built from the level's drop
// dictionary, it builds its pickups (asleep) and nested droppers at once, chooses what will drop,
// spawns the chosen ones at a point on request and chooses anew when its owner is reset.
//   "single": the dictionary is the one item's definition; its "chance" decides.
//   "multiple": "items" holds item definitions and nested droppers; between "itemsToPickMin" and
//   "itemsToPickMax" different entries are chosen, "evenCountChance" picking how the count is drawn.
#include <functional>
#include <string>
#include <vector>

#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "platform/PlistValue.h"

namespace glimward {

class ItemDropperPickup;

class ItemDropper : public NSObject {
public:
    // Builds the pickup of an item definition: an autoreleased engine object that is an
    // ItemDropperPickup, or null when there is none to build (a unique pickup already taken).
    using ItemFactory = std::function<NSObject*(const platform::PlistValue& itemDefinition)>;
    // The play layer installs its item factory; without one no pickup is built.
    static void setItemFactory(ItemFactory factory);

    // Autoreleased; null (one log line) for an unknown "dropType".
    static ItemDropper* createItemDropper(const platform::PlistValue& dropDictionary);
    ~ItemDropper() override;
    bool initItemDropper(const platform::PlistValue& dropDictionary);

    // Chooses anew from the built objects.
    void selectRandomItems();
    // Each chosen pickup, unless taken meanwhile, is placed, filed, woken and activated; a chosen
    // nested dropper spawns its own choice at the same point.
    void spawnItemsAtPosition(CGPoint position);
    // Resets every built object, then chooses anew.
    void resetObject();

    float chance() const { return chance_; }
    void setChance(float chance) { chance_ = chance; }
    // The built objects and the chosen ones, in order.
    size_t builtCount() const { return built_.size(); }
    std::vector<NSObject*> itemsToSpawn() const;

    // The count a "multiple" dropper draws, capped at its number of entries.
    static int drawPickCount(int min, int max, bool evenCountChance, int entries);

private:
    struct Entry {
        NSObject* object = nullptr;  // retained
        ItemDropper* dropper = nullptr;
        ItemDropperPickup* pickup = nullptr;
        float chance() const;
    };

    bool generateItemsFromDict(const platform::PlistValue& dictionary);
    bool addSpawnObjectFromDict(const platform::PlistValue& entry);
    void chooseSingle();
    void chooseMultiple();
    bool canReachUnchosen(const std::vector<bool>& chosen, double chosenChance) const;

    bool multiple_ = false;
    int pickMin_ = 0, pickMax_ = 0;
    bool evenCountChance_ = false;
    std::vector<Entry> built_;
    std::vector<size_t> itemsToSpawn_;
    float chance_ = 0;
};

}  // namespace glimward
