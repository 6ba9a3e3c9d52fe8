#pragma once
// The game's one shared state: physics globals every entity copies, the loaded slot's progress,
// the links to the level in play, the item manager it owns and the saved volumes.
// A node only so that it can run actions; it never joins a scene.
// The level links are plain pointers: their owners set them and clear them in their teardown.
// Before a slot loads, the slot's events and saved level info are absent: lookups answer false
// and additions are dropped.
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "nodes/CCNode.h"
#include "base/CGGeometry.h"
#include "platform/PlistValue.h"

namespace glimward {

class ControlLayer;
class ItemManager;
class KeyedArchiver;
class KeyedUnarchiver;
class PlayLayer;
class PlayWorld;
class Player;
class WeatherManager;

class GameManager : public CCNode {
public:
    // Made with the defaults on the first call (the start-up loader thread's); lives for the process.
    static GameManager* sharedState();

    // A stand-alone manager (tests); the game uses sharedState().
    GameManager();
    ~GameManager() override;
    bool init() override;

    // Start-up on the loader thread: the shared sprite sheets the title draws, then the general
    // file; then the application's GMLoaded flag is set.
    void setup();
    // The shared sheets the title draws, in order, into the shared frame cache (it locks itself).
    void loadResources();
    // The rest of them (the UI and player sheets), read after the title's first frame; stops
    // between sheets once `stop` is set.
    void loadLaterResources(const std::atomic<bool>* stop = nullptr);
    // The six shared sheets in order, and those of them the title does not draw.
    static const std::vector<std::string>& resourceSheets();
    static const std::vector<std::string>& laterSheets();

    // ---- save files in Documents: "GameManager.dat" and "GameSave_%03d.dat" of slots 1 to 3 ----
    // A file that exists but cannot be read is set aside (one log line) and treated as missing.
    // Without a general file: no slot summaries and volumes 1.0.
    void loadGeneralInfo();
    void saveGeneralInfo();
    // Nothing while no slot is loaded (slot 0).
    void saveCurrentGame();
    void saveCurrentState();
    // From the slot's file, or a fresh slot written at once; either way 10 more time warps and
    // elemental bombs.
    void loadSaveNumber(int slot);
    void createNewSaveInSlot(int slot, const std::string& name);
    void deleteSave(int slot);
    // The slot's summary from the general file; null when it has none.
    const platform::PlistValue* getSaveInfo(int slot) const;
    // Whether the slot's file exists and reads as an archive.
    bool doesSaveExist(int slot) const;
    bool getDataForFile(const std::string& name, std::string& out) const;
    void resetSaveSpecificValues();
    static std::string slotFileName(int slot);

    // ---- gold ----
    // A negative amount adds nothing.
    void addGoldToPlayer(int amount);
    // False and nothing changed when the amount is negative or more than is held.
    bool withdrawGold(int amount);

    // ---- time warp: the class-wide factor of nodes and actions ----
    void updateGlobalTimeWarp(float factor);

    // ---- groups ----
    // Switches a level group on through the play layer in play: mode 0, no wake or sleep, call type 0.
    void activateGroupID(const std::string& groupID);
    void resetGlobalTimeWarp();

    // ---- events, towers and statues ----
    bool isEventRegistered(const std::string& name) const;
    void registerEvent(const std::string& name);
    // One statue per name, however often a statue reports it.
    void registerTower(const std::string& name);
    void addToLevelStatues(const std::string& statueID);
    void clearLevelSpecificValues();

    // ---- saved level info ----
    void registerLevelObject(int objectID);
    bool isLevelObjectRegistered(int objectID) const;
    void passedCheckpoint(int checkpointID);
    // A missing checkpoint reads as 0.
    bool isLastCheckpoint(int checkpointID) const;
    // The version is not kept.
    void setActiveLevel(const std::string& levelName, float version);
    void purgeSavedLevelInfo();
    // Always false: every level starts from its beginning; the info keeps only the level's name.
    bool savedLevelInfoExists(const std::string& levelName, float version);

    // ---- volumes, tutorial, test levels ----
    // Hands the saved volumes to the sound manager again, when the general file held some.
    void updateVolume();
    // Shows the one-time item tutorial popup ("tutorial_item.png") when it is due.
    void showItemTut();
    void setShowItemTutorial(bool show) { showItemTutorial_ = show; }
    void setTargetURL(const std::string& url) { levelURLR_ = url; }

    // Kept for the entities and the delegate that call them; they have nothing to do.
    void reset() { shotsFired_ = 0; }
    void registerObject(NSObject* entity) {}
    void unregisterObject(NSObject* entity) {}
    void printContents() {}
    void nextLevel() {}

    // ---- level in play (not retained) ----
    PlayLayer* playLayer() const { return playLayer_; }
    // What level objects may ask of the level in play; null between levels.
    PlayWorld* playWorld() const;
    void setPlayLayer(PlayLayer* layer) { playLayer_ = layer; }
    ControlLayer* controlLayer() const { return controlLayer_; }
    void setControlLayer(ControlLayer* layer) { controlLayer_ = layer; }
    Player* playerPointer() const { return playerPointer_; }
    void setPlayerPointer(Player* player) { playerPointer_ = player; }
    WeatherManager* weatherManager() const { return weatherManager_; }
    void setWeatherManager(WeatherManager* manager) { weatherManager_ = manager; }

    // ---- slot progress ----
    int32_t playerHealth() const { return playerHealth_; }
    void setPlayerHealth(int32_t health) { playerHealth_ = health; }
    int32_t firefliesOnLevel() const { return firefliesOnLevel_; }
    void setFirefliesOnLevel(int32_t count) { firefliesOnLevel_ = count; }
    int32_t collectedFireflies() const { return collectedFireflies_; }
    void setCollectedFireflies(int32_t count) { collectedFireflies_ = count; }
    int32_t playerDefaultLives() const { return playerDefaultLives_; }
    void setPlayerDefaultLives(int32_t lives) { playerDefaultLives_ = lives; }
    float global_gravity() const { return global_gravity_; }
    void setGlobal_gravity(float gravity) { global_gravity_ = gravity; }
    float global_maxDelta() const { return global_maxDelta_; }
    void setGlobal_maxDelta(float maxDelta) { global_maxDelta_ = maxDelta; }
    float timeValue() const { return timeValue_; }
    void setTimeValue(float value) { timeValue_ = value; }
    const std::string& levelURLR() const { return levelURLR_; }
    void setLevelURLR(const std::string& url) { levelURLR_ = url; }
    const std::string& levelURLN() const { return levelURLN_; }
    void setLevelURLN(const std::string& url) { levelURLN_ = url; }
    const std::string& levelURLB() const { return levelURLB_; }
    void setLevelURLB(const std::string& url) { levelURLB_ = url; }
    const std::string& currentURL() const { return currentURL_; }
    void setCurrentURL(const std::string& url) { currentURL_ = url; }
    const std::string& currentSaveGameName() const { return currentSaveGameName_; }
    void setCurrentSaveGameName(const std::string& name) { currentSaveGameName_ = name; }
    // Texture names the current scene keeps loaded (name to name).
    const platform::PlistValue& currentlyLoaded() const { return currentlyLoaded_; }
    platform::PlistValue& currentlyLoaded() { return currentlyLoaded_; }
    void setCurrentlyLoaded(platform::PlistValue names) { currentlyLoaded_ = std::move(names); }
    int32_t releasedBlocks() const { return releasedBlocks_; }
    void setReleasedBlocks(int32_t count) { releasedBlocks_ = count; }
    // Null while absent (no slot loaded); a null value given makes them absent again.
    const platform::PlistValue* registeredEvents() const { return present(registeredEvents_); }
    void setRegisteredEvents(platform::PlistValue events) { registeredEvents_ = std::move(events); }
    const platform::PlistValue* savedLevelInfo() const { return present(savedLevelInfo_); }
    void setSavedLevelInfo(platform::PlistValue info) { savedLevelInfo_ = std::move(info); }
    const platform::PlistValue* savesContainer() const { return present(savesContainer_); }
    void setSavesContainer(platform::PlistValue saves) { savesContainer_ = std::move(saves); }
    int32_t currentLevel() const { return currentLevel_; }
    void setCurrentLevel(int32_t level) { currentLevel_ = level; }
    int32_t highestLevelCompleted() const { return highestLevelCompleted_; }
    void setHighestLevelCompleted(int32_t level) { highestLevelCompleted_ = level; }
    int32_t lastLevelCompleted() const { return lastLevelCompleted_; }
    void setLastLevelCompleted(int32_t level) { lastLevelCompleted_ = level; }
    // 1 to 3; 0 when no slot is loaded.
    int32_t currentSaveGame() const { return currentSaveGame_; }
    void setCurrentSaveGame(int32_t slot) { currentSaveGame_ = slot; }
    CGPoint lastSafeSpot() const { return lastSafeSpot_; }
    void setLastSafeSpot(CGPoint spot) { lastSafeSpot_ = spot; }
    bool shouldSaveInfo() const { return shouldSaveInfo_; }
    void setShouldSaveInfo(bool save) { shouldSaveInfo_ = save; }
    bool savedLevelDataExists() const { return savedLevelDataExists_; }
    const std::vector<std::string>& statuesOnCurrentLevel() const { return statuesOnCurrentLevel_; }
    ItemManager* itemManager() const { return itemManager_; }
    int32_t playerCoins() const { return playerCoins_; }
    void setPlayerCoins(int32_t coins) { playerCoins_ = coins; }
    int32_t playerStatues() const { return playerStatues_; }
    void setPlayerStatues(int32_t statues) { playerStatues_ = statues; }
    int32_t playerManaShards() const { return playerManaShards_; }
    void setPlayerManaShards(int32_t shards) { playerManaShards_ = shards; }
    bool shouldLoadVolume() const { return shouldLoadVolume_; }
    void setShouldLoadVolume(bool load) { shouldLoadVolume_ = load; }
    float effectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume) { effectsVolume_ = volume; }
    float bgMusicVolume() const { return bgMusicVolume_; }
    void setBgMusicVolume(float volume) { bgMusicVolume_ = volume; }
    bool fireStance_unlocked() const { return fireStance_unlocked_; }
    void setFireStance_unlocked(bool unlocked) { fireStance_unlocked_ = unlocked; }
    bool melee_unlocked() const { return melee_unlocked_; }
    void setMelee_unlocked(bool unlocked) { melee_unlocked_ = unlocked; }
    bool melee3_unlocked() const { return melee3_unlocked_; }
    void setMelee3_unlocked(bool unlocked) { melee3_unlocked_ = unlocked; }

    bool firstItemPurchased() const { return firstItemPurchased_; }
    void setFirstItemPurchased(bool purchased) { firstItemPurchased_ = purchased; }

private:
    // Bad: read and found damaged (set aside); Unreadable: a read error (permissions, I/O), left as it is.
    enum class ArchiveRead { Missing, Bad, Unreadable, Ok };
    static ArchiveRead readArchive(const std::string& name, KeyedUnarchiver& coder);
    static void setFileAside(const std::string& name);
    // Keeps an unreadable file from being saved over (one log line) until a later read succeeds.
    void noteRead(const std::string& name, ArchiveRead read);
    bool writeArchive(const KeyedArchiver& coder, const std::string& name) const;
    void loadSlot(const KeyedUnarchiver& coder);
    void startFreshSlot();

    static const platform::PlistValue* present(const platform::PlistValue& value) {
        return value.isNull() ? nullptr : &value;
    }

    PlayLayer* playLayer_ = nullptr;
    ControlLayer* controlLayer_ = nullptr;
    Player* playerPointer_ = nullptr;
    WeatherManager* weatherManager_ = nullptr;
    int32_t playerHealth_ = 0;
    int32_t firefliesOnLevel_ = 0;
    int32_t collectedFireflies_ = 0;
    int32_t playerDefaultLives_ = 0;
    float global_gravity_ = 0;
    float global_maxDelta_ = 0;
    std::string levelURLR_, levelURLN_, levelURLB_;
    std::string currentURL_;
    std::string currentSaveGameName_;
    std::set<std::string> unreadableFiles_;
    platform::PlistValue currentlyLoaded_;
    int32_t releasedBlocks_ = 0;
    platform::PlistValue registeredEvents_;
    platform::PlistValue savedLevelInfo_;
    int32_t currentLevel_ = 0;
    int32_t highestLevelCompleted_ = 0;
    int32_t lastLevelCompleted_ = 0;
    int32_t currentSaveGame_ = 0;
    platform::PlistValue savesContainer_;
    CGPoint lastSafeSpot_;
    bool shouldSaveInfo_ = false;
    bool savedLevelDataExists_ = false;
    std::vector<std::string> statuesOnCurrentLevel_;
    ItemManager* itemManager_ = nullptr;  // owned
    int32_t playerCoins_ = 0;
    int32_t playerStatues_ = 0;
    bool shouldLoadVolume_ = false;
    float effectsVolume_ = 0;
    float bgMusicVolume_ = 0;
    bool fireStance_unlocked_ = false;
    bool melee_unlocked_ = false;
    bool melee3_unlocked_ = false;
    bool showItemTutorial_ = false;
    float timeValue_ = 0;
    int32_t playerManaShards_ = 0;
    int shotsFired_ = 0;
    bool firstItemPurchased_ = false;
};

}  // namespace glimward
