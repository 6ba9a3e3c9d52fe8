/*
 * Wraps the shared GameService for the game through one lazily created helper. Creating it points
 * the service at Library and the bundle's achievement descriptions, loads cached failed reports
 * and listens for online changes. Each public call first checks isGameCenterAvailable(), then
 * calls the service synchronously, records the outcome through completed() and passes the result
 * to the delegate. Achievement progress only rises; failed reports go into m_cachedAchievements,
 * which is written to a property list whenever it changes and on destruction. A successful sign-in
 * sends them again before reloading achievements.
 */
#include "GameKitHelper.h"

#include <utility>
#include <vector>

#include "CCLog.h"
#include "GameSettings.h"
#include "GameFolders.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/Plist.h"
#include "platform/SaveCipher.h"

namespace {

// The mutex guards only the creation and deletion of the instance; calls made on the instance are
// not serialized by it.
std::mutex gInstanceMutex;
GameKitHelper* gSharedInstance = nullptr;

platform::GameService& service() { return platform::GameService::shared(); }

}  // namespace

// The first call constructs the helper, which also reads the cache file and registers the service
// listener.
GameKitHelper* GameKitHelper::sharedInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gSharedInstance) gSharedInstance = new GameKitHelper();
    return gSharedInstance;
}

void GameKitHelper::purgeSharedInstance() {
    // Deleting runs the destructor, which detaches the listener and writes the cache; a later
    // sharedInstance() builds a new helper that reads that file back.
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gSharedInstance;
    gSharedInstance = nullptr;
}

void GameKitHelper::resetForTesting() {
    // The helper goes first, so its listener is detached and its cache written before the service
    // is cleared.
    purgeSharedInstance();
    platform::GameService::shared().resetForTesting();
}

GameKitHelper::GameKitHelper() {
    service().setStoreFolder(GameFolders::libraryDirectory());
    service().setDescriptionFile(GameFolders::bundleDirectory() + "/AchievementsDesc.plist");
    // A false "gameService" setting takes the service offline; with the setting absent it defaults
    // to true and the service is left as it is.
    if (!GameSettings::shared().getBool("gameService", true)) service().setOnline(false);
    // The local service is always there; the game manager's switch decides the rest.
    m_isGameCenterSupported = true;
    // The flag was set just above, so this line always logs YES.
    platform::logLine(std::string("GameCenter available = ") + (m_isGameCenterSupported ? "YES" : "NO"));
    // Listened to even while switched off, so turning the switch on later still hears the service.
    service().setStateListener([this](bool online) { serviceStateChanged(online); });
    readCache();
}

GameKitHelper::~GameKitHelper() {
    engine::CCLog("GameKitHelper released");
    service().setStateListener(nullptr);
    writeCache();
}

namespace {
// A function-local static shared by every instance, so the switch check outlives
// purgeSharedInstance(); it stays empty until setSwitchCheck() is called.
std::function<bool()>& switchCheck() {
    static std::function<bool()> check;
    return check;
}
}  // namespace

void GameKitHelper::setSwitchCheck(std::function<bool()> check) { switchCheck() = std::move(check); }

bool GameKitHelper::isGameCenterAvailable() const {
    // Without an installed check this is false even though the service is supported, so every
    // guarded call returns at once.
    return m_isGameCenterSupported && switchCheck() && switchCheck()();
}

void GameKitHelper::serviceStateChanged(bool online) {
    // The delegate hears about both going offline and coming back; coming back can notify it a
    // second time once the sign-in succeeds.
    if (m_delegate) m_delegate->onLocalPlayerAuthenticationChanged();
    // A returning connection signs the player in again, which delivers what was cached meanwhile.
    if (online) authenticateLocalPlayer();
}

void GameKitHelper::authenticateLocalPlayer() {
    // An already signed-in player returns here, so a repeated online event does not send the cache
    // again.
    if (!isGameCenterAvailable() || service().isAuthenticated()) return;
    std::string error;
    bool signedIn = service().authenticate(error);
    completed(signedIn, error);
    if (!signedIn) return;
    if (m_delegate) m_delegate->onLocalPlayerAuthenticationChanged();
    // The cached reports go out before the load, so the loaded map already reflects them.
    reportCachedAchievements();
    loadAchievements();
}

bool GameKitHelper::isLocalPlayerAuthenticated() const { return service().isAuthenticated(); }

GKAchievement* GameKitHelper::getAchievementByID(const std::string& identifier, GKAchievement& scratch) {
    // Before the first load, progress lives only in the caller's scratch copy and is not kept;
    // after it, an unknown identifier is added at 0.
    if (!m_achievements) {
        scratch = GKAchievement{identifier, 0.0};
        return &scratch;
    }
    auto found = m_achievements->find(identifier);
    if (found == m_achievements->end())
        found = m_achievements->emplace(identifier, GKAchievement{identifier, 0.0}).first;
    return &found->second;
}

void GameKitHelper::reportAchievementWithID(const std::string& identifier, float percent) {
    if (!isGameCenterAvailable()) return;
    GKAchievement scratch;
    GKAchievement* achievement = getAchievementByID(identifier, scratch);
    // Progress only rises and stops at 100: with 40 stored, a report of 30 is ignored and 60 is
    // sent; at 100 every report is ignored. Before the first load the stored value is 0, so any
    // positive percent is sent.
    if (!(achievement->percentComplete < percent && achievement->percentComplete < 100.0)) return;
    achievement->percentComplete = percent;

    std::string error;
    bool sent = service().reportAchievement(achievement->identifier, achievement->percentComplete, error);
    completed(sent, error);
    // Only a failed report that beats the cached copy is stored: with 50 cached, a failed 40
    // leaves the cache alone. cacheAchievement() writes the file at once.
    if (!sent && cachedPercentFor(identifier) < achievement->percentComplete) cacheAchievement(*achievement);
}

void GameKitHelper::reportCachedAchievements() {
    if (!isGameCenterAvailable() || m_cachedAchievements.empty()) return;
    // The entries are copied first because uncacheAchievement() erases from the map inside the
    // loop. Each success removes its entry and rewrites the file; failures stay for the next
    // sign-in, and the last error left is that of the final report.
    std::vector<GKAchievement> pending;
    for (const auto& entry : m_cachedAchievements) pending.push_back(entry.second);
    for (const GKAchievement& achievement : pending) {
        std::string error;
        bool sent = service().reportAchievement(achievement.identifier, achievement.percentComplete, error);
        completed(sent, error);
        if (sent) uncacheAchievement(achievement);
    }
}

void GameKitHelper::loadAchievements() {
    if (!isGameCenterAvailable()) return;
    std::map<std::string, double> loaded;
    std::string error;
    bool ok = service().loadAchievements(loaded, error);
    completed(ok, error);
    // The map is created and cleared even when the load fails, so afterwards it is empty but
    // non-null and later reports start every identifier from 0.
    if (!m_achievements) m_achievements.reset(new std::map<std::string, GKAchievement>());
    m_achievements->clear();
    for (const auto& entry : loaded) (*m_achievements)[entry.first] = GKAchievement{entry.first, entry.second};
    if (m_delegate) m_delegate->onAchievementsLoaded(*m_achievements);
}

void GameKitHelper::showAchievements() {
    if (!isGameCenterAvailable()) return;
    std::map<std::string, double> loaded;
    std::string error;
    // On failure the dismissal callback is not made; on success the last error is left as it was.
    if (!service().loadAchievements(loaded, error)) {
        setLastError(error);
        return;
    }
    std::size_t earned = 0;
    // An entry at 100 or more counts as earned: with loaded values 100, 40 and 0 the log reads 1
    // earned, 2 in progress.
    for (const auto& entry : loaded) earned += entry.second >= 100.0;
    engine::CCLog("Game Center achievements: %zu earned, %zu in progress", earned, loaded.size() - earned);
    if (m_delegate) m_delegate->onAchievementsViewDismissed();
}

void GameKitHelper::showLeaderboard() {
    if (!isGameCenterAvailable()) return;
    engine::CCLog("Game Center leaderboard shown for %s", service().playerAlias().c_str());
    if (m_delegate) m_delegate->onLeaderboardViewDismissed();
}

void GameKitHelper::submitScore(std::int64_t value, const std::string& category, std::uint64_t context) {
    if (!isGameCenterAvailable()) return;
    if (std::optional<GKScore> score = getGKScore(value, category, context)) sendScore(*score);
}

void GameKitHelper::retrySubmitScore(const GKScore& score) {
    if (!isGameCenterAvailable()) return;
    sendScore(score);
}

void GameKitHelper::sendScore(const GKScore& score) {
    std::string error;
    // The delegate gets the score whether it was sent or not, which lets it pass it back to
    // retrySubmitScore().
    bool sent = service().reportScore(score.category, score.value, error);
    completed(sent, error);
    if (m_delegate) m_delegate->onScoresSubmitted(sent, score);
}

std::optional<GKScore> GameKitHelper::getGKScore(std::int64_t value, const std::string& category,
                                                 std::uint64_t context) const {
    if (!m_isGameCenterSupported) return std::nullopt;
    // rank 0 marks a score made here rather than one read from a leaderboard.
    return GKScore{category, value, context, platform::GameService::kLocalPlayerID, 0};
}

void GameKitHelper::resetAchievements() {
    if (!isGameCenterAvailable()) return;
    // Memory and the cache file are cleared before the service call, so the cached reports are
    // gone even when the service reset fails.
    if (m_achievements) m_achievements->clear();
    m_cachedAchievements.clear();
    writeCache();
    std::string error;
    bool reset = service().resetAchievements(error);
    completed(reset, error);
    if (m_delegate) m_delegate->onResetAchievements(reset);
}

void GameKitHelper::getLocalPlayerFriends() {
    if (!isGameCenterAvailable()) return;
    std::vector<std::string> friendIDs;
    std::string error;
    // The friend list reaches the delegate whatever the outcome of the load.
    completed(service().loadFriends(friendIDs, error), error);
    if (m_delegate) m_delegate->onFriendListReceived(friendIDs);
}

void GameKitHelper::getPlayerInfo(const std::vector<std::string>& playerIDs) {
    // An empty list returns before the service is asked, so the delegate is not called.
    if (!isGameCenterAvailable() || playerIDs.empty()) return;
    std::vector<platform::GameService::Player> loaded;
    std::string error;
    completed(service().loadPlayers(playerIDs, loaded, error), error);
    std::vector<GKPlayer> players;
    for (const auto& player : loaded) players.push_back(GKPlayer{player.playerID, player.alias});
    if (m_delegate) m_delegate->onPlayerInfoReceived(players);
}

namespace {

// The board's entries as scores of the category.
std::vector<GKScore> loadScores(const platform::GameService::LeaderboardQuery& query, bool& ok, std::string& error) {
    // Each entry keeps its value, player and rank; the context is 0 because the board does not
    // carry one.
    std::vector<platform::GameService::LeaderboardEntry> entries;
    ok = service().loadLeaderboard(query, entries, error);
    std::vector<GKScore> scores;
    for (const auto& entry : entries)
        scores.push_back(GKScore{query.category, entry.value, 0, entry.playerID, entry.rank});
    return scores;
}

}  // namespace

void GameKitHelper::retrieveScoresForPlayers(const std::vector<std::string>& playerIDs, const std::string& category,
                                             GKScoreRange range, GKLeaderboardPlayerScope playerScope,
                                             GKLeaderboardTimeScope timeScope) {
    if (!isGameCenterAvailable()) return;
    // The range becomes the query's first rank and count: the default GKScoreRange asks for ranks
    // 1 to 25.
    platform::GameService::LeaderboardQuery query{category, playerIDs, range.location, range.length};
    bool ok = false;
    std::string error;
    // The friends scope holds the player's friends and the player; a failure here fails the load too.
    if (playerIDs.empty() && playerScope == GKLeaderboardPlayerScope::FriendsOnly) {
        service().loadFriends(query.playerIDs, error);
        query.playerIDs.push_back(platform::GameService::kLocalPlayerID);
    }
    std::vector<GKScore> scores = loadScores(query, ok, error);
    completed(ok, error);
    // Friends scope gives 8; otherwise the time scope is added to 4, so Today gives 4, Week 5 and
    // AllTime 6.
    const int scoreType = playerScope == GKLeaderboardPlayerScope::FriendsOnly
                              ? kScoreTypeFriends
                              : kScoreTypeToday + static_cast<int>(timeScope);
    if (m_delegate) m_delegate->onScoresReceived(scores, ok, scoreType);
}

void GameKitHelper::retrievePlayerHighscoreForCategory(const std::string& category) {
    if (!isGameCenterAvailable()) return;
    platform::GameService::LeaderboardQuery query;
    query.category = category;
    // The query lists only the local player, so only that player's entry for the category is asked
    // for.
    query.playerIDs.push_back(platform::GameService::kLocalPlayerID);
    bool ok = false;
    std::string error;
    std::vector<GKScore> scores = loadScores(query, ok, error);
    completed(ok, error);
    if (m_delegate) m_delegate->onLeaderboardScoresRecieved(scores);
}

void GameKitHelper::loadAchievementsWithDesc() {
    if (!isGameCenterAvailable()) return;
    std::vector<platform::GameService::AchievementDescription> loaded;
    std::string error;
    // The delegate receives the descriptions that were loaded, also when the load reported a
    // failure.
    completed(service().loadAchievementDescriptions(loaded, error), error);
    std::vector<GKAchievementDescription> descriptions;
    for (const auto& d : loaded)
        descriptions.push_back(
            GKAchievementDescription{d.identifier, d.title, d.achievedDescription, d.unachievedDescription});
    if (m_delegate) m_delegate->onAchievementsDescLoaded(descriptions);
}

void GameKitHelper::setLastError(const std::string& error) {
    // An empty error clears the last error without writing a log line.
    m_lastError = error;
    if (!error.empty()) platform::logLine("GameKitHelper ERROR: " + error);
}

double GameKitHelper::cachedPercentFor(const std::string& identifier) const {
    auto found = m_cachedAchievements.find(identifier);
    // An identifier not in the cache reads as 0, so any failed report above 0 gets cached.
    return found == m_cachedAchievements.end() ? 0.0 : found->second.percentComplete;
}

void GameKitHelper::cacheAchievement(const GKAchievement& achievement) {
    m_cachedAchievements[achievement.identifier] = achievement;
    writeCache();
}

void GameKitHelper::uncacheAchievement(const GKAchievement& achievement) {
    m_cachedAchievements.erase(achievement.identifier);
    writeCache();
}

// The folder is resolved on each call rather than stored at construction.
std::string GameKitHelper::cachePath() const { return GameFolders::libraryDirectory() + "/" + kCacheFileName; }

// The archive is a property list: identifier -> {identifier, percentComplete}.
void GameKitHelper::writeCache() const {
    // The whole map is written each time; an empty map writes an empty dictionary. A failed write
    // is only logged, and the entries stay in memory.
    platform::PlistValue root = platform::PlistValue::dict();
    for (const auto& entry : m_cachedAchievements) {
        platform::PlistValue achievement = platform::PlistValue::dict();
        achievement.set("identifier", platform::PlistValue::string(entry.second.identifier));
        achievement.set("percentComplete", platform::PlistValue::real(entry.second.percentComplete));
        root.set(entry.first, std::move(achievement));
    }
    if (!platform::Plist::writeFile(cachePath(), root))
        platform::logLine(std::string("GameKitHelper: could not write ") + kCacheFileName);
}

void GameKitHelper::readCache() {
    m_cachedAchievements.clear();
    std::string path = cachePath();
    std::string bytes;
    // A missing or oversized file leaves the cache empty without a log line.
    if (!platform::readFile(path, bytes, platform::kMaxPlistFileBytes)) return;  // no cache yet
    platform::PlistValue root;
    if (!platform::Plist::readData(bytes, root, kCacheFileName) || !root.isDict()) {
        platform::logLine(std::string("GameKitHelper: ") + kCacheFileName +
                          " is unreadable; starting with an empty cache");
        return;
    }
    // Entries that are not dictionaries or lack a numeric percentComplete are skipped; the
    // dictionary key, not the stored identifier field, becomes the identifier.
    for (std::size_t i = 0; i < root.size(); ++i) {
        const platform::PlistValue& entry = root.at(i);
        if (!entry.isDict()) continue;
        const platform::PlistValue* percent = entry.find("percentComplete");
        if (!percent || !percent->isNumber()) continue;
        m_cachedAchievements[root.keyAt(i)] = GKAchievement{root.keyAt(i), percent->asReal()};
    }
}
