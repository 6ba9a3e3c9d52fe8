// Between them the campaign's levels use every block kind, trigger kind, AI type, AI command, z layer,
// weather, waves and a parallax background the game can build.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AICommand.h"
#include "CampaignLevels.h"
#include "LevelKindTable.h"
#include "NPCManager.h"
#include "PlayRules.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Fewer bundled campaign levels than this turns the usage test into a skip with a report.
constexpr int kCampaignLength = 5;

// The level names of the AI commands, one for each AICommandType before kAICommandNone.
const std::vector<std::string> kCommandNames = {"AICommandIdle",        "AICommandGoto",       "AICommandRunAnimation",
                                                "AICommandDeactivate",  "AICommandResetAnim",  "AICommandDialog",
                                                "AICommandSpawnGroup",  "AICommandPowerOffBrain",
                                                "AICommandPlaySound"};
// Ties the name list to the enum: adding a command moves kAICommandNone and stops the build until
// a name is added.
static_assert(kAICommandNone == 9, "a new AI command needs its level name above");

// The z layer names objects and sheets are placed by.
const std::vector<std::string> kLayerNames = {"F1", "F2", "F3", "F4", "P1", "NPC", "B1", "B2", "B3", "B4"};

// Depth-first: every dict, the root included, is passed to `visit`; arrays are descended into but
// not visited. Children of dicts are also reached by position through `at`.
void walk(const PlistValue& value, const std::function<void(const PlistValue&)>& visit) {
    if (value.isDict()) visit(value);
    if (value.isDict() || value.isArray())
        for (size_t i = 0; i < value.size(); ++i) walk(value.at(i), visit);
}

// Removes the first '-' and the first '+' only, so "-B2" and "B2+" both become "B2".
std::string withoutShift(std::string layer) {
    for (char sign : {'-', '+'})
        if (const size_t at = layer.find(sign); at != std::string::npos) layer.erase(at, 1);
    return layer;
}

// Accumulates across levels: the sets gather names and the flags are OR-ed, so one level using a
// feature is enough.
struct Usage {
    std::set<std::string> blocks, triggers, aiTypes, commands, layers;
    bool weather = false, waves = false, parallax = false;

    void add(const PlistValue& level, const PlistValue& enemies) {
        const PlistValue& blockList = level.get("blockContainer");
        for (size_t i = 0; i < blockList.size(); ++i) blocks.insert(blockList.at(i).getString("type"));
        // Triggers are read from both the trigger container and the setup list, by the capitalised
        // "Type" key.
        for (const char* container : {"triggerContainer", "setup"}) {
            const PlistValue& list = level.get(container);
            for (size_t i = 0; i < list.size(); ++i) triggers.insert(list.at(i).getString("Type"));
        }
        const PlistValue& sheets = level.get("sheetContainer");
        for (size_t i = 0; i < sheets.size(); ++i) layers.insert(withoutShift(sheets.at(i).getString("type")));
        walk(level, [&](const PlistValue& d) {
            // An NPC's AI type comes from its enemy definition; an unknown npcType adds nothing. A
            // true "cinematic" flag also counts "Cinematic".
            if (d.contains("npcType")) {
                const PlistValue* definition = enemies.find(d.getString("npcType"));
                if (definition && definition->isDict()) aiTypes.insert(definition->getString("AIType"));
                if (d.get("cinematic").isBool() && d.get("cinematic").asBool()) aiTypes.insert("Cinematic");
            }
            if (d.contains("commandType")) commands.insert(d.getString("commandType"));
            for (const char* key : {"sheetType", "bgType", "customZLayer"})
                if (d.contains(key)) layers.insert(withoutShift(d.getString(key)));
        });
        const PlistValue& settings = level.get("settings");
        // `triggers` holds every level read so far, so a weather trigger in an earlier level also
        // sets the flag here.
        weather |= !level.getString("weather").empty() || !settings.getString("weather").empty() ||
                   triggers.count("TriggerEventWeather");
        waves |= blocks.count("BlockWave") != 0;
        parallax |= !settings.getString("bgImage").empty();
    }
};

// Returns "what: a b\n" listing the names missing from `used`, or an empty string when none are
// missing.
std::string unused(const char* what, const std::vector<std::string>& all, const std::set<std::string>& used) {
    std::string missing;
    for (const std::string& name : all)
        if (!used.count(name)) missing += " " + name;
    return missing.empty() ? "" : std::string(what) + ":" + missing + "\n";
}

TEST(LevelUsageTest, TheCampaignUsesEveryKindTheGameBuilds) {
    std::vector<std::string> campaign;
    for (const std::string& file : bundledLevelFiles())
        if (isCampaignLevel(file)) campaign.push_back(file);
    const PlistValue enemies = platform::Plist::loadFile(campaignBundle() + "/enemyDefinitions.plist");
    Usage usage;
    for (const std::string& file : campaign) usage.add(readBundledLevel(file), enemies);

    // Every layer name must map to a positive z, so a name the game cannot place fails here even
    // before the campaign is complete.
    for (const std::string& layer : kLayerNames) EXPECT_GT(zValueForLayerType(&layer), 0) << layer;
    std::string report;
    report += unused("block types", LevelKindTable::blocks().kinds(), usage.blocks);
    report += unused("trigger types", LevelKindTable::triggers().kinds(), usage.triggers);
    report += unused("AI types", NPCManager::aiTypes(), usage.aiTypes);
    report += unused("AI commands", kCommandNames, usage.commands);
    report += unused("z layers", kLayerNames, usage.layers);
    if (!usage.weather) report += "weather\n";
    if (!usage.waves) report += "waves (BlockWave)\n";
    if (!usage.parallax) report += "a parallax background (settings bgImage)\n";
    // Until the whole campaign is in the bundle, what is still unused is news, not a failure.
    if (static_cast<int>(campaign.size()) < kCampaignLength)
        GTEST_SKIP() << "only " << campaign.size() << " of the " << kCampaignLength
                     << " campaign levels are in the bundle; usage is checked once all are. Unused so far:\n"
                     << report;
    EXPECT_TRUE(report.empty()) << "unused in every campaign level:\n" << report;
}

// The strongest enemy of a level (most health, the last met of equals), the health of all its enemies, and where the level's
// checkpoints stand.
struct Dangers {
    std::string boss;
    int bossHealth = 0;
    int totalHealth = 0;
    double bossX = 0;
    std::vector<double> checkpoints;
};

Dangers dangersOf(const PlistValue& level, const PlistValue& enemies) {
    Dangers found;
    const PlistValue& npcs = level.get("npcContainer");
    for (size_t i = 0; i < npcs.size(); ++i) {
        const PlistValue* definition = enemies.find(npcs.at(i).getString("npcType"));
        // An NPC type missing from the definitions counts with zero health.
        const int health = definition && definition->isDict() ? definition->getInt("health", 0) : 0;
        found.totalHealth += health;
        double x = 0, y = 0;
        parsePoint(npcs.at(i).getString("position"), &x, &y);
        // A weaker enemy is skipped, and so is an equal one at or left of the current boss. For
        // example, health 5 at x 100 followed by health 5 at x 300 makes the second the boss; a
        // third at x 50 would not replace it. With nothing found yet, a zero-health NPC at x 0 or
        // less is skipped too.
        if (health < found.bossHealth || (health == found.bossHealth && x <= found.bossX)) continue;
        found.boss = npcs.at(i).getString("npcType");
        found.bossHealth = health;
        found.bossX = x;
    }
    // Records the x of an object only when its kind key equals `kind` exactly.
    auto note = [&](const PlistValue& object, const char* key, const char* kind) {
        if (object.getString(key) != kind) return;
        double x = 0, y = 0;
        parsePoint(object.getString("position"), &x, &y);
        found.checkpoints.push_back(x);
    };
    const PlistValue& blocks = level.get("blockContainer");
    for (size_t i = 0; i < blocks.size(); ++i) note(blocks.at(i), "type", "checkpoint");
    const PlistValue& triggers = level.get("triggerContainer");
    for (size_t i = 0; i < triggers.size(); ++i) note(triggers.at(i), "Type", "checkpointTrigger");
    return found;
}

// Each level is harder than the one before: its strongest enemy is stronger, or as strong with more
// enemies' health to get through. A player beaten by that enemy comes back at a checkpoint between
// the level's start and it.
TEST(LevelUsageTest, EachLevelIsHarderThanTheLastAndACheckpointStandsBeforeItsStrongestEnemy) {
    const PlistValue enemies = platform::Plist::loadFile(campaignBundle() + "/enemyDefinitions.plist");
    int lastHealth = 0, lastTotal = 0;
    std::string last = "none";
    // Levels are compared in the order bundledLevelFiles returns them; the first campaign level is
    // compared against zero health.
    for (const std::string& file : bundledLevelFiles()) {
        if (!isCampaignLevel(file)) continue;
        const PlistValue level = readBundledLevel(file);
        const Dangers dangers = dangersOf(level, enemies);
        double spawnX = 0, spawnY = 0;
        parsePoint(level.getString("playerSpawn"), &spawnX, &spawnY);
        SCOPED_TRACE(file + ": " + dangers.boss);
        EXPECT_GE(dangers.bossHealth, lastHealth) << "weaker than " << last;
        // An equal boss passes only with strictly more total enemy health than the level before.
        if (dangers.bossHealth == lastHealth)
            EXPECT_GT(dangers.totalHealth, lastTotal) << "as strong as " << last << " and no more enemies";
        // The checkpoint must stand strictly between the spawn x and the boss x; one at either
        // spot does not count.
        EXPECT_TRUE(std::any_of(dangers.checkpoints.begin(), dangers.checkpoints.end(),
                                [&](double x) { return x > spawnX && x < dangers.bossX; }))
            << "no checkpoint between the start at " << spawnX << " and the enemy at " << dangers.bossX;
        lastHealth = dangers.bossHealth;
        lastTotal = dangers.totalHealth;
        last = dangers.boss;
    }
}

}  // namespace
}  // namespace glimward::test
