// Save files as an attacker or a crash leaves them: every damaged file is set aside and its
// defaults used while the other files keep what they hold, and a save killed at any instant leaves
// a file that reads.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "EngineTest.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "GameStatsManager.h"
#include "GameStoreManager.h"
#include "support/KeyedUnarchiver.h"
#include "SaveTestHome.h"
#include "platform/FileIO.h"
#include "platform/LogCapture.h"
#include "platform/SaveCipher.h"

namespace glimward {
namespace {

// What each file holds, as a new start reads it.
struct Saved {
    bool generalListsSlot2 = false;
    std::string slot2Name;
    int slot2Coins = 0;
    bool storeFeature = false;
    int deaths = 0;
};

Saved readAll() {
    Saved saved;
    GameManager game;
    game.init();
    game.loadGeneralInfo();
    saved.generalListsSlot2 = game.getSaveInfo(2) != nullptr;
    GameManager slot;
    slot.init();
    slot.loadSaveNumber(2);
    saved.slot2Name = slot.currentSaveGameName();
    saved.slot2Coins = slot.playerCoins();
    GameStoreManager store(&game);
    store.init();
    store.load();
    saved.storeFeature = store.isFeatureUnlocked("icon2");
    GameStatsManager stats(&game);
    stats.init();
    stats.load();
    saved.deaths = stats.getStatCount("deaths");
    return saved;
}

// Two slots, the general file, the store and the statistics, each holding a value of its own.
void writeAll() {
    GameManager game;
    game.init();
    game.createNewSaveInSlot(1, "Ab1");
    game.createNewSaveInSlot(2, "Cd2");
    game.addGoldToPlayer(77);
    game.saveCurrentGame();
    game.saveGeneralInfo();
    GameStoreManager store(&game);
    store.init();
    store.unlockFeature("icon2");
    store.save();
    GameStatsManager stats(&game);
    stats.init();
    stats.setStat("deaths", 5);
    stats.save();
}

class HostileSavesTest : public test::EngineTest {
protected:
    void TearDown() override {
        GameSoundManager::sharedManager()->setBGMusicVolume(1.0f);
        test::EngineTest::TearDown();
    }
};

TEST_F(HostileSavesTest, ADamagedFileIsSetAsideWithItsDefaultsAndTheOthersKeepTheirValues) {
    Saved defaults, intact;
    {
        test::SaveTestHome empty;
        defaults = readAll();
    }
    {
        test::SaveTestHome home;
        writeAll();
        intact = readAll();
    }
    ASSERT_TRUE(intact.generalListsSlot2);
    ASSERT_EQ(intact.slot2Name, "Cd2");
    ASSERT_NE(intact.slot2Coins, defaults.slot2Coins);
    ASSERT_TRUE(intact.storeFeature);
    ASSERT_EQ(intact.deaths, 5);

    struct File {
        const char* name;
        bool encrypted;
        std::function<void(Saved&)> useDefaults;
    };
    const File files[] = {
        {"GameManager.dat", false, [&](Saved& s) { s.generalListsSlot2 = defaults.generalListsSlot2; }},
        {"GameSave_002.dat", false,
         [&](Saved& s) {
             s.slot2Name = defaults.slot2Name;
             s.slot2Coins = defaults.slot2Coins;
         }},
        {"CCGameStore.dat", true, [&](Saved& s) { s.storeFeature = defaults.storeFeature; }},
        {"CCGameStatistics.dat", true, [&](Saved& s) { s.deaths = defaults.deaths; }},
    };
    // A damage takes the file's bytes and, for a store, its decrypted archive; a null result means a
    // file the game cannot open as one (a pipe in its place).
    struct Damage {
        const char* what;
        bool storesOnly;
        std::function<std::string(const std::string& bytes, const std::string& plain)> make;
    };
    const Damage damages[] = {
        {"empty", false, [](const std::string&, const std::string&) { return std::string(); }},
        {"cut in half", false, [](const std::string& b, const std::string&) { return b.substr(0, b.size() / 2); }},
        {"cut into its last block", false,
         [](const std::string& b, const std::string&) { return b.substr(0, b.size() - 4); }},
        {"tampered in the middle", false,
         [](const std::string& b, const std::string&) {
             std::string t = b;
             for (std::size_t i = t.size() / 2; i < t.size() / 2 + 16 && i < t.size(); ++i) t[i] = char(0x80 + i % 7);
             return t;
         }},
        {"written with another key", true,
         [](const std::string&, const std::string& plain) {
             std::string other;
             platform::SaveCipher::encrypt(plain, "another device's key, not ours!!", other);
             return other;
         }},
        {"not a regular file", false, nullptr},
    };
    for (const File& file : files) {
        for (const Damage& damage : damages) {
            if (damage.storesOnly && !file.encrypted) continue;
            SCOPED_TRACE(std::string(file.name) + " " + damage.what);
            test::SaveTestHome home;
            writeAll();
            const std::string bytes = home.read(file.name);
            ASSERT_FALSE(bytes.empty());
            std::string plain;
            if (file.encrypted) ASSERT_TRUE(platform::SaveCipher::decrypt(bytes, GManager::storeKey(), plain));
            if (damage.make) {
                ASSERT_TRUE(home.write(file.name, damage.make(bytes, plain)));
            } else {
                ASSERT_EQ(::unlink(home.path(file.name).c_str()), 0);
                ASSERT_EQ(::mkfifo(home.path(file.name).c_str(), 0600), 0);
            }
            platform::LogCapture log;
            Saved expected = intact;
            file.useDefaults(expected);
            const Saved read = readAll();
            EXPECT_EQ(home.setAside(file.name), 1);
            EXPECT_TRUE(log.contains(std::string(file.name) + " is unreadable")) << log.all();
            EXPECT_EQ(read.generalListsSlot2, expected.generalListsSlot2);
            EXPECT_EQ(read.slot2Name, expected.slot2Name);
            EXPECT_EQ(read.slot2Coins, expected.slot2Coins);
            EXPECT_EQ(read.storeFeature, expected.storeFeature);
            EXPECT_EQ(read.deaths, expected.deaths);
            // Only the damaged file went aside.
            for (const File& other : files)
                if (other.name != file.name) EXPECT_EQ(home.setAside(other.name), 0) << other.name;
        }
    }
}

// A file that cannot be read (permission denied) is not damage: it is left exactly as it is, with
// one log line, and nothing is saved over it while the other files load and save as usual. Each
// case runs in a child that gives up its permissions.
TEST_F(HostileSavesTest, AFileThatCannotBeReadIsLeftAsItIsAndNotSavedOver) {
    const char* const names[] = {"GameManager.dat", "GameSave_002.dat", "CCGameStore.dat", "CCGameStatistics.dat"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        test::SaveTestHome home;
        writeAll();
        for (const char* other : names) ASSERT_EQ(::chmod(home.path(other).c_str(), other == name ? 0600 : 0644), 0);
        ASSERT_EQ(::chmod(home.path("").c_str(), 0755), 0);
        const std::string before = home.read(name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool denied = ::geteuid() == 0 ? ::setuid(65534) == 0 : ::chmod(home.path(name).c_str(), 0) == 0;
            if (!denied) ::_exit(2);
            platform::LogCapture log;
            GameManager game;
            game.init();
            game.loadGeneralInfo();
            game.loadSaveNumber(2);
            game.saveCurrentState();
            GameStoreManager store(&game);
            store.init();
            store.load();
            store.save();
            GameStatsManager stats(&game);
            stats.init();
            stats.load();
            stats.save();
            const bool ok = log.count(std::string(name) + " cannot be read and is left as it is") == 1 &&
                            !log.contains("set aside") && !log.contains("saving " + std::string(name));
            if (!ok) std::fprintf(stderr, "%s\n", log.all().c_str());
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ::chmod(home.path(name).c_str(), 0600);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "this machine cannot take a file's permissions away";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "logged as damage, logged twice, or saved over";
        EXPECT_EQ(home.read(name), before);
        EXPECT_EQ(home.setAside(name), 0);
    }
}

// The saves the statistics store's file counts now; -1 while it cannot be read.
int savesOnDisk(GameStatsManager& stats) {
    std::string plain;
    KeyedUnarchiver coder;
    if (!stats.getDataForFile(GameStatsManager::kDataFile, plain) || !coder.initForReadingWithData(plain, "stats"))
        return -1;
    const platform::PlistValue* statistics = coder.decodeObjectForKey("gameStatistics");
    return statistics ? statistics->getInt("saves", -1) : -1;
}

// Saves of a store and of the general file, killed at random instants: each file read afterwards
// is the last whole save before the kill or the one after it, never less.
TEST_F(HostileSavesTest, AStoreKilledAtAnyInstantOfASaveKeepsTheOldOrTheNewFile) {
    test::SaveTestHome home;
    GameManager game;
    game.init();
    game.createNewSaveInSlot(1, "Ab1");
    GameStatsManager stats(&game);
    stats.init();
    stats.setStat("saves", 0);
    stats.save();
    std::mt19937 random(61);
    std::uniform_int_distribution<int> instant(0, 30000);
    int lastSaves = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Counts on from what is on disk, saving the store and the general file in turn.
            GameStatsManager counting(&game);
            counting.init();
            counting.load();
            for (;;) {
                counting.increaseStat("saves", 1);
                counting.save();
                game.saveGeneralInfo();
            }
        }
        if (round % 10 == 9) {
            // Every tenth child is killed only once it has saved, however busy the machine.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (savesOnDisk(stats) <= lastSaves && std::chrono::steady_clock::now() < giveUp) usleep(1000);
        } else {
            usleep(static_cast<useconds_t>(instant(random)));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        SCOPED_TRACE("round " + std::to_string(round));
        std::string plain;
        ASSERT_TRUE(stats.getDataForFile(GameStatsManager::kDataFile, plain));
        KeyedUnarchiver coder;
        ASSERT_TRUE(coder.initForReadingWithData(plain, "stats"));
        const int saves = coder.decodeObjectForKey("gameStatistics")->getInt("saves", -1);
        EXPECT_GE(saves, lastSaves);
        lastSaves = saves;
        KeyedUnarchiver general;
        EXPECT_TRUE(general.initForReadingWithFile(home.path("GameManager.dat")));
        EXPECT_EQ(home.setAside(GameStatsManager::kDataFile), 0);
        platform::removeStaleTempFiles(home.path(""));
    }
    EXPECT_GT(lastSaves, 0) << "the children saved at all";
}

}  // namespace
}  // namespace glimward
