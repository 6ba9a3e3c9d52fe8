// The game-service helper: nothing while the game's switch is off, progress sent only upwards,
// reports made while the service is off kept in the archive and delivered exactly once, and the
// thin wrappers handing each result and error on.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "GameStateTestFixture.h"
#include "PlatformBridge.h"
#include "platform/Plist.h"

namespace {

// Counts the callbacks the switch, view and offline tests inspect. lastScoreSent holds only the
// most recent submit result.
class RecordingDelegate : public GameKitHelperProtocol {
public:
    void onLocalPlayerAuthenticationChanged() override { ++authenticationChanges; }
    void onAchievementsLoaded(const std::map<std::string, GKAchievement>& loaded) override { ++loads; }
    void onAchievementsViewDismissed() override { ++achievementViewsClosed; }
    void onScoresSubmitted(bool success, const GKScore& score) override { lastScoreSent = success; }
    int authenticationChanges = 0, loads = 0, achievementViewsClosed = 0;
    bool lastScoreSent = false;
};

// Writes down every result the wrappers hand on, one short line each.
class WrapperDelegate : public GameKitHelperProtocol {
public:
    void onFriendListReceived(const std::vector<std::string>& friendIDs) override {
        heard += "friends " + std::to_string(friendIDs.size()) + ";";
    }
    void onPlayerInfoReceived(const std::vector<GKPlayer>& players) override {
        heard += "players";
        for (const GKPlayer& player : players) heard += " " + player.playerID + "=" + player.alias;
        heard += ";";
    }
    void onScoresSubmitted(bool success, const GKScore& score) override {
        heard += std::string("submitted ") + (success ? "ok " : "failed ") + std::to_string(score.value) + ";";
    }
    void onScoresReceived(const std::vector<GKScore>& scores, bool success, int scoreType) override {
        heard += std::string("scores ") + (success ? "ok" : "failed") + " type " + std::to_string(scoreType);
        for (const GKScore& score : scores)
            heard += " " + std::to_string(score.rank) + ":" + std::to_string(score.value);
        heard += ";";
    }
    void onLeaderboardScoresRecieved(const std::vector<GKScore>& scores) override {
        heard += "leaderboard";
        for (const GKScore& score : scores) heard += " " + score.playerID + ":" + std::to_string(score.value);
        heard += ";";
    }
    void onAchievementsDescLoaded(const std::vector<GKAchievementDescription>& descriptions) override {
        heard += "descriptions " + std::to_string(descriptions.size());
        // Only the first description is written out, which is enough to tell a loaded list from an
        // empty one.
        if (!descriptions.empty()) heard += " " + descriptions.front().identifier + "=" + descriptions.front().title;
        heard += ";";
    }
    std::string heard;
};

}  // namespace

class GameKitHelperTest : public GameStateTestFixture {
protected:
    // The helper and the game service are process-wide singletons, so tests reach them through
    // these accessors and reset them between cases.
    GameKitHelper* helper() { return GameKitHelper::sharedInstance(); }
    platform::GameService& service() { return platform::GameService::shared(); }
    // The cache of reports that could not be sent lives as a property list in Library, so tests
    // can read it directly or plant a damaged one.
    std::string archive() { return library() + "/CachedAchievements.archive"; }
    platform::PlistValue archived() { return platform::Plist::loadFile(archive()); }
};

TEST_F(GameKitHelperTest, EachWrapperHandsItsResultOnAndStoresItsError) {
    const std::string local = platform::GameService::kLocalPlayerID;
    // Ranks 1 to 10, used by this test's retrieveScoresForPlayers call.
    const GKScoreRange top{1, 10};
    struct Case {
        const char* name;
        std::function<void(GameKitHelper*, WrapperDelegate&)> call;
        std::string online, offline;
    };
    // Each case lists what the delegate should hear online and offline. Offline, the calls that
    // need the service still hand on an empty or failed result rather than staying silent.
    const Case cases[] = {
        {"getLocalPlayerFriends", [](GameKitHelper* h, WrapperDelegate&) { h->getLocalPlayerFriends(); }, "friends 0;",
         "friends 0;"},
        {"getPlayerInfo",
         [&](GameKitHelper* h, WrapperDelegate&) {
             // One known and one unknown player: online, only the local player comes back, with
             // its alias.
             h->getPlayerInfo({local, "G:stranger"});
         },
         "players G:local=Local Player;", "players;"},
        {"getGKScore",
         [](GameKitHelper* h, WrapperDelegate& d) {
             // getGKScore builds a score from its arguments and the local player, so it gives the
             // same line online and offline.
             std::optional<GKScore> score = h->getGKScore(7, "vexmora.best", 3);
             d.heard += score ? score->playerID + " " + std::to_string(score->value) + " " + score->category + " " +
                                    std::to_string(score->context) + ";"
                              : "none;";
         },
         "G:local 7 vexmora.best 3;", "G:local 7 vexmora.best 3;"},
        {"retrySubmitScore",
         [&](GameKitHelper* h, WrapperDelegate&) {
             h->retrySubmitScore(GKScore{"vexmora.best", 30, 0, local, 0});
         },
         "submitted ok 30;", "submitted failed 30;"},
        {"retrieveScoresForPlayers",
         [&](GameKitHelper* h, WrapperDelegate&) {
             // With no players, global scope and all time, the score of 42 submitted during setup
             // comes back at rank 1.
             h->retrieveScoresForPlayers({}, "vexmora.best", top, GKLeaderboardPlayerScope::Global,
                                         GKLeaderboardTimeScope::AllTime);
         },
         "scores ok type 6 1:42;", "scores failed type 6;"},
        {"retrievePlayerHighscoreForCategory",
         [](GameKitHelper* h, WrapperDelegate&) { h->retrievePlayerHighscoreForCategory("vexmora.best"); },
         "leaderboard G:local:42;", "leaderboard;"},
        {"loadAchievementsWithDesc", [](GameKitHelper* h, WrapperDelegate&) { h->loadAchievementsWithDesc(); },
         "descriptions 65 vexmora.ach.area.01=Warm Up;", "descriptions 0;"},
    };
    for (bool online : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (online ? " online" : " offline"));
            // Each case starts from a fresh helper and game, signs in and submits 42 so the
            // leaderboard holds one score, then attaches the delegate.
            GameKitHelper::resetForTesting();
            restartGame();
            signInToGameService();
            helper()->submitScore(42, "vexmora.best");
            WrapperDelegate delegate;
            helper()->setDelegate(&delegate);
            if (!online) service().setOnline(false);
            c.call(helper(), delegate);
            EXPECT_EQ(delegate.heard, online ? c.online : c.offline);
            // getGKScore never contacts the service, so it alone leaves the last error empty while
            // offline.
            const bool talksToTheService = std::string(c.name) != "getGKScore";
            EXPECT_EQ(helper()->getLastError(),
                      online || !talksToTheService ? "" : "The game service is not reachable");
            helper()->setDelegate(nullptr);
        }
    }
    // None of the wrappers starts a match.
    EXPECT_EQ(helper()->currentMatch(), nullptr);
    EXPECT_FALSE(helper()->matchStarted());
}

TEST_F(GameKitHelperTest, LeaderboardRequestsFollowTheirScopeRangeAndPlayers) {
    signInToGameService();
    helper()->submitScore(42, "vexmora.best");
    WrapperDelegate delegate;
    helper()->setDelegate(&delegate);
    using Player = GKLeaderboardPlayerScope;
    using Time = GKLeaderboardTimeScope;
    struct Case {
        std::vector<std::string> players;
        const char* category;
        GKScoreRange range;
        Player scope;
        Time time;
        const char* heard;
    };
    // The reported type changes with the scopes: 4 for today, 5 for week, 6 for all time and 8 for
    // friends only. A range starting at rank 2, a player list without the local player, or an
    // unknown category yields no scores. A list that includes the local player finds its score.
    const Case cases[] = {
        {{}, "vexmora.best", {1, 25}, Player::Global, Time::Today, "scores ok type 4 1:42;"},
        {{}, "vexmora.best", {1, 25}, Player::Global, Time::Week, "scores ok type 5 1:42;"},
        {{}, "vexmora.best", {1, 25}, Player::FriendsOnly, Time::AllTime, "scores ok type 8 1:42;"},
        {{}, "vexmora.best", {2, 25}, Player::Global, Time::AllTime, "scores ok type 6;"},
        {{"G:stranger"}, "vexmora.best", {1, 25}, Player::Global, Time::AllTime, "scores ok type 6;"},
        {{"G:stranger", "G:local"}, "vexmora.best", {1, 1}, Player::Global, Time::AllTime, "scores ok type 6 1:42;"},
        {{}, "vexmora.never", {1, 25}, Player::Global, Time::AllTime, "scores ok type 6;"},
    };
    for (const Case& c : cases) {
        delegate.heard.clear();
        helper()->retrieveScoresForPlayers(c.players, c.category, c.range, c.scope, c.time);
        EXPECT_EQ(delegate.heard, c.heard) << c.category << " from " << c.range.location;
    }
    delegate.heard.clear();
    helper()->getPlayerInfo({});
    EXPECT_EQ(delegate.heard, "") << "no players asked for, no request";
    helper()->setDelegate(nullptr);
}

TEST_F(GameKitHelperTest, UnreadableDescriptionsAreAnErrorWithNoDescriptions) {
    signInToGameService();
    WrapperDelegate delegate;
    helper()->setDelegate(&delegate);
    // Cuts the bundled descriptions off mid-key so the file cannot be parsed.
    std::ofstream(home + "/bundle/AchievementsDesc.plist", std::ios::trunc) << "<plist><dict><key>x";
    helper()->loadAchievementsWithDesc();
    EXPECT_EQ(delegate.heard, "descriptions 0;");
    EXPECT_EQ(helper()->getLastError(), "The game service could not load the achievement descriptions");
    EXPECT_TRUE(loggedContaining("no readable achievement descriptions"));
    helper()->setDelegate(nullptr);
}

TEST_F(GameKitHelperTest, TheSwitchOffMakesEveryOperationDoNothing) {
    RecordingDelegate delegate;
    helper()->setDelegate(&delegate);
    // With the switch off, isGameCenterAvailable is false and each call below must do nothing.
    // There is no authentication, no report sent or cached, and no delegate callback.
    EXPECT_FALSE(helper()->isGameCenterAvailable());
    helper()->authenticateLocalPlayer();
    helper()->reportAchievementWithID("vexmora.ach.area.01", 100);
    helper()->showAchievements();
    helper()->submitScore(10, "best");
    WrapperDelegate wrapperDelegate;
    helper()->setDelegate(&wrapperDelegate);
    helper()->getLocalPlayerFriends();
    helper()->getPlayerInfo({platform::GameService::kLocalPlayerID});
    helper()->retrySubmitScore(GKScore{"best", 10, 0, platform::GameService::kLocalPlayerID, 0});
    helper()->retrieveScoresForPlayers({}, "best", GKScoreRange{}, GKLeaderboardPlayerScope::Global,
                                       GKLeaderboardTimeScope::AllTime);
    helper()->retrievePlayerHighscoreForCategory("best");
    helper()->loadAchievementsWithDesc();
    EXPECT_EQ(wrapperDelegate.heard, "");
    EXPECT_TRUE(helper()->getGKScore(10, "best", 0)) << "a score is made whatever the switch says";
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
    // Progress goes out only when it beats the last sent value: 50 is sent, 40 and a repeated 50
    // are not, 100 is, and a second 100 is not.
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
    // Turning the switch back on while the service is still offline sends nothing from the
    // restored cache.
    GameManager::sharedState()->setGameCenterEnabled(true);
    helper()->setDelegate(&delegate);
    EXPECT_EQ(helper()->cachedAchievementCount(), 2u);
    EXPECT_EQ(service().achievementReportsReceived(), 0u);

    // Coming online authenticates the player. That sends both cached reports, empties the cache
    // and its archive, and loads achievements once.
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
    // Going offline and online again, then restarting and signing in, must not deliver the
    // already-sent reports a second time.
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
    // The failed report of 20 does not replace the cached 70.
    EXPECT_DOUBLE_EQ(helper()->cachedPercentFor("vexmora.ach.pat.02"), 70.0);
}

TEST_F(GameKitHelperTest, AnUnreadableArchiveStartsAnEmptyCache) {
    struct Case {
        const char* text;
        bool logged;
    };
    // Text that is not a property list, and a list whose root is an array, are logged as
    // unreadable. A dictionary whose entries have the wrong shape is read without a log but still
    // yields no cached entries.
    const Case cases[] = {
        {"not a property list", true},
        {"<plist version=\"1.0\"><array><string>x</string></array></plist>", true},
        {"<plist version=\"1.0\"><dict><key>a</key><string>50</string><key>b</key><dict/></dict></plist>", false},
    };
    std::filesystem::create_directories(library());
    for (const Case& c : cases) {
        // Purging drops the singleton, so the next helper() call builds one that reads the planted
        // archive.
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
    // Showing achievements logs the earned and in-progress counts, then reports the view as closed
    // to the delegate.
    helper()->showAchievements();
    EXPECT_TRUE(loggedContaining("Game Center achievements: 1 earned, 0 in progress"));
    EXPECT_EQ(delegate.achievementViewsClosed, 1);
    helper()->submitScore(42, "vexmora.best");
    EXPECT_TRUE(delegate.lastScoreSent);
    std::int64_t best = 0;
    std::string error;
    // Reading the service's stored best confirms the submit reached the service, not only the
    // delegate.
    EXPECT_TRUE(service().loadScore("vexmora.best", best, error));
    EXPECT_EQ(best, 42);
    helper()->setDelegate(nullptr);
}
