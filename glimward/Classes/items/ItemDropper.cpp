/*
 * Builds a loot table from a drop dictionary and keeps its choice of what drops. initItemDropper
 * reads the type and pick settings and builds every entry at once: nested "multiple" droppers
 * recursively, pickups through the shared item factory. It then makes a choice. built_ owns each
 * entry through a retain that the destructor releases, and itemsToSpawn_ holds indices into built_
 * in the order they were chosen. Spawning and resetting walk down through nested droppers, and a
 * nested dropper makes its own choice again each time its parent chooses it.
 */
#include "ItemDropper.h"

#include <algorithm>
#include <cmath>

#include "GameRandom.h"
#include "ItemDropperPickup.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// A function-local static, so a single factory serves every dropper and exists even before
// setItemFactory is first called.
ItemDropper::ItemFactory& itemFactory() {
    static ItemDropper::ItemFactory factory;
    return factory;
}

// Draws that fall past every entry are drawn again; data whose chances are all but zero would
// otherwise keep the loader spinning.
constexpr int kMaxMissedDraws = 10000;

}  // namespace

void ItemDropper::setItemFactory(ItemFactory factory) { itemFactory() = std::move(factory); }

float ItemDropper::Entry::chance() const { return dropper ? dropper->chance() : pickup->chance(); }

ItemDropper* ItemDropper::createItemDropper(const platform::PlistValue& dropDictionary) {
    auto* dropper = new ItemDropper();
    return ccAutoreleased(dropper, dropper->initItemDropper(dropDictionary));
}

ItemDropper::~ItemDropper() {
    for (Entry& entry : built_) entry.object->release();
}

bool ItemDropper::initItemDropper(const platform::PlistValue& dropDictionary) {
    const std::string dropType = dropDictionary.getString("dropType");
    if (dropType != "single" && dropType != "multiple") {
        platform::logLine("Selection. Unknown item drop type: " + dropType);
        return false;
    }
    multiple_ = dropType == "multiple";
    pickMin_ = dropDictionary.getInt("itemsToPickMin");
    pickMax_ = dropDictionary.getInt("itemsToPickMax");
    evenCountChance_ = dropDictionary.getBool("evenCountChance");
    chance_ = dropDictionary.getFloat("chance");
    if (!generateItemsFromDict(dropDictionary)) return false;
    selectRandomItems();
    return true;
}

bool ItemDropper::generateItemsFromDict(const platform::PlistValue& dictionary) {
    // A "single" dictionary is itself the item's definition and builds one entry through the
    // factory.
    if (!multiple_) return addSpawnObjectFromDict(dictionary);
    const platform::PlistValue& items = dictionary.get("items");
    // A nested dropper that fails stops the loop and fails this dropper, and with it every
    // enclosing one.
    for (size_t i = 0; i < items.size(); ++i)
        if (!addSpawnObjectFromDict(items.at(i))) return false;
    return true;
}

bool ItemDropper::addSpawnObjectFromDict(const platform::PlistValue& entry) {
    // Only "multiple" entries nest; an entry with any other drop type goes to the item factory.
    if (entry.getString("dropType") == "multiple") {
        ItemDropper* nested = createItemDropper(entry);
        if (!nested) return false;
        nested->retain();
        built_.push_back(Entry{nested, nested, nullptr});
        return true;
    }
    NSObject* object = itemFactory() ? itemFactory()(entry) : nullptr;
    // When no factory is installed, or it has no pickup to build, the entry is left out without
    // failing the dropper.
    if (!object) return true;
    auto* pickup = dynamic_cast<ItemDropperPickup*>(object);
    if (!pickup) {
        platform::logLine("ItemDropper: the item factory built something that cannot drop; left out");
        return true;
    }
    // Built asleep, a pickup stays inert until spawnItemsAtPosition wakes it.
    pickup->setDefaultSleeping(true);
    object->retain();
    built_.push_back(Entry{object, nullptr, pickup});
    return true;
}

std::vector<NSObject*> ItemDropper::itemsToSpawn() const {
    std::vector<NSObject*> objects;
    for (size_t index : itemsToSpawn_) objects.push_back(built_[index].object);
    return objects;
}

void ItemDropper::selectRandomItems() {
    itemsToSpawn_.clear();
    if (multiple_)
        chooseMultiple();
    else
        chooseSingle();
}

void ItemDropper::chooseSingle() {
    if (built_.empty()) return;
    // The entry drops when its chance reaches the draw: a chance of 0.25 drops on a draw of 0.1
    // but not on 0.6.
    if (built_[0].chance() >= randomUnitDraw()) itemsToSpawn_.push_back(0);
}

// Both bounds are first clamped to 0 through entries, so min 2 and max 5 with 3 entries become 2
// and 3. Equal bounds give that count with no draw; the even case rounds a uniform draw between
// the bounds.
int ItemDropper::drawPickCount(int min, int max, bool evenCountChance, int entries) {
    // More entries asked for than exist count as all of them.
    min = std::clamp(min, 0, entries);
    max = std::clamp(max, 0, entries);
    int count = max;
    if (max != min)
        count = evenCountChance ? static_cast<int>(std::lround(randomFloatBetween(static_cast<float>(min),
                                                                                  static_cast<float>(max))))
                                : weightedRandomCount(static_cast<float>(min), static_cast<float>(max));
    return std::clamp(count, 0, entries);
}

// Tells chooseMultiple whether another draw could still pick something, so it can stop. With
// chances 0 and 0.5 and the second entry chosen, the running total only turns positive at a chosen
// entry, so the answer is false.
bool ItemDropper::canReachUnchosen(const std::vector<bool>& chosen, double chosenChance) const {
    if (chosenChance >= 1) return std::find(chosen.begin(), chosen.end(), false) != chosen.end();
    // A draw lands on the first unchosen entry at or after the entry whose running total passes it.
    double total = 0;
    for (size_t k = 0; k < built_.size(); ++k) {
        total += built_[k].chance();
        if (total > 0 && !chosen[k]) return true;
    }
    return false;
}

void ItemDropper::chooseMultiple() {
    const int count = drawPickCount(pickMin_, pickMax_, evenCountChance_, static_cast<int>(built_.size()));
    std::vector<bool> chosen(built_.size(), false);
    double chosenChance = 0;
    int missed = 0;
    while (static_cast<int>(itemsToSpawn_.size()) < count && canReachUnchosen(chosen, chosenChance)) {
        size_t pick = built_.size();
        if (chosenChance >= 1) {
            // The scaled total is infinite: the first entry not yet chosen takes the draw.
            pick = static_cast<size_t>(std::find(chosen.begin(), chosen.end(), false) - chosen.begin());
        } else {
            const double draw = randomUnitDraw();
            double total = 0;
            for (size_t k = 0; k < built_.size(); ++k) {
                // After that pick the divisor is 0.7, so the totals become about 0.71, 1.14 and
                // 1.43, and a draw of 0.6 takes the first entry.
                total += built_[k].chance() / (1 - chosenChance);
                if (draw <= total && !chosen[k]) {
                    pick = k;
                    break;
                }
            }
        }
        // A draw that reaches no unchosen entry misses and is drawn again; after kMaxMissedDraws
        // misses, the choice keeps fewer than count entries.
        if (pick == built_.size()) {
            if (++missed == kMaxMissedDraws) {
                platform::logLine("ItemDropper: chances too small to choose every entry asked for");
                break;
            }
            continue;
        }
        chosen[pick] = true;
        itemsToSpawn_.push_back(pick);
        chosenChance += built_[pick].chance();
        // A chosen nested dropper makes its own choice at this moment.
        if (built_[pick].dropper) built_[pick].dropper->selectRandomItems();
    }
}

void ItemDropper::spawnItemsAtPosition(CGPoint position) {
    for (size_t index : itemsToSpawn_) {
        const Entry& entry = built_[index];
        if (entry.dropper) {
            entry.dropper->spawnItemsAtPosition(position);
            continue;
        }
        // A unique pickup taken since it was chosen is not spawned.
        if (entry.pickup->isUniquePickedUp()) continue;
        // Placed first so that filing uses the section of the new position; woken before it is
        // activated.
        entry.pickup->placeAt(position);
        entry.pickup->fileInSectionWithoutActivation();
        entry.pickup->setSleeping(false);
        entry.pickup->activateObject(0);
    }
}

void ItemDropper::resetObject() {
    // Nested droppers reset their own entries and choose anew; this dropper then makes its own
    // choice at the end.
    for (Entry& entry : built_) {
        if (entry.dropper)
            entry.dropper->resetObject();
        else
            entry.pickup->resetObject();
    }
    selectRandomItems();
}

}  // namespace glimward
