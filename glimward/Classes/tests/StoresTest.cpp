/*
 * Tests the persistent stores built on `GManager`: the encrypted file's size, saving during a save
 * and on a thread, and handling of an unreadable file. It also checks that the store key stays out
 * of the log and that catalogue groups flatten into items. Gold purchases, ranked items, icons and
 * new-item marks are tested in `GameStoreManager`, and counters in `GameStatsManager`. Every test
 * keeps a `SaveTestHome` whose files it reads and writes directly. `CountingStore` counts encodes
 * and loads, so a test can see how many saves really encoded.
 */
#include "EngineTest.h"
#include "FileSaveManager.h"
#include "GameManager.h"
#include "GameStatsManager.h"
#include "GameStoreManager.h"
#include "ItemManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "SaveTestHome.h"
#include "platform/LogCapture.h"
#include "platform/SaveCipher.h"

namespace glimward {
namespace {

using platform::PlistValue;

// A catalogue entry holding only a category; the tests add keys to it where needed.
PlistValue entry(const std::string& category) {
    PlistValue dict = PlistValue::dict();
    dict.set("category", PlistValue::string(category));
    return dict;
}

// A store that counts its writes and can try a second save from inside the first.
class CountingStore : public GManager {
public:
    // Runs the base init first and then names the file. `save`, `saveData` and `getDataForFile` on
    // any `CountingStore` all use this name, so a second instance reads what the first wrote.
    bool init() override {
        if (!GManager::init()) return false;
        dataFile_ = "CCTest.dat";
        return true;
    }
    // Counters that a test reads after calling `save` or `load`.
    int encodes = 0, loads = 0, firstLoads = 0;
    bool saveFromInside = false;
    std::string payload;

protected:
    // Each real encode increments `encodes`. With `saveFromInside` set, it calls `save` while a
    // save is already encoding, to show that the nested call writes nothing.
    void encodeDataTo(KeyedArchiver& coder) override {
        ++encodes;
        coder.encodeObject(PlistValue::string(payload), "payload");
        if (saveFromInside) save();
    }
    void dataLoaded(const KeyedUnarchiver& coder) override { ++loads; }
    void firstLoad() override { ++firstLoads; }
};

class StoresTest : public test::EngineTest {
protected:
    test::SaveTestHome home_;
};

// File sizes fit padding that always adds 1 to 16 bytes: 32 or 33 bytes of plain text become 48,
// 15 become 16, and 16 become 32. The last write in the loop holds 16 'x', which is what the read
// must return.
TEST_F(StoresTest, AStoreFileIsTheWholeArchiveEncryptedInSixteenByteBlocks) {
    CountingStore store;
    store.init();
    for (const auto& c : {std::pair<size_t, size_t>{32, 48}, {33, 48}, {15, 16}, {16, 32}}) {
        ASSERT_TRUE(store.saveData(std::string(c.first, 'x'), "CCTest.dat"));
        EXPECT_EQ(home_.read("CCTest.dat").size(), c.second) << c.first << " bytes";
    }
    std::string plain;
    ASSERT_TRUE(store.getDataForFile("CCTest.dat", plain));
    EXPECT_EQ(plain, std::string(16, 'x'));
}

// Two saves in turn both encode. A save started from inside an encode adds none: three encodes,
// not four. `saving()` is false afterwards. `saveAsync` followed by `joinSaveThread` leaves a file
// that a separate instance can read back.
TEST_F(StoresTest, ASaveStartedDuringASaveWritesNothingButSavesInTurnBothWrite) {
    CountingStore store;
    store.init();
    store.save();
    store.save();
    EXPECT_EQ(store.encodes, 2);
    store.saveFromInside = true;
    store.save();
    EXPECT_EQ(store.encodes, 3);
    EXPECT_FALSE(store.saving());
    store.saveFromInside = false;
    store.payload = "written on a thread";
    store.saveAsync();
    store.joinSaveThread();
    CountingStore reader;
    reader.init();
    std::string plain;
    ASSERT_TRUE(reader.getDataForFile("CCTest.dat", plain));
    EXPECT_NE(plain.find("written on a thread"), std::string::npos);
}

// Changing byte 3 still lets the file decrypt. Each damaged copy — one byte short, last block
// rewritten, or plain text — goes to a store whose `load` must set aside exactly one file, log
// that it is unreadable, and start at 0 gold.
TEST_F(StoresTest, ADamagedStoreIsSetAsideAndAFreshOneWrittenButAnEarlyBlockStillDecrypts) {
    CountingStore writer;
    writer.init();
    writer.payload = std::string(64, 'p');
    writer.save();
    const std::string good = home_.read("CCTest.dat");
    ASSERT_EQ(good.size() % 16, 0u);

    std::string early = good;
    early[3] ^= 0x5a;
    ASSERT_TRUE(home_.write("CCTest.dat", early));
    std::string plain;
    EXPECT_TRUE(writer.getDataForFile("CCTest.dat", plain)) << "a changed first block garbles only that block";

    struct Case { const char* what; std::string bytes; };
    std::string lastBlock = good;
    // Overwrites the final 16 bytes with i × 7, so that the last block no longer decrypts to valid
    // padding.
    for (size_t i = good.size() - 16; i < good.size(); ++i) lastBlock[i] = static_cast<char>(i * 7);
    for (const Case& c : {Case{"one byte short", good.substr(0, good.size() - 1)}, {"last block changed", lastBlock},
                          {"not a store", std::string("plain text")}}) {
        // A home of its own per case, so `setAside` counts only the file from this case.
        test::SaveTestHome home;
        ASSERT_TRUE(home.write("CCGameStore.dat", c.bytes));
        platform::LogCapture log;
        GameStoreManager store;
        store.init();
        store.load();
        EXPECT_EQ(home.setAside("CCGameStore.dat"), 1) << c.what;
        EXPECT_TRUE(log.contains("CCGameStore.dat is unreadable")) << c.what << "\n" << log.all();
        EXPECT_EQ(store.playerGold(), 0) << c.what;
        // The defaults were written at once, as a readable store.
        std::string fresh;
        EXPECT_TRUE(store.getDataForFile("CCGameStore.dat", fresh)) << c.what;
    }
}

// Loading a file that will not decrypt makes the store log. No logged line may contain even the
// key's first 12 characters. The key itself must be 44 characters long.
TEST_F(StoresTest, TheStoreKeyIsNeverLogged) {
    platform::LogCapture log;
    GameStoreManager store;
    store.init();
    ASSERT_TRUE(home_.write("CCGameStore.dat", "garbage that will not decrypt"));
    store.load();
    EXPECT_EQ(GManager::storeKey().size(), 44u);
    for (const std::string& line : log.lines) EXPECT_EQ(line.find(GManager::storeKey().substr(0, 12)), std::string::npos) << line;
}

// Entries with category "group" are replaced by their own members. A group inside a group stays as
// a plain entry, and its members such as `kItemInner` are not lifted. Non-dictionary members like
// "count" and "note" are dropped. A group's item replaces a top-level item of the same key. Groups
// apply in key order rather than insertion order: `zGroup` was set first, yet its `kItemShared`
// wins over `bGroup`'s.
TEST_F(StoresTest, GroupsDissolveIntoTheirEntriesAndTheLaterGroupWins) {
    PlistValue catalogue = PlistValue::dict();
    catalogue.set("kItemA", entry("powerups"));
    PlistValue inner = entry("group");
    inner.set("kItemInner", entry("consumable"));
    PlistValue groupB = entry("group");
    groupB.set("kItemA", entry("consumable"));
    groupB.set("kItemB", entry("consumable"));
    groupB.set("kItemShared", entry("b"));
    groupB.set("count", PlistValue::integer(3));
    groupB.set("innerGroup", inner);
    PlistValue groupZ = entry("group");
    groupZ.set("kItemShared", entry("z"));
    groupZ.set("note", PlistValue::string("dropped"));
    catalogue.set("zGroup", groupZ);
    catalogue.set("bGroup", groupB);

    const PlistValue items = FileSaveManager::dissolveGroups(catalogue);
    struct Case { const char* key; const char* category; };
    for (const Case& c : {Case{"kItemA", "consumable"}, {"kItemB", "consumable"}, {"kItemShared", "z"},
                          {"innerGroup", "group"}, {"bGroup", nullptr}, {"zGroup", nullptr}, {"count", nullptr},
                          {"note", nullptr}, {"kItemInner", nullptr}}) {
        const PlistValue* found = items.find(c.key);
        const std::string category = found ? found->getString("category") : "(none)";
        EXPECT_EQ(category, c.category ? c.category : "(none)") << c.key;
    }
}

// Builds a catalogue with `kItemDash`, which has entries for ranks "01" and "03"; one consumable;
// two free icons; and two icons tied to features. `store_` is initialised and loaded, then given
// the catalogue, then sorted into categories, in that order.
class GoldStoreTest : public StoresTest {
protected:
    void SetUp() override {
        game_.init();
        PlistValue ranked = entry("powerups");
        PlistValue ranks = PlistValue::dict();
        for (const char* rank : {"01", "03"}) {
            PlistValue level = entry("powerups");
            level.set("title", PlistValue::string(std::string("rank ") + rank));
            ranks.set(rank, level);
        }
        ranked.set("ranks", ranks);
        catalogue_.set("kItemDash", ranked);
        catalogue_.set("kItemTimeWarp", entry("consumable"));
        // Reassigned on every pass, so each icon gets a fresh entry before it is stored in the
        // catalogue.
        PlistValue icon;
        for (const auto& i : {std::make_tuple("iconFree1", true, ""), std::make_tuple("iconFree2", true, ""),
                              std::make_tuple("iconPaid", false, "featurePaid"),
                              std::make_tuple("iconLocked", false, "featureLocked")}) {
            icon = entry("icons");
            icon.set("isFree", PlistValue::boolean(std::get<1>(i)));
            icon.set("featureID", PlistValue::string(std::get<2>(i)));
            catalogue_.set(std::get<0>(i), icon);
        }
        store_.init();
        store_.load();
        store_.useCatalogue(&catalogue_);
        store_.sortCategories();
    }
    // `game_` is declared before `store_`, so it is constructed first and the pointer `store_`
    // takes refers to a built manager.
    PlistValue catalogue_ = PlistValue::dict();
    GameManager game_;
    GameStoreManager store_{&game_};
};

// A ranked item yields the entry for the player's rank written with two digits: rank 3 gives "03".
// A rank with no entry yields null, as does an unknown item. An unranked item yields its own
// entry. The "group" category is empty because groups were flattened.
TEST_F(GoldStoreTest, RankedItemsTakeTheEntryOfThePlayersRank) {
    EXPECT_EQ(store_.getSetupDictForItem("kItemDash").getString("title"), "rank 01");
    game_.itemManager()->setRankForItem("kItemDash", 3);
    EXPECT_EQ(store_.getSetupDictForItem("kItemDash").getString("title"), "rank 03");
    game_.itemManager()->setRankForItem("kItemDash", 2);
    EXPECT_TRUE(store_.getSetupDictForItem("kItemDash").isNull());
    EXPECT_TRUE(store_.getSetupDictForItem("kItemUnknown").isNull());
    EXPECT_EQ(store_.getSetupDictForItem("kItemTimeWarp").getString("category"), "consumable");
    EXPECT_EQ(store_.getAllItemsForCategory("icons")->size(), 4u);
    EXPECT_EQ(store_.getAllItemsForCategory("group"), nullptr);
}

// Each purchase costing more than the player's gold fails and takes nothing. Buying the feature at
// 60 leaves 40. Buying it a second time fails even at the affordable price of 10. A price equal to
// the remaining gold succeeds and leaves 0. A separately loaded store then sees the feature
// unlocked.
TEST_F(GoldStoreTest, PurchasesAreRefusedWithoutTakingGold) {
    game_.addGoldToPlayer(100);
    EXPECT_FALSE(store_.purchaseFeature("featurePaid", 150));
    EXPECT_FALSE(store_.purchaseConsumable("kItemTimeWarp", 5, 150));
    EXPECT_EQ(game_.playerCoins(), 100);
    EXPECT_EQ(game_.itemManager()->getItemCount("kItemTimeWarp"), 0);
    EXPECT_TRUE(store_.purchaseFeature("featurePaid", 60));
    EXPECT_FALSE(store_.purchaseFeature("featurePaid", 10));
    EXPECT_EQ(game_.playerCoins(), 40);
    EXPECT_TRUE(store_.purchaseConsumable("kItemTimeWarp", 5, 40));
    EXPECT_EQ(game_.itemManager()->getItemCount("kItemTimeWarp"), 5);
    EXPECT_EQ(game_.playerCoins(), 0);
    // The unlocked feature was saved with the purchase.
    GameStoreManager reloaded{&game_};
    reloaded.init();
    reloaded.load();
    EXPECT_TRUE(reloaded.isFeatureUnlocked("featurePaid"));
}

// Owned icons are the two free ones plus those whose feature is unlocked; "featureLocked" stays
// unowned.
TEST_F(GoldStoreTest, OwnedIconsAreTheFreeOnesAndTheUnlockedOnes) {
    EXPECT_EQ(store_.iconCount(), 2);
    store_.unlockFeature("featurePaid");
    EXPECT_EQ(store_.iconCount(), 3);
}

// Writes an archive that holds only "playerGold" and loads it through another store instance. Gold
// must read 7 with no item marked new, and marks must still be addable and removable afterwards.
TEST_F(GoldStoreTest, AStoreWithoutNewItemMarksLoadsWithNoneAndTakesNewOnes) {
    KeyedArchiver coder;
    coder.encodeInt(7, "playerGold");
    std::string data;
    ASSERT_TRUE(coder.archivedData(data));
    ASSERT_TRUE(store_.saveData(data, "CCGameStore.dat"));
    GameStoreManager store{&game_};
    store.init();
    store.load();
    EXPECT_EQ(store.playerGold(), 7);
    EXPECT_FALSE(store.isItemNew("kItemTimeWarp"));
    store.markAsNew("kItemTimeWarp");
    EXPECT_TRUE(store.isItemNew("kItemTimeWarp"));
    store.removeFromMarked("kItemTimeWarp");
    EXPECT_FALSE(store.isItemNew("kItemTimeWarp"));
}

// Counters start at 0. `setStatIfLarger` only ever raises a value, so 4 stays at 4 after 2 and
// rises to 9. Both death calls name level 3, one through the current level and one through
// `getLevelNum(3)`, giving two deaths in "kSDeaths" and in "L3". Session counters follow the same
// rule and are emptied by `clearSessionStats`.
TEST_F(StoresTest, StatisticsCountFromZeroAndDeathsCountTwice) {
    GameManager game;
    game.init();
    game.setCurrentLevel(3);
    GameStatsManager stats(&game);
    stats.init();
    stats.increaseStat("kSJumps", 4);
    EXPECT_EQ(stats.getStatCount("kSJumps"), 4);
    stats.setStatIfLarger("kSJumps", 4);
    stats.setStatIfLarger("kSJumps", 2);
    EXPECT_EQ(stats.getStatCount("kSJumps"), 4);
    stats.setStatIfLarger("kSJumps", 9);
    EXPECT_EQ(stats.getStatCount("kSJumps"), 9);
    stats.playerDeath(stats.getLevel());
    stats.playerDeath(GameStatsManager::getLevelNum(3));
    EXPECT_EQ(stats.getStatCount("kSDeaths"), 2);
    EXPECT_EQ(stats.getStatCount("L3"), 2);
    stats.increaseSessionStat("kSGold", 5);
    stats.setSessionStatIfLarger("kSGold", 3);
    EXPECT_EQ(stats.getSessionStatCount("kSGold"), 5);
    stats.clearSessionStats();
    EXPECT_EQ(stats.getSessionStatCount("kSGold"), 0);
    // Nothing writes the statistics store; a file there is read.
    stats.save();
    GameStatsManager reread(&game);
    reread.init();
    reread.load();
    EXPECT_EQ(reread.getStatCount("kSDeaths"), 2);
}

}  // namespace
}  // namespace glimward
