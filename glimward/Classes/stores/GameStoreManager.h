#pragma once
// The store: the shop catalogue grouped by category and the catalogue queries every item takes its
// properties from; the features unlocked with gold, new-item marks, and sales of features and
// consumables for the game manager's gold. Its own state is the encrypted store "CCGameStore.dat".
#include <map>
#include <string>

#include "GManager.h"
#include "platform/PlistValue.h"

namespace glimward {

class GameManager;

class GameStoreManager : public GManager {
public:
    static constexpr const char* kDataFile = "CCGameStore.dat";

    static GameStoreManager* sharedState();
    // game: whose gold is spent and whose item ranks pick catalogue entries; null means the shared one.
    explicit GameStoreManager(GameManager* game = nullptr) : game_(game) {}

    bool init() override;
    // Loads the store, takes the catalogue store's catalogue and groups it.
    void setup() override;
    // The catalogue to answer from (not copied; it must outlive the store's use of it).
    void useCatalogue(const platform::PlistValue* shopItems) { shopItems_ = shopItems; }
    const platform::PlistValue& shopItems() const;

    void sortCategories();
    // The dictionary entries of that category, by item id with case ignored.
    platform::PlistValue getCategory(const std::string& category) const;
    // Null for a category not grouped at set-up.
    const platform::PlistValue* getAllItemsForCategory(const std::string& category) const;
    const platform::PlistValue* dictForFeatureID(const std::string& featureID) const;
    // The entry, or for an item with "ranks" the entry of the player's rank ("%02d"); null when none.
    platform::PlistValue getSetupDictForItem(const std::string& itemID) const;
    bool isItemUnique(const std::string& itemID) const;

    bool isFeatureUnlocked(const std::string& featureID) const { return storeData_.getBool(featureID); }
    void unlockFeature(const std::string& featureID);
    // False, with nothing taken, when already unlocked or the gold is short.
    bool purchaseFeature(const std::string& featureID, int price);
    bool purchaseConsumable(const std::string& itemID, int count, int price);
    void playBuySound() {}

    void markAsNew(const std::string& itemID) { newItems_.set(itemID, platform::PlistValue::boolean(true)); }
    void removeFromMarked(const std::string& itemID) { newItems_.remove(itemID); }
    bool isItemNew(const std::string& itemID) const { return newItems_.getBool(itemID); }
    // Owned icons: free ones and those whose feature is unlocked.
    int iconCount() const;

    int playerGold() const { return playerGold_; }
    bool showShopTab() const { return showShopTab_; }
    void setShowShopTab(bool show) { showShopTab_ = show; }
    void showShop(void* sender, void* delegate) {}
    void hideShop(void* sender) {}

protected:
    void dataLoaded(const KeyedUnarchiver& coder) override;
    void firstLoad() override;
    void encodeDataTo(KeyedArchiver& coder) override;

private:
    GameManager* game() const;

    GameManager* game_;
    const platform::PlistValue* shopItems_ = nullptr;
    std::map<std::string, platform::PlistValue> shopItemCat_;
    platform::PlistValue storeData_ = platform::PlistValue::dict();
    platform::PlistValue newItems_ = platform::PlistValue::dict();
    int32_t playerGold_ = 0;
    bool showShopTab_ = false;
};

}  // namespace glimward
