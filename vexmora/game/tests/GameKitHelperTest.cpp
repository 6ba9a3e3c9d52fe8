// The game-service helper: nothing while the game's switch is off, progress sent only upwards,
// and reports made while the service is off kept in the archive and delivered exactly once.
#include <gtest/gtest.h>

#include <fstream>

#include "GameStateTestFixture.h"
#include "PlatformBridge.h"
#include "platform/Plist.h"

namespace {

class RecordingDelegate : public GameKitHelperProtocol {
public:
    void onLocalPlayerAuthenticationChanged() override { ++authenticationChanges; }
    void onAchievementsLoaded(const std::map<std::string, GKAchievement>& loaded) override { ++loads; }
    void onAchievementsViewDismissed() override { ++achievementViewsClosed; }
    void onScoresSubmitted(bool success, const GKScore& score) override { lastScoreSent = success; }
    int authenticationChanges = 0, loads = 0, achievementViewsClosed = 0;
    bool lastScoreSent = false;
};

}  // namespace

class GameKitHelperTest : public GameStateTestFixture {
protected:
    GameKitHelper* helper() { return GameKitHelper::sharedInstance(); }
    platform::GameService& service() { return platform::GameService::shared(); }
    std::string archive() { return library() + "/CachedAchievements.archive"; }
    platform::PlistValue archived() { return platform::Plist::loadFile(archive()); }
};

TEST_F(GameKitHelperTest, TheSwitchOffMakesEveryOperationDoNothing) {
    RecordingDelegate delegate;
    helper()->setDelegate(&delegate);
    EXPECT_FALSE(helper()->isGameCenterAvailable());
    helper()->authenticateLocalPlayer();
    helper()->reportAchievementWithID("vexmora.ach.area.01", 100);
    helper()->showAchievements();
    helper()->submitScore(10, "best");
    EXPECT_FALSE(helper()->isLocalPlayerAuthenticated());
    EXPECT_EQ(helper()->cachedAchievementCount(), 0u);
    EXPECT_EQ(service().achievementReportsReceived(), 0u);
    EXPECT_EQ(delegate.achievementViewsClosed, 0);
    helper()->setDelegate(nullptr);
}

TEST_F(GameKitHelperTest, LoadedProgressIsSentOnlyUpwards) {
    signInToGameService();
    struct Step {
        float percent;
        std::size_t sent;
    };
    const Step steps[] = {{50, 1}, {40, 1}, {50, 1}, {100, 2}, {100, 2}};
    for (const Step& step : steps) {
        helper()->reportAchievementWithID("vexmora.ach.ch.02", step.percent);
        EXPECT_EQ(service().achievementReportsReceived(), step.sent) << step.percent;
    }
    EXPECT_DOUBLE_EQ(servicePercent("vexmora.ach.ch.02"), 100.0);
}

TEST_F(GameKitHelperTest, ReportsMadeOfflineArriveOnceTheServiceIsBackEvenAfterARestart) {
    RecordingDelegate delegate;
    signInToGameService();
    service().setOnline(false);
    EXPECT_FALSE(helper()->isLocalPlayerAuthenticated());

    // Through the game's own path: achievement manager, bridge, helper.
    AchievementManager::sharedState()->reportAchievementWithID("vexmora.ach.area.01", 100);
    AchievementManager::sharedState()->reportAchievementWithID("vexmora.ach.ch.03", 30);
    AchievementManager::sharedState()->reportAchievementWithID("vexmora.ach.ch.03", 60);
    EXPECT_TRUE(loggedContaining("GameKitHelper ERROR: The game service is not reachable"));
    EXPECT_EQ(helper()->cachedAchievementCount(), 2u);
    EXPECT_DOUBLE_EQ(archived().get("vexmora.ach.ch.03").getReal("percentComplete"), 60.0);

    restartGame();  // the cache lives on in Library
    GameManager::sharedState()->setGameCenterEnabled(true);
    helper()->setDelegate(&delegate);
    EXPECT_EQ(helper()->cachedAchievementCount(), 2u);
    EXPECT_EQ(service().achievementReportsReceived(), 0u);

    service().setOnline(true);
    EXPECT_TRUE(helper()->isLocalPlayerAuthenticated());
    EXPECT_EQ(service().achievementReportsReceived(), 2u);
    EXPECT_DOUBLE_EQ(servicePercent("vexmora.ach.area.01"), 100.0);
    EXPECT_DOUBLE_EQ(servicePercent("vexmora.ach.ch.03"), 60.0);
    EXPECT_EQ(helper()->cachedAchievementCount(), 0u);
    EXPECT_EQ(archived().size(), 0u);
    EXPECT_GE(delegate.authenticationChanges, 1);
    EXPECT_EQ(delegate.loads, 1);

    // Further sign-ins and restarts send nothing again.
    service().setOnline(false);
    service().setOnline(true);
    helper()->setDelegate(nullptr);
    restartGame();
    GameManager::sharedState()->setGameCenterEnabled(true);
    helper()->authenticateLocalPlayer();
    EXPECT_EQ(service().achievementReportsReceived(), 2u);
}

TEST_F(GameKitHelperTest, AFailedReportKeepsOnlyTheHighestPercentInTheCache) {
    signInToGameService();
    service().setOnline(false);
    // Before any load each report starts from 0, so a lower one still fails and reaches the cache test.
    helper()->reportAchievementWithID("vexmora.ach.pat.02", 70);
    helper()->reportAchievementWithID("vexmora.ach.pat.02", 20);
    EXPECT_DOUBLE_EQ(helper()->cachedPercentFor("vexmora.ach.pat.02"), 70.0);
}

TEST_F(GameKitHelperTest, AnUnreadableArchiveStartsAnEmptyCache) {
    struct Case {
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {"not a property list", true},
        {"<plist version=\"1.0\"><array><string>x</string></array></plist>", true},
        {"<plist version=\"1.0\"><dict><key>a</key><string>50</string><key>b</key><dict/></dict></plist>", false},
    };
    std::filesystem::create_directories(library());
    for (const Case& c : cases) {
        GameKitHelper::purgeSharedInstance();
        logged.clear();
        std::ofstream(archive(), std::ios::trunc) << c.text;
        EXPECT_EQ(helper()->cachedAchievementCount(), 0u) << c.text;
        EXPECT_EQ(loggedContaining("CachedAchievements.archive is unreadable"), c.logged) << c.text;
    }
}

TEST_F(GameKitHelperTest, ViewsAndScoresReachTheDelegate) {
    RecordingDelegate delegate;
    signInToGameService();
    helper()->setDelegate(&delegate);
    helper()->reportAchievementWithID("vexmora.ach.area.03", 100);
    helper()->showAchievements();
    EXPECT_TRUE(loggedContaining("Game Center achievements: 1 earned, 0 in progress"));
    EXPECT_EQ(delegate.achievementViewsClosed, 1);
    helper()->submitScore(42, "vexmora.best");
    EXPECT_TRUE(delegate.lastScoreSent);
    std::int64_t best = 0;
    std::string error;
    EXPECT_TRUE(service().loadScore("vexmora.best", best, error));
    EXPECT_EQ(best, 42);
    helper()->setDelegate(nullptr);
}
