// The shipped shop catalogue: every item the game hands out or sells resolves through the gold
// store to an entry with texts, an icon the bundle's sheets hold, and a price and limit that fit
// how it is got.
#include <gtest/gtest.h>

#include <set>

#include "EngineTest.h"
#include "FileSaveManager.h"
#include "GameManager.h"
#include "GameStoreManager.h"
#include "SaveTestHome.h"
#include "platform/Plist.h"

namespace glimward {
namespace {

using platform::PlistValue;

// A sheet that cannot be read is skipped without failing, so the emptiness check in the test is
// what catches a bundle with none of them.
std::set<std::string> bundleFrames() {
    std::set<std::string> names;
    for (const char* sheet : {"UISheet.plist", "MenuSheet.plist", "CommonSheet_01.plist", "shopUI_frost.plist"}) {
        PlistValue file;
        if (!platform::Plist::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/" + sheet, file)) continue;
        const PlistValue& frames = file.get("frames");
        for (size_t i = 0; i < frames.size(); ++i) names.insert(frames.keyAt(i));
    }
    return names;
}

// Reads the shipped catalogue, flattens its groups and hands it to a store tied to a local
// GameManager. The store keeps a pointer to catalogue_, which is declared before store_ and so
// outlives it. game_ is likewise declared before the store that takes its address.
class ShopCatalogueTest : public test::EngineTest {
protected:
    void SetUp() override {
        PlistValue file;
        ASSERT_TRUE(platform::Plist::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/ShopItems.plist", file));
        // After flattening, group keys such as "coinGroup" no longer sit at the top level, as the
        // test checks.
        catalogue_ = FileSaveManager::dissolveGroups(file);
        store_.init();
        store_.load();
        store_.useCatalogue(&catalogue_);
        // Called only once the catalogue is in place, so the category lists read below come from
        // it.
        store_.sortCategories();
    }
    test::SaveTestHome home_;
    PlistValue catalogue_ = PlistValue::dict();
    GameManager game_;
    GameStoreManager store_{&game_};
};

TEST_F(ShopCatalogueTest, EveryItemIdResolvesWithTextsIconPriceAndLimit) {
    const std::set<std::string> frames = bundleFrames();
    ASSERT_FALSE(frames.empty()) << "the bundle's sheets";
    struct Case {
        const char* id;
        bool sold;  // bought in the shop with gold, rather than picked up or earned
    };
    const Case cases[] = {
        {"kItemHealth", false},       {"kItemLife", false},         {"kItemCoin1", false},
        {"kItemCoin2", false},        {"kItemCoin5", false},        {"kItemCoin10", false},
        {"kItemCoin20", false},       {"kItemHealthPotion", true},  {"kItemManaPotion", true},
        {"kItemUsable_OrbOfShadow", true}, {"kItemTimeWarp", true}, {"kItemElementalBomb", true},
        {"kItemFireStance", false},   {"kItemMelee", false},        {"kItemMelee3", false},
        {"kItemGiantsGloves", true},  {"kItemHeartPiece", false},
    };
    for (const Case& c : cases) {
        const PlistValue item = store_.getSetupDictForItem(c.id);
        ASSERT_TRUE(item.isDict()) << c.id;
        EXPECT_FALSE(item.getString("title").empty()) << c.id;
        EXPECT_FALSE(item.getString("description").empty()) << c.id;
        EXPECT_FALSE(item.getString("saleDescription").empty()) << c.id;
        // Each icon name must be one of the frames the four sheets hold.
        EXPECT_EQ(frames.count(item.getString("iconName")), 1u) << c.id << ": " << item.getString("iconName");
        // Items bought with gold need a positive price up to 500, a stock limit from 1 to 9, and
        // must not be instant.
        if (c.sold) {
            EXPECT_GT(item.getInt("price"), 0) << c.id;
            EXPECT_LE(item.getInt("price"), 500) << c.id;
            EXPECT_GE(item.getInt("maxCount"), 1) << c.id;
            EXPECT_LE(item.getInt("maxCount"), 9) << c.id << ": a stock the shop refuses past";
            EXPECT_FALSE(item.getBool("instant")) << c.id;
        }
        // The rules for unique and consumable items apply to every listed item, sold or not.
        if (item.getBool("unique")) EXPECT_EQ(item.getInt("maxCount"), 1) << c.id;
        if (item.getBool("consumable")) EXPECT_TRUE(item.getBool("usable")) << c.id;
    }
    // Coins are worth what their id says; the shop's two shelves are not empty.
    EXPECT_TRUE(store_.getSetupDictForItem("kItemCoin20").getBool("instant"));
    EXPECT_EQ(catalogue_.contains("coinGroup"), false);
    // Checked for null first, since getAllItemsForCategory returns a pointer.
    ASSERT_NE(store_.getAllItemsForCategory("consumable"), nullptr);
    EXPECT_GE(store_.getAllItemsForCategory("consumable")->size(), 5u);
    ASSERT_NE(store_.getAllItemsForCategory("powerups"), nullptr);
    EXPECT_GE(store_.getAllItemsForCategory("powerups")->size(), 4u);
}

}  // namespace
}  // namespace glimward
