#pragma once
// Named counters of play: lasting ones read from the encrypted store "CCGameStatistics.dat"
// (nothing writes it back) and ones of the current run kept in memory. Its event hooks do nothing.
#include <string>

#include "GManager.h"
#include "platform/PlistValue.h"

namespace glimward {

class GameManager;

class GameStatsManager : public GManager {
public:
    static constexpr const char* kDataFile = "CCGameStatistics.dat";

    static GameStatsManager* sharedState();
    // game: whose current level getLevel names; null means the shared game manager.
    explicit GameStatsManager(GameManager* game = nullptr) : game_(game) {}

    bool init() override;

    const platform::PlistValue& gameStatistics() const { return gameStatistics_; }
    const platform::PlistValue& sessionStatistics() const { return sessionStatistics_; }
    void setSessionStatistics(platform::PlistValue stats) { sessionStatistics_ = std::move(stats); }

    int getStatCount(const std::string& name) const { return gameStatistics_.getInt(name, 0); }
    void setStat(const std::string& name, int value) { set(gameStatistics_, name, value); }
    void increaseStat(const std::string& name, int amount) { setStat(name, getStatCount(name) + amount); }
    void setStatIfLarger(const std::string& name, int value);

    int getSessionStatCount(const std::string& name) const { return sessionStatistics_.getInt(name, 0); }
    void setSessionStat(const std::string& name, int value) { set(sessionStatistics_, name, value); }
    void increaseSessionStat(const std::string& name, int amount);
    void setSessionStatIfLarger(const std::string& name, int value);
    void clearSessionStats() { sessionStatistics_ = platform::PlistValue::dict(); }

    // One more in "kSDeaths" and one more in the named statistic.
    void playerDeath(const std::string& name);
    static std::string getLevelNum(int level) { return "L" + std::to_string(level); }
    std::string getLevel() const;
    void printStats() const {}

    // Hooks of play events; none records anything.
    void freeze() {}
    void unfreeze() {}
    void passCheckpoint(int checkpoint) {}
    void logStartLevel() {}
    void logReplay() {}
    void logLevelComplete() {}
    void logAdClick() {}
    void logPurchasedFeature(const std::string& featureID) {}
    void logUsedItem(const std::string& itemID) {}
    void logUsedPowerup(const std::string& itemID, int rank) {}
    void logCompletedLevelTime(float seconds) {}
    void logReachedLevelTime(float seconds) {}
    void logCustomEvent(const std::string& name, bool unique) {}
    void logSelectedPowerup(const std::string& itemID) {}
    void logGoldCollected(int gold) {}
    void logGoldPerMinute(float gold) {}
    void logXPPerMinute(float xp) {}
    void logTotalGold() {}
    void minimizedGame() {}

protected:
    void dataLoaded(const KeyedUnarchiver& coder) override;
    void firstLoad() override { gameStatistics_ = platform::PlistValue::dict(); }
    void encodeDataTo(KeyedArchiver& coder) override;

private:
    static void set(platform::PlistValue& stats, const std::string& name, int value) {
        stats.set(name, platform::PlistValue::integer(value));
    }

    GameManager* game_;
    platform::PlistValue gameStatistics_ = platform::PlistValue::dict();
    platform::PlistValue sessionStatistics_ = platform::PlistValue::dict();
};

}  // namespace glimward
