#pragma once
// The local game service both games can use: one local player, the player's achievements (percent)
// and best scores kept in a property list in the game's Library folder. Switched off it stands for
// a device without a connection: the player is signed out and every request fails with an error.
// Requests complete before they return; the error text is what a completion handler would get.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class GameService {
public:
    using StateListener = std::function<void(bool online)>;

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

    // The store keeps the highest percent it was sent.
    bool reportAchievement(const std::string& identifier, double percent, std::string& error);
    bool loadAchievements(std::map<std::string, double>& out, std::string& error);
    bool resetAchievements(std::string& error);
    // The store keeps the best (highest) score of a category.
    bool reportScore(const std::string& category, std::int64_t value, std::string& error);
    bool loadScore(const std::string& category, std::int64_t& value, std::string& error);

    // Achievement reports that reached the store since the last reset.
    std::size_t achievementReportsReceived() const;

    // Online, signed out, no listener, no folder, counters at zero.
    void resetForTesting();

private:
    GameService() = default;
    // Signed-in check under the lock; false with the error text otherwise.
    bool readyLocked(std::string& error) const;

    mutable std::mutex m_mutex;
    std::string m_folder;
    bool m_online = true;
    bool m_authenticated = false;
    std::size_t m_reports = 0;
    StateListener m_listener;
};

}  // namespace platform
