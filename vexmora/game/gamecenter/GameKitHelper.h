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
#include <string>

struct GKAchievement {
    std::string identifier;
    double percentComplete = 0.0;
};

struct GKScore {
    std::string category;
    std::int64_t value = 0;
    std::uint64_t context = 0;
};

// Every result is offered to the delegate; all callbacks are optional.
class GameKitHelperProtocol {
public:
    virtual ~GameKitHelperProtocol() = default;
    virtual void onLocalPlayerAuthenticationChanged() {}
    virtual void onScoresSubmitted(bool success, const GKScore& score) {}
    virtual void onAchievementsLoaded(const std::map<std::string, GKAchievement>& achievements) {}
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

    const std::string& getLastError() const { return m_lastError; }
    std::size_t cachedAchievementCount() const { return m_cachedAchievements.size(); }
    double cachedPercentFor(const std::string& identifier) const;

private:
    GameKitHelper();
    void setLastError(const std::string& error);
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
};
