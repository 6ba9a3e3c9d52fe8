/*
 * One shared service guards all of its state with one mutex. Every request first passes
 * readyLocked (online, signed in, folder set), then reads the plist store fresh from the folder,
 * edits it and writes it back whole, so nothing is cached between calls. Going offline clears the
 * sign-in, and authenticate succeeds only while online. Callers set the folder and sign in before
 * making requests.
 */
#include "platform/GameService.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Plist.h"

namespace platform {

namespace {

const char* const kStoreFile = "GameService.plist";

// Repairs a missing or malformed store: a root that is not a dictionary, or a missing
// "achievements" or "scores" dictionary, becomes empty dictionaries, so callers can dereference
// find() on both keys.
PlistValue loadStore(const std::string& path) {
    PlistValue store = Plist::loadFile(path);
    if (!store.isDict()) store = PlistValue::dict();
    if (!store.get("achievements").isDict()) store.set("achievements", PlistValue::dict());
    if (!store.get("scores").isDict()) store.set("scores", PlistValue::dict());
    return store;
}

bool writeStore(const std::string& path, const PlistValue& store, std::string& error) {
    if (Plist::writeFile(path, store)) return true;
    error = "The game service could not write its store";
    return false;
}

}  // namespace

GameService& GameService::shared() {
    static GameService service;
    return service;
}

void GameService::setStoreFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
}

std::string GameService::storePath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder.empty() ? std::string() : m_folder + "/" + kStoreFile;
}

bool GameService::isOnline() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_online;
}

void GameService::setOnline(bool online) {
    // The listener is copied under the lock and called after the lock is released, so a listener
    // can call back into the service without deadlocking on m_mutex.
    StateListener listener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Setting the same state again returns early, so neither the log nor the listener hears a
        // change that did not happen.
        if (m_online == online) return;
        m_online = online;
        if (!online) m_authenticated = false;
        listener = m_listener;
    }
    logLine(online ? "Game service: online" : "Game service: offline");
    if (listener) listener(online);
}

void GameService::setStateListener(StateListener listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listener = std::move(listener);
}

bool GameService::authenticate(std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_online) {
        error = "The game service is not reachable";
        return false;
    }
    m_authenticated = true;
    return true;
}

bool GameService::isAuthenticated() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_online && m_authenticated;
}

bool GameService::loadFriends(std::vector<std::string>& playerIDs, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The list is cleared before the check; the local player has no friends, so a success leaves
    // it empty.
    playerIDs.clear();
    return readyLocked(error);
}

bool GameService::loadPlayers(const std::vector<std::string>& playerIDs, std::vector<Player>& out, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    if (!readyLocked(error)) return false;
    for (const std::string& id : playerIDs)
        if (id == kLocalPlayerID) out.push_back(Player{id, playerAlias()});
    return true;
}

// The checks run in order, so error names the first unmet condition: offline before signed out,
// signed out before a missing folder.
bool GameService::readyLocked(std::string& error) const {
    if (!m_online) {
        error = "The game service is not reachable";
        return false;
    }
    if (!m_authenticated) {
        error = "The local player is not signed in";
        return false;
    }
    if (m_folder.empty()) {
        error = "The game service has no store";
        return false;
    }
    return true;
}

bool GameService::reportAchievement(const std::string& identifier, double percent, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!readyLocked(error)) return false;
    std::string path = m_folder + "/" + kStoreFile;
    PlistValue store = loadStore(path);
    PlistValue* achievements = store.find("achievements");
    // Keeps the maximum: with 40 stored, a report of 25 leaves 40 and a report of 60 stores 60. An
    // unseen identifier reads as 0, so a report of 0 is not stored. The store is still rewritten
    // and the report still counted.
    if (achievements->getReal(identifier, 0.0) < percent) achievements->set(identifier, PlistValue::real(percent));
    if (!writeStore(path, store, error)) return false;
    ++m_reports;
    return true;
}

bool GameService::loadAchievements(std::map<std::string, double>& out, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    if (!readyLocked(error)) return false;
    PlistValue store = loadStore(m_folder + "/" + kStoreFile);
    const PlistValue& achievements = store.get("achievements");
    for (std::size_t i = 0; i < achievements.size(); ++i)
        out[achievements.keyAt(i)] = achievements.at(i).asReal();
    return true;
}

bool GameService::resetAchievements(std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!readyLocked(error)) return false;
    std::string path = m_folder + "/" + kStoreFile;
    PlistValue store = loadStore(path);
    // Replaces the whole achievements dictionary and leaves scores untouched; m_reports is not
    // reset.
    store.set("achievements", PlistValue::dict());
    return writeStore(path, store, error);
}

bool GameService::reportScore(const std::string& category, std::int64_t value, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!readyLocked(error)) return false;
    std::string path = m_folder + "/" + kStoreFile;
    PlistValue store = loadStore(path);
    PlistValue* scores = store.find("scores");
    const PlistValue* best = scores->find(category);
    // A category with no stored score takes any value, even a negative one. Otherwise only a
    // strictly higher value replaces the stored score: with 500 stored, 500 keeps it and 501
    // replaces it.
    if (!best || best->asInteger() < value) scores->set(category, PlistValue::integer(value));
    return writeStore(path, store, error);
}

bool GameService::loadScore(const std::string& category, std::int64_t& value, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    value = 0;
    if (!readyLocked(error)) return false;
    PlistValue store = loadStore(m_folder + "/" + kStoreFile);
    value = store.get("scores").getInteger(category, 0);
    return true;
}

bool GameService::loadLeaderboard(const LeaderboardQuery& query, std::vector<LeaderboardEntry>& out,
                                  std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    if (!readyLocked(error)) return false;
    PlistValue store = loadStore(m_folder + "/" + kStoreFile);
    const PlistValue* best = store.get("scores").find(query.category);
    // A category with no score is an empty board, not an error.
    if (!best) return true;
    const std::vector<std::string>& wanted = query.playerIDs;
    const bool listed = wanted.empty() || std::find(wanted.begin(), wanted.end(), kLocalPlayerID) != wanted.end();
    // The local player is the only one on the board, so its rank is 1.
    const std::size_t rank = 1;
    // With rank 1, a rangeStart of 1 and any non-zero length include the entry. A rangeStart of 0
    // gives 1 - 0 = 1, so it needs a rangeLength of at least 2. A rangeStart of 2 or more excludes
    // it. Testing rank >= rangeStart first keeps the unsigned subtraction from wrapping.
    if (listed && rank >= query.rangeStart && rank - query.rangeStart < query.rangeLength)
        out.push_back(LeaderboardEntry{kLocalPlayerID, best->asInteger(), rank});
    return true;
}

void GameService::setDescriptionFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_descriptionFile = path;
}

bool GameService::loadAchievementDescriptions(std::vector<AchievementDescription>& out, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    if (!readyLocked(error)) return false;
    PlistValue root;
    // An unset path, an unreadable file and a root that is not a dictionary all fail the same way,
    // with the path in the log.
    if (m_descriptionFile.empty() || !Plist::readFile(m_descriptionFile, root) || !root.isDict()) {
        logLine("Game service: no readable achievement descriptions at '" + m_descriptionFile + "'");
        error = "The game service could not load the achievement descriptions";
        return false;
    }
    for (std::size_t i = 0; i < root.size(); ++i) {
        const PlistValue& entry = root.at(i);
        // Entries that are not dictionaries are skipped rather than failing the whole load.
        if (!entry.isDict()) continue;
        out.push_back(AchievementDescription{root.keyAt(i), entry.getString("title"),
                                             entry.getString("achievedDescription"),
                                             entry.getString("unachievedDescription")});
    }
    return true;
}

std::size_t GameService::achievementReportsReceived() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reports;
}

void GameService::resetForTesting() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder.clear();
    m_descriptionFile.clear();
    // These values match the members' initial values, so a reset restores a freshly constructed
    // state.
    m_online = true;
    m_authenticated = false;
    m_reports = 0;
    m_listener = nullptr;
}

}  // namespace platform
