// The shop catalogue comes from a bundle file: whatever it holds, its groups dissolve, its
// categories sort, and every item it names is looked up, bought, added and used without crashing,
// with the gold never going below zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileSaveManager.h"
#include "FuzzWorld.h"
#include "GameManager.h"
#include "GameStoreManager.h"
#include "ItemManager.h"
#include "base/NSAutoreleasePool.h"
#include "platform/PlistValue.h"

namespace {
// Items tried per input: each one is a purchase, a save and an item.
constexpr std::size_t kMostItems = 12;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glimward;
    static bool ready = fuzz::setUpOnce();
    (void)ready;
    static GameManager* game = [] {
        auto* made = new GameManager();
        made->init();
        return made;
    }();
    fuzz::writeScratch("ShopItems.plist", data, size);
    NSAutoreleasePool pool;
    FileSaveManager* catalogue = FileSaveManager::sharedState();
    catalogue->load();
    GameStoreManager store(game);
    store.init();
    store.useCatalogue(&catalogue->shopItems());
    store.sortCategories();
    store.iconCount();

    const platform::PlistValue& items = catalogue->shopItems();
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < items.size() && ids.size() < kMostItems; ++i) ids.push_back(items.keyAt(i));
    game->addGoldToPlayer(500);
    ItemManager* inventory = game->itemManager();
    for (const std::string& id : ids) {
        const platform::PlistValue setup = store.getSetupDictForItem(id);
        store.isItemUnique(id);
        store.purchaseFeature(id, setup.getInt("price", 0));
        store.purchaseConsumable(id, 1, setup.getInt("price", 0));
        inventory->createAndAddItem(id);
        inventory->canUseItem(id);
        if (game->playerCoins() < 0) std::abort();
    }
    inventory->resetItemManager();
    game->withdrawGold(game->playerCoins());
    return 0;
}
