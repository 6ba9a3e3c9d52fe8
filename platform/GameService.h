#pragma once
// The local game service both games can use: one local player, the player's achievements (percent)
// and best scores kept in a property list in the game's Library folder. Switched off it stands for
// a device without a connection: the player is signed out and every request fails with an error.
// Requests complete before they return; the error text is what a completion handler would get.
// The store keeps one best score per category and no dates, so every time scope of a leaderboard
// reads the same score, and the local player has no friends: its friends scope is the player alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class GameService {
public:
    using StateListener = std::function<void(bool online)>;

    static constexpr const char* kLocalPlayerID = "G:local";

    struct Player {
        std::string playerID;
        std::string alias;
    };
    struct LeaderboardEntry {
        std::string playerID;
        std::int64_t value = 0;
        std::size_t rank = 0;  // from 1
    };
    // Which scores a leaderboard request wants: those of the listed players (all when empty), whose
    // ranks lie in [rangeStart, rangeStart + rangeLength).
    struct LeaderboardQuery {
        std::string category;
        std::vector<std::string> playerIDs;
        std::size_t rangeStart = 1;
        std::size_t rangeLength = 25;
    };
    struct AchievementDescription {
        std::string identifier;
        std::string title;
        std::string achievedDescription;
        std::string unachievedDescription;
    };

    static GameService& shared();

    // The folder of the store file "GameService.plist"; requests fail until it is set.
    void setStoreFolder(const std::string& folder);
    std::string storePath() const;

    bool isOnline() const;
    // Going off signs the player out. The listener hears every change of state.
    void setOnline(bool online);
    void setStateListener(StateListener listener);

    bool authenticate(std::string& error);
    bool isAuthenticated() const;
    std::string playerAlias() const { return "Local Player"; }
    bool loadFriends(std::vector<std::string>& playerIDs, std::string& error);
    // The known players among `playerIDs`; unknown ones are left out.
    bool loadPlayers(const std::vector<std::string>& playerIDs, std::vector<Player>& out, std::string& error);

    // The store keeps the highest percent it was sent.
    bool reportAchievement(const std::string& identifier, double percent, std::string& error);
    bool loadAchievements(std::map<std::string, double>& out, std::string& error);
    bool resetAchievements(std::string& error);
    // The store keeps the best (highest) score of a category.
    bool reportScore(const std::string& category, std::int64_t value, std::string& error);
    bool loadScore(const std::string& category, std::int64_t& value, std::string& error);
    bool loadLeaderboard(const LeaderboardQuery& query, std::vector<LeaderboardEntry>& out, std::string& error);

    // The game's achievement descriptions: a property list of identifier -> {title,
    // achievedDescription, unachievedDescription}, as the service would hold them for the game.
    void setDescriptionFile(const std::string& path);
    bool loadAchievementDescriptions(std::vector<AchievementDescription>& out, std::string& error);

    // Achievement reports that reached the store since the last reset.
    std::size_t achievementReportsReceived() const;

    // Online, signed out, no listener, no folder, no descriptions, counters at zero.
    void resetForTesting();

private:
    GameService() = default;
    // Signed-in check under the lock; false with the error text otherwise.
    bool readyLocked(std::string& error) const;

    mutable std::mutex m_mutex;
    std::string m_folder;
    std::string m_descriptionFile;
    bool m_online = true;
    bool m_authenticated = false;
    std::size_t m_reports = 0;
    StateListener m_listener;
};

}  // namespace platform
