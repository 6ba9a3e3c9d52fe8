/*
 * Builds enemies and AI commands from level entries. instance() makes one shared manager under a
 * static mutex. Its init sizes the creator table to aiTypes(), lets registerNPCKinds fill rows
 * through setCreator, then loads the definitions file, falling back to an empty dictionary.
 * createNPC looks up the entry's "npcType" definition and takes its "AIType", or "Cinematic" when
 * the entry says so. It finds the creator by that type's index in the table, calls it outside the
 * lock, then applies the entry's own setup. The creator table and the loaded-animation set share
 * lock_.
 */
#include "NPCManager.h"

#include <algorithm>

#include "AICommand.h"
#include "support/CCFileUtils.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "NPC.h"
#include "NPCKinds.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {
constexpr const char* kDefinitionsFile = "enemyDefinitions.plist";

NPCManager* sharedManager = nullptr;
// A function-local static exists before its first use whatever order globals start in; instance()
// and purgeSharedManager both take it, so creation and release never overlap.
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}
}  // namespace

NPCManager* NPCManager::instance() {
    std::lock_guard<std::mutex> hold(sharedLock());
    // Built on the first call only, so registration and the file read happen once for each shared
    // manager.
    if (!sharedManager) {
        sharedManager = new NPCManager();
        sharedManager->init();
    }
    return sharedManager;
}

void NPCManager::purgeSharedManager() {
    std::lock_guard<std::mutex> hold(sharedLock());
    // Drops the reference held since creation; the next instance() builds a new manager and reads
    // the file again.
    if (sharedManager) sharedManager->release();
    sharedManager = nullptr;
}

NPCManager::~NPCManager() = default;

bool NPCManager::init() {
    if (!CCNode::init()) return false;
    // One empty slot per AI type, so a type's position in aiTypes() addresses its creator; this
    // must come before registerNPCKinds, which writes those slots through setCreator.
    creators_.assign(aiTypes().size(), nullptr);
    registerNPCKinds(this);
    platform::PlistValue file;
    // A missing file and a file whose root is not a dictionary both become an empty dictionary.
    // init still succeeds, getDefinition then answers null for every kind and createNPC logs and
    // returns null.
    if (!platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(kDefinitionsFile), file) || !file.isDict()) {
        platform::logLine(std::string("NPCManager: no readable ") + kDefinitionsFile + "; every enemy is undefined");
        file = platform::PlistValue::dict();
    }
    definitions_ = std::move(file);
    return true;
}

const std::vector<std::string>& NPCManager::aiTypes() {
    // The position in this list is the index into creators_; setCreator rejects any name not
    // listed here.
    static const std::vector<std::string> types = {
        "Caster", "Melee", "Hopper", "Digger", "BunnyBoss", "Cinematic", "Bat", "Jumper", "Champion",
        "KnightChampion", "Blacksmith", "Charger", "Bomber", "Bouncer", "Flamer", "Laser", "Archer", "Golem"};
    return types;
}

bool NPCManager::setCreator(const std::string& aiType, Creator creator) {
    const auto& types = aiTypes();
    const auto at = std::find(types.begin(), types.end(), aiType);
    if (at == types.end()) {
        platform::logLine("NPCManager: no AI type " + aiType + " to make enemies of");
        return false;
    }
    std::lock_guard<std::mutex> hold(lock_);
    // The index is the iterator distance, so "Melee", second in the list, lands in creators_[1]; a
    // second call for the same type replaces the first creator.
    creators_[size_t(at - types.begin())] = std::move(creator);
    return true;
}

const platform::PlistValue* NPCManager::getDefinition(const std::string& kind) const {
    const platform::PlistValue* definition = definitions_.find(kind);
    // A kind whose value is not a dictionary is treated exactly like a kind that is missing.
    return definition && definition->isDict() ? definition : nullptr;
}

NPC* NPCManager::createNPC(const platform::PlistValue& entry) {
    const std::string kind = levelString(entry, "npcType");
    const platform::PlistValue* definition = getDefinition(kind);
    // Without a definition the type stays "", which matches no row, so the creator stays empty and
    // the null path below is taken.
    std::string type = definition ? levelString(*definition, "AIType") : "";
    // The entry's "cinematic" flag overrides whatever AI type the definition names.
    if (levelBool(entry, "cinematic")) type = "Cinematic";
    Creator creator;
    {
        std::lock_guard<std::mutex> hold(lock_);
        const auto& types = aiTypes();
        const auto at = std::find(types.begin(), types.end(), type);
        // The creator is copied under the lock and called after the lock is released. A creator
        // that calls back into the manager (setLoaded, setCreator) therefore cannot deadlock on
        // the non-recursive lock_.
        if (at != types.end()) creator = creators_[size_t(at - types.begin())];
    }
    // An empty creator (type unknown or never registered) and a creator that returns null both end
    // in the log line.
    NPC* npc = creator ? creator(kind) : nullptr;
    if (!npc) {
        platform::logLine("NPC AI Type not defined in NPC Manager! " + type + " (enemy kind " + kind + ")");
        return nullptr;
    }
    // The level entry's own settings are applied only after the kind's creator has built the
    // enemy.
    npc->setupSpecial(entry);
    return npc;
}

AICommand* NPCManager::createCommand(const platform::PlistValue& entry) const {
    const std::string type = levelString(entry, "commandType");
    // Each known command type reads its own keys through its factory; the last three types build a
    // plain command that differs only in its command type.
    if (type == "AICommandGoto") return AICommandGoto::createGotoCommand(levelPoint(entry, "target"));
    if (type == "AICommandIdle") return AICommandIdle::createIdleCommand(levelReal(entry, "duration"));
    // An "animName" outside the constant list becomes "".
    if (type == "AICommandRunAnimation")
        return AICommandRunAnimation::createRunAnimationCommand(convertToTimeConstant(levelString(entry, "animName")));
    if (type == "AICommandSpawnGroup") return AICommandSpawnGroup::createSpawnGroupCommand(levelString(entry, "groupID"));
    if (type == "AICommandPlaySound")
        return AICommandPlaySound::createPlaySoundCommand(LevelSource::bundleName(levelString(entry, "soundName"), "soundName"),
                                                          levelReal(entry, "soundVolume"));
    if (type == "AICommandDialog")
        return AICommandDialog::createDialogCommand(levelString(entry, "textGroupID"), levelReal(entry, "duration"));
    // An empty or unknown "commandType" matches none of the three checks below and keeps the
    // default command type.
    AICommand* command = AICommand::createAICommand();
    if (type == "AICommandResetAnim") command->setCommandType(kAICommandResetAnim);
    if (type == "AICommandDeactivate") command->setCommandType(kAICommandDeactivate);
    if (type == "AICommandPowerOffBrain") command->setCommandType(kAICommandPowerOffBrain);
    return command;
}

std::string NPCManager::convertToTimeConstant(const std::string& name) {
    static const char* const kConstants[] = {"attack", "death", "blink",   "blinkIn", "blinkOut", "growl",
                                             "hide",   "startled", "scream", "speak", "idle",     "hammering"};
    // Returns the constant's own text, so the result always equals the input or is "".
    for (const char* constant : kConstants)
        if (name == constant) return constant;
    return "";
}

void NPCManager::setLoaded(const std::string& kind) {
    // The set keeps one entry per kind, so marking a kind twice changes nothing.
    std::lock_guard<std::mutex> hold(lock_);
    loadedAnims_.insert(kind);
}

bool NPCManager::animLoaded(const std::string& kind) const {
    std::lock_guard<std::mutex> hold(lock_);
    return loadedAnims_.count(kind) != 0;
}

}  // namespace glimward
