// The game manager's save files: the general file of slot summaries and volumes, and one file per
// save slot, both plain keyed archives in Documents, each written whole and atomically.
#include <cerrno>
#include <cstdio>

#include "support/CCFileUtils.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "GameSoundManager.h"
#include "ItemManager.h"
#include "support/KeyedArchiver.h"
#include "support/KeyedUnarchiver.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"

namespace glimward {

namespace {

const char* const kGeneralFile = "GameManager.dat";
// The name that gives a new slot the developer's health; honoured only with developerFeatures on.
const char* const kDeveloperSaveName = "Tavik";
// Handed to platform::setFileAside with each file this code sets aside.
constexpr int kKeptBadFiles = 3;
constexpr int kFreshHealth = 12;
constexpr int kFreshLives = 3;
constexpr int kDeveloperHealth = 40;
// These two new-slot values are applied by createNewSaveInSlot after the slot loads.
constexpr int kNewSlotHighestLevel = 100;
constexpr int kNewSlotGold = 1000;
constexpr int kItemsPerStart = 10;

// The slot number is formatted into a 32-byte buffer, so ("GameSave_%03d.dat", 2) gives
// "GameSave_002.dat" and ("save_%03d", 12) gives "save_012".
std::string slotKey(const char* format, int slot) {
    char name[32];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}

std::string documentsFile(const std::string& name) { return CCFileUtils::documentsPath() + "/" + name; }

// The value is copied only when it is a dictionary; null or any other kind becomes an empty
// dictionary.
platform::PlistValue dictOrEmpty(const platform::PlistValue* value) {
    return value && value->isDict() ? *value : platform::PlistValue::dict();
}

}  // namespace

bool GameManager::writeArchive(const KeyedArchiver& coder, const std::string& name) const {
    // A file whose last read failed with a read error is never overwritten, and the call returns
    // false without a log line.
    if (unreadableFiles_.count(name)) return false;
    if (coder.writeToFile(documentsFile(name))) return true;
    platform::logLine("GameManager: saving " + name + " failed; the old file stays");
    return false;
}

void GameManager::noteRead(const std::string& name, ArchiveRead read) {
    // Any other result, including Missing or Bad, clears the name, so saving to that file resumes.
    if (read != ArchiveRead::Unreadable) {
        unreadableFiles_.erase(name);
        return;
    }
    // insert reports a new entry only once, so the warning is logged once until a later read
    // clears the name.
    if (unreadableFiles_.insert(name).second)
        platform::logLine("GameManager: " + name + " cannot be read and is left as it is; its progress is not being saved");
}

std::string GameManager::slotFileName(int slot) { return slotKey("GameSave_%03d.dat", slot); }

GameManager::ArchiveRead GameManager::readArchive(const std::string& name, KeyedUnarchiver& coder) {
    std::string bytes;
    // errno is read right after the failed read. ENOENT means Missing, a read error means
    // Unreadable, and any other failure counts as Bad, so the file gets set aside.
    if (!platform::readFile(documentsFile(name), bytes, platform::kMaxSaveFileBytes)) {
        if (errno == ENOENT) return ArchiveRead::Missing;
        return platform::isReadError(errno) ? ArchiveRead::Unreadable : ArchiveRead::Bad;
    }
    // Bytes that read but do not parse as an archive count as Bad.
    return coder.initForReadingWithData(bytes, name) ? ArchiveRead::Ok : ArchiveRead::Bad;
}

void GameManager::setFileAside(const std::string& name) {
    const std::string aside = platform::setFileAside(documentsFile(name), kKeptBadFiles);
    // An empty name back means nothing was set aside, so nothing is logged.
    if (!aside.empty()) platform::logLine("GameManager: " + name + " is unreadable; set aside as " + aside);
}

bool GameManager::getDataForFile(const std::string& name, std::string& out) const {
    // Returns the raw bytes without parsing them and without touching the unreadable-file record.
    return platform::readFile(documentsFile(name), out, platform::kMaxSaveFileBytes);
}

void GameManager::loadGeneralInfo() {
    KeyedUnarchiver coder;
    const ArchiveRead read = readArchive(kGeneralFile, coder);
    // A Bad file is moved aside before noteRead clears its name, so the next save writes a fresh
    // general file in its place.
    if (read == ArchiveRead::Bad) setFileAside(kGeneralFile);
    noteRead(kGeneralFile, read);
    // On any failed read the container comes out empty, which is why a missing general file gives
    // no slot summaries.
    savesContainer_ = dictOrEmpty(coder.decodeObjectForKey("savesContainer"));
    effectsVolume_ = 1.0f;
    bgMusicVolume_ = 1.0f;
    // Saved volumes are used only from an archive that read cleanly and says they were saved;
    // otherwise both stay 1.0 and updateVolume later does nothing.
    shouldLoadVolume_ = read == ArchiveRead::Ok && coder.decodeBoolForKey("soundSettingsSaved");
    if (shouldLoadVolume_) {
        effectsVolume_ = coder.decodeFloatForKey("effectsVolume");
        bgMusicVolume_ = coder.decodeFloatForKey("BGMusicVolume");
    }
    GameSoundManager* sound = GameSoundManager::sharedManager();
    sound->setBGMusicVolume(bgMusicVolume_);
    // An engine still starting takes the effects volume from updateVolume when it is ready.
    if (sound->state() == GameSoundManager::kStateReady)
        if (audio::SimpleAudioEngine* engine = sound->soundEngine()) engine->setEffectsVolume(effectsVolume_);
}

void GameManager::saveGeneralInfo() {
    // The container may be absent or of another kind, so it is made a dictionary before the
    // summary goes in.
    if (!savesContainer_.isDict()) savesContainer_ = platform::PlistValue::dict();
    // A slot whose file could not be read keeps the summary it had: this run's values are not its progress.
    if (currentSaveGame_ != 0 && !unreadableFiles_.count(slotFileName(currentSaveGame_))) {
        platform::PlistValue summary = platform::PlistValue::dict();
        summary.set("health", platform::PlistValue::integer(playerHealth_));
        summary.set("highestLevelCompleted", platform::PlistValue::integer(highestLevelCompleted_));
        summary.set("saveName", platform::PlistValue::string(currentSaveGameName_));
        // Slot 2's summary goes under "save_002", the same key getSaveInfo and deleteSave use.
        savesContainer_.set(slotKey("save_%03d", currentSaveGame_), std::move(summary));
    }
    GameSoundManager* sound = GameSoundManager::sharedManager();
    float effects = effectsVolume_;
    // A ready engine's live effects volume wins over the stored one, so changes made in play are
    // saved.
    if (sound->state() == GameSoundManager::kStateReady)
        if (audio::SimpleAudioEngine* engine = sound->soundEngine()) effects = engine->effectsVolume();
    KeyedArchiver coder;
    coder.encodeObject(savesContainer_, "savesContainer");
    coder.encodeBool(true, "soundSettingsSaved");
    coder.encodeFloat(sound->BGMusicVolume(), "BGMusicVolume");
    coder.encodeFloat(effects, "effectsVolume");
    // The write result is not checked here; writeArchive has already logged any failure.
    writeArchive(coder, kGeneralFile);
}

void GameManager::saveCurrentGame() {
    // With no slot loaded there is nothing to keep: no file of slot 0 is ever read.
    if (currentSaveGame_ == 0) return;
    KeyedArchiver coder;
    // Absent events are written as an empty dictionary, so a later load always finds a dictionary.
    coder.encodeObject(dictOrEmpty(registeredEvents()), "registeredEvents");
    // Level info not marked for saving is dropped here, so the file keeps no stale checkpoints.
    if (!shouldSaveInfo_) purgeSavedLevelInfo();
    coder.encodeObject(dictOrEmpty(savedLevelInfo()), "savedLevelInfo");
    coder.encodeObject(platform::PlistValue::string(currentSaveGameName_), "saveName");
    coder.encodeInt(lastLevelCompleted_, "lastLevelCompleted");
    coder.encodeInt(highestLevelCompleted_, "highestLevelCompleted");
    coder.encodeInt(playerHealth_, "health");
    coder.encodeInt(playerDefaultLives_, "defaultLives");
    coder.encodeInt(playerCoins_, "playerCoins");
    coder.encodeInt(playerManaShards_, "playerManaShards");
    coder.encodeInt(playerStatues_, "playerStatues");
    // The item manager writes its own keys into the same archive; itemManager_ exists once init
    // has run.
    itemManager_->saveToEncoder(coder);
    coder.encodeBool(firstItemPurchased_, "firstItemPurchased");
    writeArchive(coder, slotFileName(currentSaveGame_));
}

void GameManager::saveCurrentState() {
    // The general summary is written before the slot file.
    saveGeneralInfo();
    saveCurrentGame();
}

void GameManager::resetSaveSpecificValues() {
    fireStance_unlocked_ = false;
    melee_unlocked_ = false;
    melee3_unlocked_ = false;
    registeredEvents_ = platform::PlistValue::dict();
    savedLevelInfo_ = platform::PlistValue::dict();
    // The item manager is reset first, so both a load and a fresh start begin from empty stock.
    itemManager_->resetItemManager();
    firstItemPurchased_ = false;
}

void GameManager::loadSaveNumber(int slot) {
    resetSaveSpecificValues();
    // The slot number is set before reading, so startFreshSlot's immediate save goes to this slot.
    currentSaveGame_ = slot;
    const std::string name = slotFileName(slot);
    KeyedUnarchiver coder;
    const ArchiveRead read = readArchive(name, coder);
    // An Unreadable result is recorded before startFreshSlot saves, so that save leaves the slot's
    // file and its summary untouched; a Bad file is set aside and a fresh one is written in its
    // place.
    noteRead(name, read);
    if (read == ArchiveRead::Ok) {
        loadSlot(coder);
    } else {
        if (read == ArchiveRead::Bad) setFileAside(name);
        startFreshSlot();
    }
}

void GameManager::loadSlot(const KeyedUnarchiver& coder) {
    registeredEvents_ = dictOrEmpty(coder.decodeObjectForKey("registeredEvents"));
    savedLevelInfo_ = dictOrEmpty(coder.decodeObjectForKey("savedLevelInfo"));
    const platform::PlistValue* name = coder.decodeObjectForKey("saveName");
    // A missing or non-string name becomes empty.
    currentSaveGameName_ = name && name->isString() ? name->asString() : std::string();
    firstItemPurchased_ = coder.decodeBoolForKey("firstItemPurchased");
    lastLevelCompleted_ = coder.decodeIntForKey("lastLevelCompleted");
    highestLevelCompleted_ = coder.decodeIntForKey("highestLevelCompleted");
    playerHealth_ = coder.decodeIntForKey("health");
    playerDefaultLives_ = coder.decodeIntForKey("defaultLives");
    playerCoins_ = coder.decodeIntForKey("playerCoins");
    playerManaShards_ = coder.decodeIntForKey("playerManaShards");
    playerStatues_ = coder.decodeIntForKey("playerStatues");
    itemManager_->setupFromDecoder(coder);
}

void GameManager::startFreshSlot() {
    registeredEvents_ = platform::PlistValue::dict();
    savedLevelInfo_ = platform::PlistValue::dict();
    lastLevelCompleted_ = 0;
    highestLevelCompleted_ = 0;
    playerHealth_ = kFreshHealth;
    playerDefaultLives_ = kFreshLives;
    playerCoins_ = 0;
    playerManaShards_ = 0;
    playerStatues_ = 0;
    // A slot's starting stock is given once, when the slot starts; a load keeps what the slot holds.
    itemManager_->addCount(kItemsPerStart, "kItemTimeWarp");
    itemManager_->addCount(kItemsPerStart, "kItemElementalBomb");
    // The fresh slot is written at once, so its starting stock is on disk before play begins.
    saveCurrentState();
}

void GameManager::createNewSaveInSlot(int slot, const std::string& name) {
    // Set before the load, so a fresh slot's immediate save records this name in both the file and
    // the summary.
    currentSaveGameName_ = name;
    loadSaveNumber(slot);
    // These overrides apply after the load and reach the disk with the save below.
    highestLevelCompleted_ = kNewSlotHighestLevel;
    // The developer health needs both the exact name and the developerFeatures setting; lives stay
    // at the fresh 3 either way.
    if (name == kDeveloperSaveName && GameSettings::shared().getBool("developerFeatures", false)) {
        playerHealth_ = kDeveloperHealth;
        playerDefaultLives_ = kFreshLives;
    }
    playerCoins_ = kNewSlotGold;
    saveCurrentState();
    // The three unlock items are added after the save, so they reach the slot's file only with its
    // next save.
    for (const char* item : {"kItemFireStance", "kItemMelee", "kItemMelee3"}) itemManager_->createAndAddItem(item);
}

void GameManager::deleteSave(int slot) {
    // The remove result is ignored, so deleting a slot that has no file still drops its summary
    // and rewrites the general file.
    std::remove(documentsFile(slotFileName(slot)).c_str());
    if (savesContainer_.isDict()) savesContainer_.remove(slotKey("save_%03d", slot));
    saveGeneralInfo();
}

const platform::PlistValue* GameManager::getSaveInfo(int slot) const {
    const platform::PlistValue* summary = savesContainer_.find(slotKey("save_%03d", slot));
    // A summary that is not a dictionary counts as none.
    return summary && summary->isDict() ? summary : nullptr;
}

bool GameManager::doesSaveExist(int slot) const {
    KeyedUnarchiver coder;
    // Only a question: why a file does not read is said once, by the load that sets it aside.
    platform::LogHold quiet;
    // Only reads the file: nothing is set aside and the unreadable-file record is untouched.
    const bool exists = readArchive(slotFileName(slot), coder) == ArchiveRead::Ok;
    quiet.take();
    return exists;
}

}  // namespace glimward
