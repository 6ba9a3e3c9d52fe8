/*
 * Holds the game's shared state in one instance made on first use. init sets the physics defaults
 * and creates the item manager this object owns. setup then loads the title's sprite sheets and
 * the general save file, and loadLaterResources reads the remaining sheets and can be stopped
 * between them. The event, statue and level-info methods write into plist dictionaries that stay
 * absent until a slot loads, so each write checks isDict first. Group calls reach the level
 * through the play world derived from the play layer link.
 */
#include "GameManager.h"

#include <algorithm>

#include "actions/CCAction.h"
#include "sprites/CCSpriteFrameCache.h"
#include "AppDelegate.h"
#include "audio/SimpleAudioEngine.h"
#include "BaseGameEntity.h"
#include "GameSettings.h"
#include "GameSoundManager.h"
#include "ItemManager.h"
#include "PlayWorld.h"
#include "TutorialPopup.h"

namespace glimward {

namespace {

const char* const kSavedLevel = "kSavedLevel";
const char* const kLastCheckpoint = "kLastCheckpoint";

// An empty name or "0" counts as no name, so it is never recorded and never reads as registered.
bool isNoName(const std::string& name) { return name.empty() || name == "0"; }

}  // namespace

GameManager* GameManager::sharedState() {
    // A function-local static: the loader thread's first call and any other wait for one creation.
    static GameManager* const instance = [] {
        auto* manager = new GameManager;
        manager->init();
        return manager;
    }();
    return instance;
}

GameManager::GameManager() = default;

GameManager::~GameManager() {
    // The item manager is owned, so it is released here.
    if (itemManager_) itemManager_->release();
}

bool GameManager::init() {
    if (!CCNode::init()) return false;
    // Developer test levels stay unset unless the settings name them.
    const platform::Settings& settings = GameSettings::shared();
    levelURLR_ = settings.get("levelURLR");
    levelURLN_ = settings.get("levelURLN");
    levelURLB_ = settings.get("levelURLB");
    currentlyLoaded_ = platform::PlistValue::dict();
    statuesOnCurrentLevel_.clear();
    timeValue_ = 60.0f;
    global_gravity_ = 0.6f;
    global_maxDelta_ = 3.0f;
    releasedBlocks_ = 0;
    currentSaveGame_ = 0;
    currentSaveGameName_.clear();
    shouldSaveInfo_ = false;
    savedLevelDataExists_ = false;
    // A second init keeps the existing item manager but runs its setup again.
    if (!itemManager_) {
        itemManager_ = new ItemManager(this);
        itemManager_->init();
    }
    itemManager_->setup();
    return true;
}

// The order matters: loadResources walks this list and loadLaterResources walks the subset.
const std::vector<std::string>& GameManager::resourceSheets() {
    static const std::vector<std::string> sheets{
        "UISheet", "particleImgSheet", "lightSheet", "Fire_Main_Character_spritesheet_01",
        "Frost_Main_Character_spritesheet_01", "CommonSheet_01"};
    return sheets;
}

void GameManager::setup() {
    loadResources();
    loadGeneralInfo();
    AppDelegate::get()->setGMLoaded(true);
}

const std::vector<std::string>& GameManager::laterSheets() {
    static const std::vector<std::string> sheets{"UISheet", "Fire_Main_Character_spritesheet_01",
                                                 "Frost_Main_Character_spritesheet_01"};
    return sheets;
}

namespace {

bool isLaterSheet(const std::string& sheet) {
    const std::vector<std::string>& later = GameManager::laterSheets();
    return std::find(later.begin(), later.end(), sheet) != later.end();
}

}  // namespace

// Of the six sheets, the three named by laterSheets are skipped, so this loads particleImgSheet,
// lightSheet and CommonSheet_01, in that order.
void GameManager::loadResources() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& sheet : resourceSheets())
        if (!isLaterSheet(sheet)) cache->addSpriteFramesWithFile(sheet + ".plist");
}

void GameManager::loadLaterResources(const std::atomic<bool>* stop) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& sheet : laterSheets()) {
        // The flag is checked before each sheet, so a sheet already being read is finished before
        // the loop stops.
        if (stop && stop->load(std::memory_order_acquire)) return;
        cache->addSpriteFramesWithFile(sheet + ".plist");
    }
}

void GameManager::addGoldToPlayer(int amount) {
    // Zero or negative amounts are ignored.
    if (amount > 0) playerCoins_ += amount;
}

bool GameManager::withdrawGold(int amount) {
    // A withdrawal of 0 succeeds and changes nothing; holding 5, a withdrawal of 7 returns false
    // and keeps 5.
    if (amount < 0 || playerCoins_ < amount) return false;
    playerCoins_ -= amount;
    return true;
}

PlayWorld* GameManager::playWorld() const { return worldOf(playLayer_); }

void GameManager::activateGroupID(const std::string& groupID) {
    if (PlayWorld* world = playWorld()) world->activateGroupID(groupID, kGroupActivate, false, false, kCallDirect);
}

void GameManager::updateGlobalTimeWarp(float factor) {
    // Nodes and actions keep separate factors, so both are set to stay in step.
    CCNode::setGlobalTimeWarp(factor);
    CCAction::setGlobalTimeWarp(factor);
}

void GameManager::resetGlobalTimeWarp() { updateGlobalTimeWarp(1.0f); }

bool GameManager::isEventRegistered(const std::string& name) const {
    return !isNoName(name) && registeredEvents_.getBool(name);
}

void GameManager::registerEvent(const std::string& name) {
    // Names given before a slot loads are dropped, not queued.
    if (isNoName(name) || !registeredEvents_.isDict()) return;
    registeredEvents_.set(name, platform::PlistValue::boolean(true));
}

void GameManager::registerTower(const std::string& name) {
    // A name already on record returns here, so a second report of the same statue adds nothing.
    if (isEventRegistered(name)) return;
    registerEvent(name);
    // A statue counts only once its name is on record, so that a repeat cannot count it again.
    if (isEventRegistered(name)) ++playerStatues_;
}

void GameManager::addToLevelStatues(const std::string& statueID) { statuesOnCurrentLevel_.push_back(statueID); }

void GameManager::clearLevelSpecificValues() { statuesOnCurrentLevel_.clear(); }

void GameManager::registerLevelObject(int objectID) {
    // Object IDs are keyed by their decimal text, so ID 42 is stored under "42".
    if (savedLevelInfo_.isDict()) savedLevelInfo_.set(std::to_string(objectID), platform::PlistValue::boolean(true));
}

bool GameManager::isLevelObjectRegistered(int objectID) const {
    return savedLevelInfo_.getBool(std::to_string(objectID));
}

void GameManager::passedCheckpoint(int checkpointID) {
    // The flag is set even when no info is present, so the next slot save keeps the info instead
    // of purging it.
    if (savedLevelInfo_.isDict()) savedLevelInfo_.set(kLastCheckpoint, platform::PlistValue::integer(checkpointID));
    shouldSaveInfo_ = true;
}

bool GameManager::isLastCheckpoint(int checkpointID) const {
    // With no checkpoint recorded the value reads as 0, so checkpoint 0 counts as the last one.
    return savedLevelInfo_.getInt(kLastCheckpoint, 0) == checkpointID;
}

void GameManager::setActiveLevel(const std::string& levelName, float version) {
    if (savedLevelInfo_.isDict()) savedLevelInfo_.set(kSavedLevel, platform::PlistValue::string(levelName));
}

void GameManager::purgeSavedLevelInfo() {
    // Present info is emptied, while absent info stays absent, so a purge never makes a slot's
    // info appear.
    if (savedLevelInfo_.isDict()) savedLevelInfo_ = platform::PlistValue::dict();
    shouldSaveInfo_ = false;
    savedLevelDataExists_ = false;
}

bool GameManager::savedLevelInfoExists(const std::string& levelName, float version) {
    // The purge drops any earlier checkpoint before the level's name is recorded.
    purgeSavedLevelInfo();
    setActiveLevel(levelName, version);
    return false;
}

void GameManager::updateVolume() {
    // The flag is set only by loadGeneralInfo when the general file held saved volumes.
    if (!shouldLoadVolume_) return;
    GameSoundManager* sound = GameSoundManager::sharedManager();
    sound->setBGMusicVolume(bgMusicVolume_);
    if (audio::SimpleAudioEngine* engine = sound->soundEngine()) engine->setEffectsVolume(effectsVolume_);
}

void GameManager::showItemTut() {
    // Nothing in play sets the flag, so the popup is shown only when something asks for it.
    if (!showItemTutorial_) return;
    // The flag is cleared before the popup is built, so the popup shows at most once per request
    // even if building it fails.
    showItemTutorial_ = false;
    if (TutorialPopup* popup = TutorialPopup::layerWithFile("tutorial_item.png")) popup->show();
}

}  // namespace glimward
