/*
 * Keeps two dictionaries of named integer counters. gameStatistics_ is loaded from and encoded
 * into the store, while sessionStatistics_ lives in memory only. A name never set reads as 0, and
 * the IfLarger setters only ever raise a counter.
 */
#include "GameStatsManager.h"

#include "GameManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"

namespace glimward {

GameStatsManager* GameStatsManager::sharedState() {
    static GameStatsManager* const instance = [] {
        auto* manager = new GameStatsManager;
        manager->init();
        return manager;
    }();
    return instance;
}

bool GameStatsManager::init() {
    if (!GManager::init()) return false;
    dataFile_ = kDataFile;
    return true;
}

void GameStatsManager::setStatIfLarger(const std::string& name, int value) {
    // A missing name reads as 0, so a value of 0 or below stores nothing: setStatIfLarger("x", -2)
    // leaves x absent.
    if (getStatCount(name) < value) setStat(name, value);
}

void GameStatsManager::increaseSessionStat(const std::string& name, int amount) {
    setSessionStat(name, getSessionStatCount(name) + amount);
}

void GameStatsManager::setSessionStatIfLarger(const std::string& name, int value) {
    if (getSessionStatCount(name) < value) setSessionStat(name, value);
}

void GameStatsManager::playerDeath(const std::string& name) {
    increaseStat("kSDeaths", 1);
    increaseStat(name, 1);
}

std::string GameStatsManager::getLevel() const {
    // With no game given at construction, the shared game manager is asked on each call; current
    // level 3 gives "L3".
    return getLevelNum((game_ ? game_ : GameManager::sharedState())->currentLevel());
}

void GameStatsManager::dataLoaded(const KeyedUnarchiver& coder) {
    const platform::PlistValue* stats = coder.decodeObjectForKey("gameStatistics");
    // A missing or non-dictionary key gives an empty dictionary rather than keeping the previous
    // counters.
    gameStatistics_ = stats && stats->isDict() ? *stats : platform::PlistValue::dict();
}

void GameStatsManager::encodeDataTo(KeyedArchiver& coder) { coder.encodeObject(gameStatistics_, "gameStatistics"); }

}  // namespace glimward
