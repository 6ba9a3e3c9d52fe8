/*
 * Two kind-to-creator tables, one for blocks and one for triggers, each a function-local static
 * filled on first use. The listed names set the rows. connectLevelKinds and the connect functions
 * here install creators, and setCreator appends any name not listed. Each objectKind wrapper
 * builds a block and passes it to PlayLayer::finishBlock with the element's "type" and the resets
 * flag. build looks up the row under the table's mutex. It logs an unknown kind every time and a
 * kind with no creator once, then calls the creator outside the lock.
 */
#include "LevelKindTable.h"

#include "BlockButton.h"
#include "BlockCheckpoint.h"
#include "BlockCombinationLock.h"
#include "BlockDestructable.h"
#include "BlockSectionReference.h"
#include "BlockStatue.h"
#include "GameManager.h"
#include "RollingBlock.h"
#include "MegaContainer.h"
#include "SuperContainer.h"
#include "BlockLaserExtender.h"
#include "BlockLaserReciever.h"
#include "BlockObjectSpawner.h"
#include "BlockSpring.h"
#include "BlockBouncy.h"
#include "BlockTimer.h"
#include "BlockWave.h"
#include "base/CCArray.h"
#include "CurvedBlock.h"
#include "ElementalSwitch.h"
#include "LevelValues.h"
#include "MovableBlock.h"
#include "MovingBlockGate.h"
#include "PlayLayer.h"
#include "ShakyBlock.h"
#include "Switch.h"
#include "Trap.h"
#include "TrapFalling.h"
#include "TrapLaser.h"
#include "platform/Log.h"

namespace glimward {

using platform::PlistValue;

namespace {

// A level-object kind: its class's creation, then the common keys and filing.
template <class Make>
LevelKindTable::Creator objectKind(bool resets, Make make) {
    // The lambda copies make and resets, so each wrapper owns its settings. A null block skips
    // finishBlock and returns null, which build reports as skipped.
    return [resets, make](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
        Block* block = make(layer, element);
        return block ? layer->finishBlock(block, levelString(element, "type"), element, resets) : nullptr;
    };
}

Block* movableBlock(PlayLayer*, const PlistValue& element) {
    MovableBlock* block = MovableBlock::blockWithTexture(levelString(element, "texture"));
    if (block) block->setType(kBlockMovable);
    return block;
}

Block* curvedBlock(PlayLayer*, const PlistValue& element) {
    CurvedBlock* block = CurvedBlock::blockWithTexture(levelString(element, "texture"));
    if (!block) return nullptr;
    // Points are read by key from "point_0" up to the entry count minus one: three entries give
    // point_0, point_1 and point_2. Each key supplies a position and an angle.
    const PlistValue& entries = element.get("points");
    CCArray* points = CCArray::array();
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlistValue& entry = entries.get("point_" + std::to_string(i));
        points->addObject(curvePoint::initWithPoint(levelPoint(entry, "position"), levelReal(entry, "angle")));
    }
    block->setPoints(points);
    const CGPoint scale = levelPoint(element, "scale");
    block->setStartPosition(levelPoint(element, "position"));
    block->setScaleX(scale.x);
    block->setScaleY(scale.y);
    block->setRotation(static_cast<float>(levelInt(element, "rotation")));
    block->setWidthAndHeight();
    // With ignoreEdges set, setupEdges is never called for this block.
    if (levelBool(element, "ignoreEdges")) {
        block->setIgnoreEdges(true);
    } else {
        block->setupEdges();
    }
    block->setType(kBlockCurved);
    return block;
}

Block* shakyBlock(PlayLayer*, const PlistValue& element) {
    ShakyBlock* block = ShakyBlock::blockWithTexture(levelString(element, "texture"));
    if (!block) return nullptr;
    // The flag is cut to its low eight bits before the test, so 1 gives true and 256 gives false.
    block->createShakyAction(levelReal(element, "delay"), 3, static_cast<uint8_t>(levelInt(element, "dontReactivate")) != 0);
    block->setType(kBlockShaky);
    return block;
}

// A shooting trap's flip and rotation, set before its shots are aimed.
void aimTrap(Trap* made, const PlistValue& element) {
    // Each flip is a point coordinate truncated to int; any nonzero value flips that axis.
    const CGPoint flipped = levelPoint(element, "flipped");
    made->setFlipX(static_cast<int>(flipped.x) != 0);
    made->setFlipY(static_cast<int>(flipped.y) != 0);
    made->setRotation(static_cast<float>(levelInt(element, "rotation")));
}

// Every trap's start delay, warning group and block type.
Block* finishTrap(Trap* made, const PlistValue& element) {
    made->setActionDelay(levelReal(element, "delay"));
    // The warning group is set up only when "warningGroupID" is present, and only then are its
    // delay and duration read.
    if (element.contains("warningGroupID"))
        made->setupWarningGroup(levelString(element, "warningGroupID"), levelReal(element, "warningGroupDelay"),
                                levelReal(element, "warningGroupDuration"));
    made->setType(kBlockTrap);
    return made;
}

Block* trap(PlayLayer*, const PlistValue& element) {
    const std::string texture = levelString(element, "texture"), kind = levelString(element, "bType");
    const float interval = levelReal(element, "bInt"), duration = levelReal(element, "bDur");
    Trap* made = nullptr;
    // "Area" makes an area trap with no aiming or projectiles. Any other bType makes a plain trap,
    // which is aimed and then given projectiles of that kind at bSpeed.
    if (kind == "Area") {
        made = TrapArea::createTrap(texture, interval, duration);
    } else if ((made = Trap::createTrap(texture, interval, duration))) {
        aimTrap(made, element);
        made->createProjectiles(kind, levelReal(element, "bSpeed"));
    }
    return made ? finishTrap(made, element) : nullptr;
}

Block* laserTrap(PlayLayer*, const PlistValue& element) {
    TrapLaser* made = TrapLaser::createTrap(levelString(element, "texture"), levelReal(element, "bInt"), levelReal(element, "bDur"));
    if (!made) return nullptr;
    aimTrap(made, element);
    const int length = levelInt(element, "maxLaserLength");
    // A length of 0 becomes 500: 0 gives 500, 300 stays 300.
    made->createLaser(levelString(element, "laserType"), length == 0 ? 500 : length);
    return finishTrap(made, element);
}

Block* laserExtender(PlayLayer*, const PlistValue& element) {
    BlockLaserExtender* made = BlockLaserExtender::laserExtenderWithFrame(
        levelString(element, "texture"), levelBool(element, "isLocked"), levelBool(element, "hideBase"));
    if (made) made->setType(kBlockLaserExtender);
    return made;
}

Block* laserReciever(PlayLayer*, const PlistValue& element) {
    const std::string damageType = levelString(element, "damageType");
    BlockLaserReciever* made = BlockLaserReciever::recieverWithFrame(
        levelString(element, "texture"), PlayLayer::getDamageTypeFromString(&damageType),
        levelString(element, "frostGroupID"), levelString(element, "fireGroupID"));
    if (made) made->setType(kBlockLaserReceiver);
    return made;
}

Block* checkpoint(PlayLayer*, const PlistValue& element) {
    const std::string sheetType = levelString(element, "sheetType");
    BlockCheckpoint* made = BlockCheckpoint::createCheckpointWithFrame(
        levelString(element, "texture"), levelString(element, "switchGroupID"), PlayLayer::getZValueForType(&sheetType));
    if (made) made->setType(kBlockCheckpoint);
    return made;
}

Block* fallingTrap(PlayLayer*, const PlistValue& element) {
    const float boxHeight = levelReal(element, "boxHeight");
    // A boxHeight of 0 becomes 200.
    TrapFalling* made = TrapFalling::createFallingTrap(levelString(element, "texture"), boxHeight == 0 ? 200 : boxHeight);
    if (made) made->setType(kBlockFallingTrap);
    return made;
}

Block* lever(PlayLayer*, const PlistValue& element) {
    const std::string damageType = levelString(element, "damageType");
    Switch* made = Switch::initSwitch(levelString(element, "texture"), levelString(element, "switchGroupID"),
                                      levelBool(element, "isPermanent"), PlayLayer::getDamageTypeFromString(&damageType),
                                      levelBool(element, "immuneToRanged"));
    if (made) made->setType(kBlockSwitch);
    return made;
}

Block* elementalLever(PlayLayer*, const PlistValue& element) {
    ElementalSwitch* made = ElementalSwitch::initSwitch(levelString(element, "texture"),
                                                        levelString(element, "frostGroupID"), levelString(element, "fireGroupID"));
    if (made) made->setType(kBlockSwitch);
    return made;
}

Block* button(PlayLayer*, const PlistValue& element) {
    BlockButton* made = BlockButton::createButtonWithFrame(levelString(element, "texture"), levelString(element, "switchGroupID"));
    if (made) made->setReactToPlayer(levelBool(element, "reactToPlayer"));
    return made;
}

Block* gate(PlayLayer*, const PlistValue& element) {
    MovingBlockGate* made = MovingBlockGate::blockWithTexture(levelString(element, "texture"));
    if (!made) return nullptr;
    made->setupGateWithStartPos(levelPoint(element, "position"), levelPoint(element, "endPos"),
                                levelReal(element, "duration"), levelString(element, "easingType"));
    made->setPendingToPause(true);
    // Only a "disabled" value of exactly 1 makes the gate disabled; any other value makes it a
    // moving block.
    made->setType(levelInt(element, "disabled") == 1 ? kBlockDisabled : kBlockMoving);
    return made;
}

// Breakables and loot: destructible blocks and the two containers.
void connectBreakableKinds(LevelKindTable& table) {
    // Destructibles are built with resets true, the two containers with false.
    table.setCreator("destructable", objectKind(true, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return BlockDestructable::createDestructable(element);
                     }));
    table.setCreator("megaContainer", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return MegaContainer::createContainerWithItemDropper(element.get("dropItem"));
                     }));
    table.setCreator("superContainer", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return SuperContainer::createContainerWithItemDropper(element.get("dropItem"));
                     }));
}

// Rolling wheels, statues, combination locks and section markers.
void connectRollingStatueLockKinds(LevelKindTable& table) {
    table.setCreator("rolling", objectKind(true, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return RollingBlock::createRollingBlock(element);
                     }));
    table.setCreator("BlockCombinationLock", objectKind(true, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return BlockCombinationLock::createCombinationLock(element);
                     }));
    table.setCreator("statue", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         const std::string id = levelString(element, "groupID");
                         BlockStatue* made = BlockStatue::createStatueWithID(id, levelInt(element, "zValue"));
                         if (!made) return nullptr;
                         made->setType(kBlockStatue);
                         // Every statue built adds its group id to the level's statue list.
                         GameManager::sharedState()->addToLevelStatues(id);
                         return made;
                     }));
    table.setCreator("sectionReference", objectKind(false, [](PlayLayer*, const PlistValue&) -> Block* {
                         BlockSectionReference* made = BlockSectionReference::createBlockSectionRefence();
                         if (made) made->setAddToDisabled(true);
                         return made;
                     }));
}

// The level objects the block classes build: crates, pickups, curves, traps, switches, buttons.
void connectLevelObjectKinds(LevelKindTable& table) {
    table.setCreator("movable", objectKind(true, movableBlock));
    table.setCreator("curved", objectKind(false, curvedBlock));
    table.setCreator("shaky", objectKind(true, shakyBlock));
    table.setCreator("trap", objectKind(true, trap));
    table.setCreator("button", objectKind(true, button));
    table.setCreator("gate", objectKind(true, gate));
    table.setCreator("BlockSpring", objectKind(true, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return BlockSpring::createBlockSpring(element);
                     }));
    table.setCreator("switch", objectKind(true, lever));
    table.setCreator("elementalSwitch", objectKind(true, elementalLever));
    table.setCreator("trapFalling", objectKind(true, fallingTrap));
    table.setCreator("trapLaser", objectKind(true, laserTrap));
    table.setCreator("laserExtender", objectKind(true, laserExtender));
    table.setCreator("laserReciever", objectKind(true, laserReciever));
    table.setCreator("checkpoint", objectKind(true, checkpoint));
    table.setCreator("BlockObjectSpawner", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return BlockObjectSpawner::createObjectSpawner(element);
                     }));
    connectBreakableKinds(table);
    connectRollingStatueLockKinds(table);
}

// Level effects: water and lava surfaces, bouncy and timer blocks.
void connectLevelEffectKinds(LevelKindTable& table) {
    table.setCreator("BlockTimer", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         return BlockTimer::createBlockTimer(element);
                     }));
    table.setCreator("bouncy", objectKind(false, [](PlayLayer*, const PlistValue& element) -> Block* {
                         BlockBouncy* block = BlockBouncy::blockWithTexture(levelString(element, "texture"));
                         if (!block) return nullptr;
                         block->setBounceX(levelReal(element, "bounceX"));
                         block->setBounceY(levelReal(element, "bounceY"));
                         block->setType(kBlockBouncy);
                         return block;
                     }));
    table.setCreator("BlockWave", objectKind(false, [](PlayLayer* layer, const PlistValue& element) -> Block* {
                         return BlockWave::createBlockWave(element, layer);
                     }));
}

}  // namespace

// Rows keep the listed order and start without a creator. A name listed twice gives two rows, and
// find only ever returns the first.
LevelKindTable::LevelKindTable(std::string what, std::initializer_list<const char*> names) : what_(std::move(what)) {
    rows_.reserve(names.size());
    for (const char* name : names) rows_.push_back(Row{name, nullptr});
}

LevelKindTable& LevelKindTable::blocks() {
    static LevelKindTable table("block",
                                {"solid", "disabled", "curved", "BlockWave", "BlockSpring", "rolling",
                                 "BlockCombinationLock", "BlockObjectSpawner", "elementalSwitch", "switch",
                                 "destructable", "button", "laserReciever", "laserExtender", "checkpoint",
                                 "megaContainer", "superContainer", "particle", "light", "gate", "moving",
                                 "BlockTimer", "sectionReference", "trap", "trapLaser", "trapFalling", "shaky",
                                 "movable", "statue", "damaging", "bouncy"});
    // The comma expression runs once, when the static bool starts, after the table exists. The
    // language makes that start happen once even if first calls race. setCreator replaces, so for
    // a name set both by connectLevelKinds and a later connect call, the later one wins.
    static const bool connected = (connectLevelKinds(table, true), connectLevelObjectKinds(table), connectLevelEffectKinds(table), true);
    (void)connected;
    return table;
}

LevelKindTable& LevelKindTable::triggers() {
    static LevelKindTable table("trigger",
                                {"spawnTrigger", "TriggerGroupController", "TriggerOnOff", "TETutorialPopup",
                                 "TriggerEventSound", "cameraTrigger", "teleportTrigger", "checkpointTrigger",
                                 "TriggerEventCameraLimit", "buttonTrigger", "TriggerDialog", "TriggerShop",
                                 "TriggerTutorial", "TriggerCameraMove", "TriggerInfoText", "TriggerExitLevel",
                                 "TriggerEventPassCheckpoint", "TriggerDeactivate", "TriggerAICommand",
                                 "TriggerEventShake", "TriggerEventpropellActor", "TriggerEventTintPlayer",
                                 "TriggerEventScalePlayer", "TriggerEventToggleBG", "TriggerEventWeather",
                                 "TriggerEventLightning", "TriggerEventToggleShadow", "TriggerEventFallDeath",
                                 "TriggerEventSafeSpot", "TriggerMovableDespawner", "TriggerEventStopCameraMove",
                                 "TriggerRandomSpawn", "TriggerAdvancedRandomSpawn", "TriggerItemSensitiveGroup"});
    // Triggers get only the shared connection, with false where blocks pass true.
    static const bool connected = (connectLevelKinds(table, false), true);
    (void)connected;
    return table;
}

// A linear search. The caller holds mutex_, and the pointer stays usable only until the next row
// is appended.
LevelKindTable::Row* LevelKindTable::find(const std::string& kind) {
    for (Row& row : rows_)
        if (row.name == kind) return &row;
    return nullptr;
}

bool LevelKindTable::knows(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // find is non-const only because it returns a mutable row; this lookup changes nothing.
    return const_cast<LevelKindTable*>(this)->find(kind) != nullptr;
}

// The names are copied under the lock, so the caller can walk them without holding it.
std::vector<std::string> LevelKindTable::kinds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    names.reserve(rows_.size());
    for (const Row& row : rows_) names.push_back(row.name);
    return names;
}

LevelKindTable::Creator LevelKindTable::setCreator(const std::string& kind, Creator creator) {
    std::lock_guard<std::mutex> lock(mutex_);
    Row* row = find(kind);
    if (!row) {
        // An unlisted name is appended as a new last row, so setCreator always succeeds and
        // kinds() then lists it last.
        rows_.push_back(Row{kind, nullptr});
        row = &rows_.back();
    }
    // Hands back the row's previous creator, empty for a new row, so a caller can wrap or restore
    // it.
    std::swap(row->creator, creator);
    return creator;
}

// built is cleared first, so it holds null on every path that does not build.
LevelKindTable::Result LevelKindTable::build(const std::string& kind, PlayLayer* layer,
                                             const platform::PlistValue& element, BaseGameEntity** built) {
    *built = nullptr;
    Creator creator;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Row* row = find(kind);
        if (!row) {
            platform::logLine("Unknown " + what_ + " type! " + kind);
            return Result::kUnknown;
        }
        if (!row->creator) {
            // skipLogged limits the message to one per row for the table's life, however many
            // elements of that kind a level has.
            if (!row->skipLogged) platform::logLine("Level: " + what_ + " kind \"" + kind + "\" is not built yet");
            row->skipLogged = true;
            return Result::kSkipped;
        }
        // The creator is copied and run after the lock is released, so a creator that calls
        // setCreator or build itself cannot deadlock.
        creator = row->creator;
    }
    *built = creator(layer, element);
    // A creator that returns null is also reported as skipped, with no log line here.
    return *built ? Result::kBuilt : Result::kSkipped;
}

}  // namespace glimward
