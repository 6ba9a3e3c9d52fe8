#pragma once
// The game's one contact with the game service (the local service of platform/GameService): decides
// whether it may be used, signs the local player in, reports achievement progress (only upwards),
// keeps failed reports in "CachedAchievements.archive" in Library and sends them again after the
// next successful sign-in. The game reaches it through the platform bridge.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct GKAchievement {
    std::string identifier;
    double percentComplete = 0.0;
};

struct GKScore {
    std::string category;
    std::int64_t value = 0;
    std::uint64_t context = 0;
    std::string playerID;
    std::size_t rank = 0;  // place on a loaded leaderboard, from 1; 0 for a score made here
};

struct GKPlayer {
    std::string playerID;
    std::string alias;
};

struct GKAchievementDescription {
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
};

// A multiplayer match; the game never starts one.
struct GKMatch {
    std::vector<std::string> playerIDs;
};

enum class GKLeaderboardPlayerScope { Global = 0, FriendsOnly = 1 };
enum class GKLeaderboardTimeScope { Today = 0, Week = 1, AllTime = 2 };

// The score type handed to onScoresReceived.
enum GKScoreType { kScoreTypeToday = 4, kScoreTypeWeek = 5, kScoreTypeAllTime = 6, kScoreTypeFriends = 8 };

// Ranks [location, location + length) of a leaderboard; ranks count from 1.
struct GKScoreRange {
    std::size_t location = 1;
    std::size_t length = 25;
};

// Every result is offered to the delegate; all callbacks are optional.
class GameKitHelperProtocol {
public:
    virtual ~GameKitHelperProtocol() = default;
    virtual void onLocalPlayerAuthenticationChanged() {}
    virtual void onFriendListReceived(const std::vector<std::string>& friendIDs) {}
    virtual void onPlayerInfoReceived(const std::vector<GKPlayer>& players) {}
    virtual void onScoresSubmitted(bool success, const GKScore& score) {}
    virtual void onScoresReceived(const std::vector<GKScore>& scores, bool success, int scoreType) {}
    virtual void onLeaderboardScoresRecieved(const std::vector<GKScore>& scores) {}
    virtual void onAchievementsLoaded(const std::map<std::string, GKAchievement>& achievements) {}
    virtual void onAchievementsDescLoaded(const std::vector<GKAchievementDescription>& descriptions) {}
    virtual void onResetAchievements(bool success) {}
    virtual void onLeaderboardViewDismissed() {}
    virtual void onAchievementsViewDismissed() {}
};

class GameKitHelper {
public:
    static constexpr const char* kCacheFileName = "CachedAchievements.archive";

    static GameKitHelper* sharedInstance();
    // Writes the cache and forgets the instance, as at the end of a run (tests, shutdown).
    static void purgeSharedInstance();
    // Forgets the instance and clears the local service's players and reports (tests).
    static void resetForTesting();

    ~GameKitHelper();

    // Not owned: whoever sets it keeps it alive while it is set.
    void setDelegate(GameKitHelperProtocol* delegate) { m_delegate = delegate; }
    GameKitHelperProtocol* getDelegate() const { return m_delegate; }

    // The service is supported here and the game manager's Game Center switch is on.
    bool isGameCenterAvailable() const;
    // How the switch is read; the game manager installs it. Without one the switch reads as off.
    static void setSwitchCheck(std::function<bool()> check);
    void authenticateLocalPlayer();
    bool isLocalPlayerAuthenticated() const;
    void reportAchievementWithID(const std::string& identifier, float percent);
    void reportCachedAchievements();
    void loadAchievements();
    // No system view here: the player's achievements (or best scores) are logged, then the view closes.
    void showAchievements();
    void showLeaderboard();
    void submitScore(std::int64_t value, const std::string& category, std::uint64_t context = 0);
    void resetAchievements();

    // Thin wrappers over the service that nothing in the game calls; each stores its error and
    // hands its result (empty after an error) to the delegate.
    void getLocalPlayerFriends();
    // Nothing for an empty list.
    void getPlayerInfo(const std::vector<std::string>& playerIDs);
    // A score of the local player, not sent; none only where the service is not supported at all.
    std::optional<GKScore> getGKScore(std::int64_t value, const std::string& category, std::uint64_t context) const;
    void retrySubmitScore(const GKScore& score);
    // The listed players' scores, or with none listed the scope's.
    void retrieveScoresForPlayers(const std::vector<std::string>& playerIDs, const std::string& category,
                                  GKScoreRange range, GKLeaderboardPlayerScope playerScope,
                                  GKLeaderboardTimeScope timeScope);
    void retrievePlayerHighscoreForCategory(const std::string& category);
    void loadAchievementsWithDesc();

    // Nothing sets these: the game plays no matches.
    const GKMatch* currentMatch() const { return m_currentMatch.get(); }
    bool matchStarted() const { return m_matchStarted; }

    const std::string& getLastError() const { return m_lastError; }
    std::size_t cachedAchievementCount() const { return m_cachedAchievements.size(); }
    double cachedPercentFor(const std::string& identifier) const;

private:
    GameKitHelper();
    void setLastError(const std::string& error);
    // Stores a completion's outcome: no error when it succeeded.
    void completed(bool ok, const std::string& error) { setLastError(ok ? std::string() : error); }
    void sendScore(const GKScore& score);
    // The loaded entry, or a new one kept only once the achievements have been loaded.
    GKAchievement* getAchievementByID(const std::string& identifier, GKAchievement& scratch);
    void cacheAchievement(const GKAchievement& achievement);
    void uncacheAchievement(const GKAchievement& achievement);
    void writeCache() const;
    void readCache();
    std::string cachePath() const;
    void serviceStateChanged(bool online);

    GameKitHelperProtocol* m_delegate = nullptr;
    bool m_isGameCenterSupported = false;
    std::string m_lastError;
    std::map<std::string, GKAchievement> m_cachedAchievements;
    // Null until the first load has completed.
    std::unique_ptr<std::map<std::string, GKAchievement>> m_achievements;
    std::unique_ptr<GKMatch> m_currentMatch;
    bool m_matchStarted = false;
};
