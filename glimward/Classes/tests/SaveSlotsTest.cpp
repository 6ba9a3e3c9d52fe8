/*
 * Tests GameManager's save slots against a fresh documents folder per test. Slots are created,
 * saved, loaded, deleted and read back with KeyedUnarchiver, sometimes by a second GameManager,
 * which acts as a later launch. The developer setting comes from an environment variable, and the
 * music volume lives in a shared sound manager, so both are reset after each test. The fault cases
 * write damaged files, block a write with a folder, and kill a saving child process to check what
 * is left on disk.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "EngineTest.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "SaveTestHome.h"
#include "platform/LogCapture.h"

namespace glimward {
namespace {

using platform::PlistValue;

class SaveSlotsTest : public test::EngineTest {
protected:
    // home_ is declared before game_, so the documents path is set before game_ exists and game_
    // is destroyed before the folder is removed.
    void SetUp() override { game_.init(); }
    void TearDown() override {
        unsetenv("GLIMWARD_DEVELOPER_FEATURES");
        // The sound manager is shared across tests, so a volume changed here would leak into later
        // tests.
        GameSoundManager::sharedManager()->setBGMusicVolume(1.0f);
        test::EngineTest::TearDown();
    }
    KeyedUnarchiver slotFile(int slot) const {
        KeyedUnarchiver coder;
        // The slot's file name comes from GameManager, so the test does not spell it out; an
        // unreadable file fails the expectation.
        EXPECT_TRUE(coder.initForReadingWithFile(home_.path(GameManager::slotFileName(slot))));
        return coder;
    }
    static bool holds(const KeyedUnarchiver& coder, const std::string& itemID) {
        // A save without an inventory counts as holding nothing.
        const PlistValue* inventory = coder.decodeObjectForKey("inventory");
        return inventory && inventory->contains(itemID);
    }

    test::SaveTestHome home_;
    GameManager game_;
};

TEST_F(SaveSlotsTest, ANewSlotGetsItsStartingProgressAndTheDeveloperNameNeedsTheSetting) {
    struct Case { const char* name; const char* developerFeatures; int health; };
    // Only the name "Tavik" with the setting "true" gets 40 health; an unset setting, "false", or
    // another name gives 12.
    const Case cases[] = {{"Tavik", "true", 40}, {"Tavik", nullptr, 12}, {"Tavik", "false", 12}, {"Ansa", "true", 12}};
    for (const Case& c : cases) {
        if (c.developerFeatures) setenv("GLIMWARD_DEVELOPER_FEATURES", c.developerFeatures, 1);
        else unsetenv("GLIMWARD_DEVELOPER_FEATURES");
        // Each case gets its own folder and manager, so earlier cases leave no files behind.
        test::SaveTestHome home;
        GameManager game;
        game.init();
        game.createNewSaveInSlot(2, c.name);
        SCOPED_TRACE(std::string(c.name) + " developerFeatures=" + (c.developerFeatures ? c.developerFeatures : "unset"));
        EXPECT_EQ(game.playerHealth(), c.health);
        EXPECT_EQ(game.playerDefaultLives(), 3);
        EXPECT_EQ(game.highestLevelCompleted(), 100);
        EXPECT_EQ(game.playerCoins(), 1000);
        EXPECT_EQ(game.itemManager()->getItemCount("kItemTimeWarp"), 10);
        EXPECT_EQ(game.itemManager()->getItemCount("kItemElementalBomb"), 10);
        EXPECT_TRUE(game.fireStance_unlocked());
        EXPECT_TRUE(game.melee_unlocked());
        EXPECT_TRUE(game.melee3_unlocked());
        EXPECT_EQ(game.getSaveInfo(2)->getInt("health"), c.health);
        EXPECT_EQ(game.getSaveInfo(2)->getString("saveName"), c.name);
    }
}

TEST_F(SaveSlotsTest, ACreatedSlotLeftAtOnceHoldsGoldAndLevelButNotTheAbilityItems) {
    game_.createNewSaveInSlot(1, "Ansa");
    // Reading the file right after creation shows that creation writes the slot at once.
    KeyedUnarchiver saved = slotFile(1);
    EXPECT_EQ(saved.decodeIntForKey("playerCoins"), 1000);
    EXPECT_EQ(saved.decodeIntForKey("highestLevelCompleted"), 100);
    EXPECT_EQ(saved.decodeObjectForKey("saveName")->asString(), "Ansa");
    // The abilities count as unlocked in the manager but are not stored as inventory items.
    for (const char* ability : {"kItemFireStance", "kItemMelee", "kItemMelee3"}) EXPECT_FALSE(holds(saved, ability)) << ability;
    // With no slot loaded nothing is written for slot 0.
    EXPECT_FALSE(home_.exists("GameSave_000.dat"));
}

TEST_F(SaveSlotsTest, ALoadKeepsTheTimeWarpsAndBombsTheSlotHoldsAndSavedStateComesBack) {
    game_.createNewSaveInSlot(3, "Ansa");
    // 10 - 4 leaves 6 time warps, which is the count every later load must show.
    ASSERT_TRUE(game_.itemManager()->consumeItem("kItemTimeWarp", 4));
    game_.saveCurrentState();
    // Loaded twice, as a player who quits and comes back: the stock is the slot's own each time.
    for (int load = 0; load < 2; ++load) {
        GameManager again;
        again.init();
        again.loadSaveNumber(3);
        EXPECT_EQ(again.itemManager()->getItemCount("kItemTimeWarp"), 6) << "load " << load;
        EXPECT_EQ(again.itemManager()->getItemCount("kItemElementalBomb"), 10) << "load " << load;
        // Saving again after each load must not add the starting stock back.
        again.saveCurrentState();
    }
    GameManager again;
    again.init();
    again.loadSaveNumber(3);
    EXPECT_EQ(again.currentSaveGameName(), "Ansa");
    EXPECT_EQ(again.playerCoins(), 1000);
    EXPECT_TRUE(again.melee3_unlocked());
    // No checkpoint passed: the saved level info is written empty.
    EXPECT_EQ(slotFile(3).decodeObjectForKey("savedLevelInfo")->size(), 0u);
}

TEST_F(SaveSlotsTest, AQuickSlotNamingAnItemNoLongerHeldLoadsEmpty) {
    KeyedArchiver coder;
    PlistValue inventory = PlistValue::dict();
    // The slot is written by hand with only an inventory and two quick slots; the second quick
    // slot names an item the inventory lacks.
    ItemInstance* potion = ItemInstance::createItem("kItemHealthPotion", "", 2, PlistValue());
    inventory.set("kItemHealthPotion", KeyedArchiver::archivedObject(*potion));
    coder.encodeObject(inventory, "inventory");
    coder.encodeObject(PlistValue::string("kItemHealthPotion"), "quickSlot1");
    coder.encodeObject(PlistValue::string("kItemLongGone"), "quickSlot2");
    ASSERT_TRUE(coder.writeToFile(home_.path("GameSave_001.dat")));
    game_.loadSaveNumber(1);
    ASSERT_NE(game_.itemManager()->getQuickSlot(1), nullptr);
    EXPECT_EQ(game_.itemManager()->getQuickSlot(1)->itemID(), "kItemHealthPotion");
    EXPECT_EQ(game_.itemManager()->getQuickSlot(2), nullptr);
}

TEST_F(SaveSlotsTest, DeletingTheMiddleSlotKeepsTheOtherSummaries) {
    for (int slot : {1, 2, 3}) game_.createNewSaveInSlot(slot, "slot" + std::to_string(slot));
    // Slot 0 is made current, so the slot being deleted is not the loaded one.
    game_.setCurrentSaveGame(0);
    game_.deleteSave(2);
    EXPECT_FALSE(home_.exists("GameSave_002.dat"));
    GameManager later;
    later.init();
    // A new manager reads the summaries from disk rather than from memory.
    later.loadGeneralInfo();
    EXPECT_NE(later.getSaveInfo(1), nullptr);
    EXPECT_EQ(later.getSaveInfo(2), nullptr);
    EXPECT_EQ(later.getSaveInfo(3)->getString("saveName"), "slot3");
    EXPECT_TRUE(later.doesSaveExist(1));
    EXPECT_FALSE(later.doesSaveExist(2));
}

TEST_F(SaveSlotsTest, VolumesComeBackFromTheGeneralFileAndAreOneWithoutIt) {
    GameSoundManager* sound = GameSoundManager::sharedManager();
    sound->setBGMusicVolume(0.5f);
    // Without a general file the music volume goes back to 1, even though 0.5 was set.
    game_.loadGeneralInfo();
    EXPECT_FLOAT_EQ(sound->BGMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(game_.effectsVolume(), 1.0f);
    EXPECT_FALSE(game_.shouldLoadVolume());
    EXPECT_EQ(game_.getSaveInfo(1), nullptr);

    sound->setBGMusicVolume(0.3f);
    game_.saveGeneralInfo();
    sound->setBGMusicVolume(1.0f);
    GameManager next;
    next.init();
    next.loadGeneralInfo();
    EXPECT_FLOAT_EQ(sound->BGMusicVolume(), 0.3f);
    EXPECT_TRUE(next.shouldLoadVolume());
}

TEST_F(SaveSlotsTest, AnUnreadableFileIsSetAsideOnceAndGivesDefaults) {
    struct Case { const char* file; const char* bytes; };
    // Three damaged files: a general file holding no archive, a slot plist cut off after its dict
    // tag, and an empty slot file.
    for (const Case& c : {Case{"GameManager.dat", "not an archive"}, {"GameSave_001.dat", "<plist><dict>"},
                          {"GameSave_001.dat", ""}}) {
        SCOPED_TRACE(std::string(c.file) + " holding \"" + c.bytes + "\"");
        test::SaveTestHome home;
        ASSERT_TRUE(home.write(c.file, c.bytes));
        platform::LogCapture log;
        GameManager game;
        game.init();
        EXPECT_FALSE(game.doesSaveExist(1));
        game.loadGeneralInfo();
        game.loadSaveNumber(1);
        // Exactly one copy is set aside, even though the file is touched by several calls.
        EXPECT_EQ(home.setAside(c.file), 1);
        EXPECT_TRUE(log.contains(std::string(c.file) + " is unreadable")) << log.all();
        // The reader's reason once, before that line: asking whether the slot exists says nothing.
        EXPECT_EQ(log.count(c.file), 2) << log.all();
        // 12 is the default health of a new slot.
        EXPECT_EQ(game.playerHealth(), 12);
        // The fresh slot was written beside the damaged copy.
        EXPECT_TRUE(game.doesSaveExist(1));
    }
}

TEST_F(SaveSlotsTest, AWriteThatFailsIsLoggedAndLeavesWhatWasThere) {
    // A folder where the slot file should be: the new file cannot replace it.
    std::filesystem::create_directory(home_.path("GameSave_001.dat"));
    platform::LogCapture log;
    game_.setCurrentSaveGame(1);
    game_.saveCurrentGame();
    EXPECT_TRUE(log.contains("saving GameSave_001.dat failed")) << log.all();
    EXPECT_TRUE(std::filesystem::is_directory(home_.path("GameSave_001.dat")));
}

TEST_F(SaveSlotsTest, AProcessKilledWhileSavingAlwaysLeavesTheOldOrTheNewFile) {
    game_.createNewSaveInSlot(1, "Ansa");
    for (int round = 0; round < 20; ++round) {
        // The child gets a copy of game_ with slot 1 loaded, and it never returns: it saves until
        // SIGKILL stops it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can, each time with more gold, until it is killed.
            for (int gold = 0;; ++gold) {
                game_.addGoldToPlayer(1);
                game_.saveCurrentGame();
            }
        }
        // The wait grows from 2 ms to 30.5 ms over the 20 rounds, so the kill falls at different
        // points in the save.
        usleep(2000 + round * 1500);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        KeyedUnarchiver coder;
        ASSERT_TRUE(coder.initForReadingWithFile(home_.path("GameSave_001.dat"))) << "round " << round;
        // Gold only grows from the starting 1000, so any complete file, old or new, holds at least
        // 1000.
        EXPECT_GE(coder.decodeIntForKey("playerCoins"), 1000);
        // Clears any temporary file the killed save left, so rounds do not pile them up.
        platform::removeStaleTempFiles(home_.path(""));
    }
}

}  // namespace
}  // namespace glimward
