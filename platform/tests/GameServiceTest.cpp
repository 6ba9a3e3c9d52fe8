// The local game service: off means signed out and every request failing; on, it keeps the best
// progress and scores in its folder, where a later run finds them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace {

// GameService::shared() is one instance for the whole process. So each test resets it before and
// after, and points it at its own temporary store folder. Logging to stderr is off during the test
// and turned back on afterwards.
class GameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(TEST_BINARY_DIR) + "/gameservice-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and returns null on failure. An empty folder
        // therefore means the folder could not be made.
        folder = mkdtemp(&pattern[0]) ? pattern : std::string();
        ASSERT_FALSE(folder.empty());
        service().resetForTesting();
        service().setStoreFolder(folder);
        platform::setLogToStderr(false);
    }
    void TearDown() override {
        service().resetForTesting();
        platform::setLogToStderr(true);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    platform::GameService& service() { return platform::GameService::shared(); }

    std::string folder;
};

}  // namespace

TEST_F(GameServiceTest, RequestsNeedTheServiceOnAndThePlayerSignedIn) {
    std::string error;
    // Before authenticate, a request fails, and the error text itself is part of what is checked.
    EXPECT_FALSE(service().reportAchievement("a", 10, error));
    EXPECT_EQ(error, "The local player is not signed in");
    ASSERT_TRUE(service().authenticate(error));
    EXPECT_TRUE(service().reportAchievement("a", 10, error));

    std::vector<bool> heard;
    service().setStateListener([&heard](bool online) { heard.push_back(online); });
    // Going offline signs the player out and tells the listener. The second identical call changes
    // nothing, so the listener hears only one false.
    service().setOnline(false);
    service().setOnline(false);  // no change, no news
    EXPECT_FALSE(service().isAuthenticated());
    EXPECT_FALSE(service().authenticate(error));
    EXPECT_FALSE(service().reportAchievement("a", 20, error));
    EXPECT_EQ(error, "The game service is not reachable");
    service().setOnline(true);
    EXPECT_FALSE(service().isAuthenticated());  // coming back does not sign in by itself
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // Only the one report made while online and signed in is counted; the refused ones are not.
    EXPECT_EQ(service().achievementReportsReceived(), 1u);
}

TEST_F(GameServiceTest, KeepsTheHighestProgressAndBestScoreAcrossRuns) {
    std::string error;
    ASSERT_TRUE(service().authenticate(error));
    // The reports come in mixed order: 40, 100, 60 keeps 100, and scores 5, 9, 7 keep 9. A lower
    // later value never replaces the best.
    for (double percent : {40.0, 100.0, 60.0}) EXPECT_TRUE(service().reportAchievement("a", percent, error));
    for (std::int64_t score : {5, 9, 7}) EXPECT_TRUE(service().reportScore("best", score, error));

    // The reset stands for a new run. Setting the same folder again means the loads below can only
    // find what was written to disk.
    service().resetForTesting();  // a new run of the game
    service().setStoreFolder(folder);
    ASSERT_TRUE(service().authenticate(error));
    std::map<std::string, double> loaded;
    ASSERT_TRUE(service().loadAchievements(loaded, error));
    EXPECT_EQ(loaded, (std::map<std::string, double>{{"a", 100.0}}));
    std::int64_t best = 0;
    ASSERT_TRUE(service().loadScore("best", best, error));
    EXPECT_EQ(best, 9);
    // After resetAchievements, the next load succeeds and finds no progress.
    ASSERT_TRUE(service().resetAchievements(error));
    ASSERT_TRUE(service().loadAchievements(loaded, error));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(GameServiceTest, ADamagedStoreReadsAsEmpty) {
    std::string error;
    ASSERT_TRUE(service().authenticate(error));
    // Two kinds of damage: text that is not a plist, and a valid plist whose achievements entry is
    // a string. Both load as success with nothing. A later report then writes a store that reads
    // back.
    for (const char* text : {"garbage", "<plist version=\"1.0\"><dict><key>achievements</key><string>x</string></dict></plist>"}) {
        std::ofstream(service().storePath(), std::ios::trunc) << text;
        std::map<std::string, double> loaded;
        EXPECT_TRUE(service().loadAchievements(loaded, error)) << text;
        EXPECT_TRUE(loaded.empty()) << text;
        EXPECT_TRUE(service().reportAchievement("b", 50, error)) << text;
        ASSERT_TRUE(service().loadAchievements(loaded, error));
        // Exactly one entry, so nothing from the damaged content is merged in.
        EXPECT_EQ(loaded.size(), 1u) << text;
    }
}
