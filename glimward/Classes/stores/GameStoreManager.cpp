/*
 * Sells and tracks store features against a catalogue it does not own. setup loads the store file,
 * points shopItems_ at the catalogue manager's flattened dictionary, and then builds the
 * per-category arrays that the category queries read. Gold spending and item ranks go through the
 * game manager, either the one given or the shared one. Only playerGold_, storeData_ and newItems_
 * are archived; unlocks and new-item marks change memory, and the purchase methods save right
 * after.
 */
#include "GameStoreManager.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "FileSaveManager.h"
#include "GameManager.h"
#include "GameStatsManager.h"
#include "ItemManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"

namespace glimward {

namespace {

// The only categories sortCategories groups; getAllItemsForCategory returns null for any other.
const char* const kCategories[] = {"powerups", "consumable", "icons"};

const platform::PlistValue& emptyCatalogue() {
    // Answers shopItems() before useCatalogue has been called.
    static const platform::PlistValue empty = platform::PlistValue::dict();
    return empty;
}

platform::PlistValue dictOrEmpty(const platform::PlistValue* value) {
    return value && value->isDict() ? *value : platform::PlistValue::dict();
}

}  // namespace

GameStoreManager* GameStoreManager::sharedState() {
    static GameStoreManager* const instance = [] {
        auto* manager = new GameStoreManager;
        manager->init();
        return manager;
    }();
    return instance;
}

bool GameStoreManager::init() {
    if (!GManager::init()) return false;
    dataFile_ = kDataFile;
    return true;
}

GameManager* GameStoreManager::game() const { return game_ ? game_ : GameManager::sharedState(); }

void GameStoreManager::setup() {
    // The groups are built from whatever the catalogue store holds at this moment; after another
    // useCatalogue, sortCategories must run again.
    GManager::setup();
    useCatalogue(&FileSaveManager::sharedState()->shopItems());
    sortCategories();
}

const platform::PlistValue& GameStoreManager::shopItems() const {
    return shopItems_ ? *shopItems_ : emptyCatalogue();
}

void GameStoreManager::sortCategories() {
    // Rebuilt from scratch, and each category holds copies, so later catalogue changes are not
    // seen until the next call.
    shopItemCat_.clear();
    for (const char* category : kCategories) shopItemCat_[category] = getCategory(category);
}

platform::PlistValue GameStoreManager::getCategory(const std::string& category) const {
    const platform::PlistValue& items = shopItems();
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < items.size(); ++i) order.push_back(i);
    // Indices are sorted rather than entries, and stable_sort keeps the dictionary's own order
    // among ids that differ only in case, such as "Icon1" and "icon1".
    std::stable_sort(order.begin(), order.end(), [&items](std::size_t a, std::size_t b) {
        return strcasecmp(items.keyAt(a).c_str(), items.keyAt(b).c_str()) < 0;
    });
    platform::PlistValue entries = platform::PlistValue::array();
    for (std::size_t i : order) {
        const platform::PlistValue& entry = items.at(i);
        // Non-dictionary entries and other categories are skipped. For example, keys "b", "A", "c"
        // with categories icons, icons, powerups give icons as [A, b].
        if (entry.isDict() && entry.getString("category") == category) entries.push(entry);
    }
    return entries;
}

const platform::PlistValue* GameStoreManager::getAllItemsForCategory(const std::string& category) const {
    auto found = shopItemCat_.find(category);
    return found == shopItemCat_.end() ? nullptr : &found->second;
}

const platform::PlistValue* GameStoreManager::dictForFeatureID(const std::string& featureID) const {
    return shopItems().find(featureID);
}

platform::PlistValue GameStoreManager::getSetupDictForItem(const std::string& itemID) const {
    const platform::PlistValue* entry = shopItems().find(itemID);
    if (!entry) return platform::PlistValue();
    const platform::PlistValue* ranks = entry->find("ranks");
    if (!ranks) return *entry;
    char key[16];
    // The rank is written with two digits, so rank 3 looks up "03" and rank 12 looks up "12".
    std::snprintf(key, sizeof key, "%02d", game()->itemManager()->getRankForItem(itemID));
    const platform::PlistValue* ranked = ranks->find(key);
    // A ranked item with no entry for the current rank gives an empty value, not the base entry.
    return ranked ? *ranked : platform::PlistValue();
}

bool GameStoreManager::isItemUnique(const std::string& itemID) const {
    return getSetupDictForItem(itemID).getBool("unique");
}

void GameStoreManager::unlockFeature(const std::string& featureID) {
    // A feature already unlocked returns early, so a repeat neither rewrites the key nor calls the
    // stats hook again.
    if (isFeatureUnlocked(featureID)) return;
    storeData_.set(featureID, platform::PlistValue::boolean(true));
    GameStatsManager::sharedState()->logPurchasedFeature(featureID);
}

bool GameStoreManager::purchaseFeature(const std::string& featureID, int price) {
    // The unlock test comes before withdrawGold, so an owned feature costs nothing, and a failed
    // withdrawal returns before anything changes.
    if (isFeatureUnlocked(featureID) || !game()->withdrawGold(price)) return false;
    unlockFeature(featureID);
    // unlockFeature does not save on its own; the purchase saves here.
    save();
    playBuySound();
    return true;
}

bool GameStoreManager::purchaseConsumable(const std::string& itemID, int count, int price) {
    // There is no ownership check, so a consumable can be bought any number of times while the
    // gold lasts.
    if (!game()->withdrawGold(price)) return false;
    game()->itemManager()->addCount(count, itemID);
    save();
    playBuySound();
    return true;
}

int GameStoreManager::iconCount() const {
    const platform::PlistValue* icons = getAllItemsForCategory("icons");
    if (!icons) return 0;
    int owned = 0;
    for (std::size_t i = 0; i < icons->size(); ++i) {
        const platform::PlistValue& icon = icons->at(i);
        // Free icons count whether or not they are unlocked, and each icon counts at most once.
        if (icon.getBool("isFree") || isFeatureUnlocked(icon.getString("featureID"))) ++owned;
    }
    return owned;
}

void GameStoreManager::dataLoaded(const KeyedUnarchiver& coder) {
    playerGold_ = coder.decodeIntForKey("playerGold");
    // A missing or non-dictionary stored value becomes an empty dictionary.
    storeData_ = dictOrEmpty(coder.decodeObjectForKey("storeData"));
    newItems_ = dictOrEmpty(coder.decodeObjectForKey("newItems"));
}

void GameStoreManager::firstLoad() {
    playerGold_ = 0;
    storeData_ = platform::PlistValue::dict();
    newItems_ = platform::PlistValue::dict();
    // Saves the empty state at once; when the data file could not be read, saving is off and this
    // writes nothing.
    save();
}

void GameStoreManager::encodeDataTo(KeyedArchiver& coder) {
    coder.encodeInt(playerGold_, "playerGold");
    coder.encodeObject(storeData_, "storeData");
    coder.encodeObject(newItems_, "newItems");
}

}  // namespace glimward
