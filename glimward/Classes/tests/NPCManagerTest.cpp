/*
 * Checks that the NPC manager builds enemies from the fixture definitions merged with
 * per-placement entry values, and that it rejects kinds whose AI type it cannot create. It also
 * covers the cinematic creator, animation-name filtering, AI command construction and a missing
 * definitions file. The fixture tests build their enemies through NPCWorldTest's entry and spawn
 * helpers, which point the bundle at the npcs fixtures. The final test needs no fixture because it
 * reads the shipped definitions file directly.
 */
#include "AICommand.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"
#include "platform/LogCapture.h"
#include "platform/Plist.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

class NPCManagerTest : public NPCWorldTest {};

TEST_F(NPCManagerTest, DefinitionsSetSpeedKickBackAndRanges) {
    // Twenty seeds exercise many draws of the randomized speed, which must land in [2.0, 2.4) and
    // be copied into both chase speed and maximum x velocity.
    for (int seed = 1; seed <= 20; ++seed) {
        ccSrandom(seed);
        NPCMelee* grunt = spawn("Grunt");
        ASSERT_NE(grunt, nullptr);
        EXPECT_GE(grunt->speed(), 2.0f);
        EXPECT_LT(grunt->speed(), 2.4f);
        EXPECT_EQ(grunt->chaseSpeed(), grunt->speed());
        EXPECT_EQ(grunt->xMaxVel(), grunt->speed());
    }
    // These spawn with whatever generator state seed 20's iteration left behind, so only ranges
    // are checked, not exact speeds.
    NPCMelee* grunt = spawn("Grunt");
    NPCMelee* plain = spawn("Plain");
    EXPECT_TRUE(CGPointEqualToPoint(grunt->kickBack(), CGPointMake(4, 4)));
    EXPECT_TRUE(CGPointEqualToPoint(plain->kickBack(), CGPointZero));
    EXPECT_GE(plain->speed(), 1.0f);
    EXPECT_LT(plain->speed(), 1.2f);
    EXPECT_EQ(plain->aggroRange(), 200);
    EXPECT_EQ(plain->maxPatrolDistance(), 200);
    EXPECT_EQ(plain->health(), 2);
    EXPECT_EQ(plain->myType(), kEntityEnemy);

    // Entry values override the definition: patrolDistance 0 keeps the definition's 200, the real
    // 150.7 becomes aggroRange 150, startDirRight gives direction +1, and x is the entry's default
    // 100.
    PlistValue e = entry("Plain");
    e.set("patrolDistance", PlistValue::integer(0));
    e.set("aggroRange", PlistValue::real(150.7));
    e.set("groupID", PlistValue::string("g1"));
    e.set("startDirRight", PlistValue::boolean(true));
    NPCMelee* placed = spawn(e);
    EXPECT_EQ(placed->maxPatrolDistance(), 200);
    EXPECT_EQ(placed->aggroRange(), 150);
    EXPECT_EQ(placed->groupID(), "g1");
    EXPECT_EQ(placed->getDirection(), 1.0f);
    EXPECT_EQ(placed->position().x, 100);
}

TEST_F(NPCManagerTest, UnknownKindOrAITypeGivesNullAndOneLogLine) {
    for (const char* kind : {"Nobody", "Wizard"}) {
        // The capture lives inside the loop body, so each kind must produce exactly one log line
        // of its own.
        platform::LogCapture log;
        EXPECT_EQ(NPCManager::instance()->createNPC(entry(kind)), nullptr) << kind;
        EXPECT_EQ(log.count("NPC AI Type not defined in NPC Manager!"), 1) << log.all();
    }
    // An AI type absent from the creator table cannot be registered, so setCreator reports false.
    EXPECT_FALSE(NPCManager::instance()->setCreator("Sorcerer", &NPCMelee::NPCWithType));
}

TEST_F(NPCManagerTest, CinematicEntryUsesTheCinematicRow) {
    std::vector<std::string> made;
    // The lambda records the kind it was asked for by reference into made, and still returns a
    // real NPCMelee so spawn succeeds.
    NPCManager::instance()->setCreator("Cinematic", [&](const std::string& kind) {
        made.push_back(kind);
        return NPCMelee::NPCWithType(kind);
    });
    PlistValue e = entry("Grunt");
    e.set("cinematic", PlistValue::boolean(true));
    ASSERT_NE(spawn(e), nullptr);
    // The cinematic creator receives the entry's kind, not the word Cinematic.
    EXPECT_EQ(made, std::vector<std::string>{"Grunt"});
}

TEST_F(NPCManagerTest, DefinedDefaultAnimationPlaysAndConstantsFilterOthers) {
    NPCMelee* grunt = spawn("Grunt");
    EXPECT_EQ(grunt->defaultAnimation(), "walk");
    grunt->activateObject(kCallDirect);
    EXPECT_EQ(grunt->animManager()->activeAnimation(), "walk");
    ASSERT_NE(grunt->sprite(), nullptr);
    // A running action on the sprite shows that activation actually started the default animation,
    // not just named it.
    EXPECT_GT(grunt->sprite()->numberOfRunningActions(), 0u);

    struct Case { const char* in; const char* out; };
    // Only growl and hammering survive the conversion; walk, unknown names and the empty name all
    // map to the empty string.
    for (const Case& c : {Case{"growl", "growl"}, {"hammering", "hammering"}, {"walk", ""}, {"fly", ""}, {"", ""}})
        EXPECT_EQ(NPCManager::convertToTimeConstant(c.in), c.out) << c.in;
}

TEST_F(NPCManagerTest, CommandTableMakesEachKind) {
    // An empty key means the command is built with no parameter.
    struct Case { const char* type; const char* key; PlistValue value; int code; };
    const Case cases[] = {
        {"AICommandGoto", "target", PlistValue::string("{40, 8}"), kAICommandGoto},
        {"AICommandIdle", "duration", PlistValue::real(1.5), kAICommandIdle},
        {"AICommandRunAnimation", "animName", PlistValue::string("growl"), kAICommandRunAnimation},
        {"AICommandSpawnGroup", "groupID", PlistValue::string("7"), kAICommandSpawnGroup},
        {"AICommandPlaySound", "soundName", PlistValue::string("roar.wav"), kAICommandPlaySound},
        {"AICommandDialog", "textGroupID", PlistValue::string("t1"), kAICommandDialog},
        {"AICommandResetAnim", "", PlistValue(), kAICommandResetAnim},
        {"AICommandDeactivate", "", PlistValue(), kAICommandDeactivate},
        {"AICommandPowerOffBrain", "", PlistValue(), kAICommandPowerOffBrain},
        {"AICommandDance", "", PlistValue(), kAICommandNone},
    };
    for (const Case& c : cases) {
        PlistValue e = PlistValue::dict();
        e.set("commandType", PlistValue::string(c.type));
        if (*c.key) e.set(c.key, c.value);
        AICommand* command = NPCManager::instance()->createCommand(e);
        ASSERT_NE(command, nullptr) << c.type;
        // An unrecognised commandType such as AICommandDance still yields a command, but of kind
        // kAICommandNone.
        EXPECT_EQ(command->commandType(), c.code) << c.type;
    }
    PlistValue idle = PlistValue::dict();
    idle.set("commandType", PlistValue::string("AICommandIdle"));
    // With no duration or target given, the defaults are 0; the casts rely on the table having
    // made these exact classes.
    EXPECT_EQ(static_cast<AICommandIdle*>(NPCManager::instance()->createCommand(idle))->duration(), 0);
    PlistValue go = PlistValue::dict();
    go.set("commandType", PlistValue::string("AICommandGoto"));
    EXPECT_EQ(static_cast<AICommandGoto*>(NPCManager::instance()->createCommand(go))->target().x, 0);
}

TEST_F(NPCManagerTest, MissingDefinitionsFileLogsOnceAndDefinesNothing) {
    // Purging forces the next instance() to read definitions again, now from a bundle that lacks
    // the file.
    NPCManager::purgeSharedManager();
    CCFileUtils::setBundlePath(std::string(TEST_SOURCE_DIR) + "/fixtures/animation");
    platform::LogCapture log;
    EXPECT_EQ(NPCManager::instance()->getDefinition("Grunt"), nullptr);
    // A second lookup on the same instance must not log again, so the read failure is reported
    // only once.
    NPCManager::instance()->getDefinition("Plain");
    EXPECT_EQ(log.count("NPCManager: no readable enemyDefinitions.plist"), 1) << log.all();
}

TEST_F(NPCManagerTest, NamesFromDataStayInsideTheBundle) {
    platform::LogCapture log;
    NPCMelee* sneaky = spawn("Sneaky");
    ASSERT_NE(sneaky, nullptr);
    // Three file names in the Sneaky definition are refused, and the enemy still spawns but
    // without a texture.
    EXPECT_EQ(log.count("refused"), 3) << log.all();
    EXPECT_EQ(sneaky->texture(), nullptr);
}

// The shipped file: every entry is readable and its AI type is one the factory tests.
TEST(EnemyDefinitions, EveryShippedEntryNamesAKnownAIType) {
    PlistValue file;
    ASSERT_TRUE(platform::Plist::readFile(std::string(GLIMWARD_BUNDLE_DIR) + "/enemyDefinitions.plist", file));
    ASSERT_TRUE(file.isDict());
    const auto& types = NPCManager::aiTypes();
    for (size_t i = 0; i < file.size(); ++i) {
        const std::string type = file.at(i).getString("AIType");
        // A failure names the definitions key whose AI type is not in the factory's list.
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << file.keyAt(i);
    }
}

}  // namespace
}  // namespace glimward::test
