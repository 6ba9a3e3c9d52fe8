// The block and trigger factories: the common keys every element may carry, the kinds connected to
// their classes in the kind tables, and the loader's random-spawn instructions.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>

#include "BlockDestructable.h"
#include "ButtonTrigger.h"
#include "base/CCArray.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "LevelKindTable.h"
#include "LevelValues.h"
#include "MovingBlock.h"
#include "ObjectAnimationManager.h"
#include "ParticleBlock.h"
#include "PlayLayer.h"
#include "TeleportTrigger.h"
#include "Trigger.h"
#include "TriggerDeactivate.h"
#include "TriggerDialog.h"
#include "TriggerGroupController.h"
#include "TriggerOnOff.h"
#include "TriggerShop.h"
#include "TriggerTutorial.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace glimward {

using platform::PlistValue;

namespace {

// A weighted spawn that cannot finish (too few reachable ids) stops after this many draws.
constexpr int kMaxSpawnDraws = 10000;
// Turns level plist elements into blocks and triggers. connectLevelKinds fills a LevelKindTable
// with creators keyed by kind. Each creator builds the bare object, then passes it to finishBlock
// or finishTrigger for the keys every element may carry. createBlock and createTrigger look up the
// kind and skip elements whose globalGroupID is a key in bannedGlobalGroups_. The random-spawn
// kinds build nothing and only add ids to bannedGlobalGroups_, so they affect only elements
// created after them. finishBlock ends in fileBlock, which files the block into the reset list,
// its section, its groups and its parent container.
constexpr float kRotatedAngle = 90.0f;
// random() x 2^-31, from the process-wide generator the level load seeded.
double drawUnit() { return static_cast<double>(platform::random()) / 2147483648.0; }

bool isBanned(PlayLayer* layer, const PlistValue& element) {
    // An element is banned when its globalGroupID string is a key in the banned map, whatever
    // value that key holds.
    return layer->bannedGlobalGroups().count(levelString(element, "globalGroupID")) != 0;
}

// A block kind: the bare object; resets says whether the kind takes part in level reset.
LevelKindTable::Creator blockKind(bool resets, std::function<Block*(PlayLayer*, const PlistValue&)> make) {
    // A null result from make is returned as is and never finished. The kind given to finishBlock
    // is the element's "type" string, not the table key.
    return [resets, make](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
        Block* block = make(layer, element);
        return block ? layer->finishBlock(block, levelString(element, "type"), element, resets) : nullptr;
    };
}

LevelKindTable::Creator triggerKind(std::function<Trigger*(PlayLayer*, const PlistValue&)> make) {
    // As with blocks, only a trigger that was built is passed through finishTrigger.
    return [make](PlayLayer* layer, const PlistValue& element) -> BaseGameEntity* {
        Trigger* trigger = make(layer, element);
        return trigger ? layer->finishTrigger(trigger, element) : nullptr;
    };
}

Block* movingBlock(PlayLayer* layer, const PlistValue& element) {
    MovingBlock* block = MovingBlock::blockWithTexture(levelString(element, "texture"));
    if (!block) return nullptr;
    block->setActionDelay(levelReal(element, "delay"));
    block->setPendingToPause(true);
    block->setPassable(levelInt(element, "passable") != 0);
    block->setMyAction(layer->generateBlockAction(element));
    // A "disabled" value of 1 gives the block the disabled type instead of the moving type.
    block->setType(levelInt(element, "disabled") == 1 ? kBlockDisabled : kBlockMoving);
    return block;
}

Block* damagingBlock(PlayLayer* layer, const PlistValue& element) {
    Block* block = Block::blockWithTexture(levelString(element, "texture"));
    if (!block) return nullptr;
    const std::string damageType = levelString(element, "damageType");
    block->setDmgType(PlayLayer::getDamageTypeFromString(&damageType));
    const int damage = levelInt(element, "damagePoints");
    // Damage below 2 becomes 1: 0 or -3 gives 1, while 5 stays 5.
    block->setDamage(damage < 2 ? 1 : damage);
    block->setInset(0.9f);
    block->setType(kBlockDamaging);
    return block;
}

Block* particleBlock(PlayLayer*, const PlistValue& element) {
    const std::string sheetType = levelString(element, "sheetType");
    ParticleBlock* block = ParticleBlock::particleBlockWithType(
        levelString(element, "texture"), sheetType == "particle" ? "P2" : sheetType, levelBool(element, "freeMode"));
    if (!block) return nullptr;
    block->setType(kBlockParticle);
    // Each axis is independent: customXVar alone takes only the x of customVar.
    if (levelBool(element, "customXVar")) block->setXVariance(levelPoint(element, "customVar").x);
    if (levelBool(element, "customYVar")) block->setYVariance(levelPoint(element, "customVar").y);
    // The start colour is set only when the key is present, so a missing key keeps the block's own
    // default.
    if (element.find("startColor")) block->setStartColor(packedStartColour(levelString(element, "startColor")));
    return block;
}

void connectBlockKinds(LevelKindTable& table) {
    // plain(type) makes a creator that only loads the texture and sets the given type.
    auto plain = [](int type) {
        return [type](PlayLayer* layer, const PlistValue& element) -> Block* {
            Block* block = Block::blockWithTexture(levelString(element, "texture"));
            if (block) block->setType(type);
            return block;
        };
    };
    table.setCreator("solid", blockKind(false, plain(kBlockSolid)));
    // Built as solid. fileBlock turns the block disabled when the element's "type" string is
    // "disabled", "particle" or "trap".
    table.setCreator("disabled", blockKind(false, plain(kBlockSolid)));
    auto light = plain(kBlockDisabled);
    // Light blocks are built only when the spotlight is enabled. Otherwise null is returned and
    // nothing is finished, so setupSpotlightSystem must run before the blocks load.
    table.setCreator("light", blockKind(false, [light](PlayLayer* layer, const PlistValue& element) -> Block* {
                         return layer->spotlightEnabled() ? light(layer, element) : nullptr;
                     }));
    // Only moving blocks pass resets as true, which puts each of them on the reset list in
    // fileBlock.
    table.setCreator("moving", blockKind(true, movingBlock));
    table.setCreator("damaging", blockKind(false, damagingBlock));
    table.setCreator("particle", blockKind(false, particleBlock));
}

void connectTriggerKinds(LevelKindTable& table) {
    table.setCreator("spawnTrigger", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return Trigger::triggerWithID(levelString(e, "groupID"), levelString(e, "spawnGroupID"));
                     }));
    table.setCreator("TriggerGroupController", triggerKind([](PlayLayer* layer, const PlistValue& e) -> Trigger* {
                         TriggerGroupController* t = TriggerGroupController::createTriggerGroupController(e);
                         // The controller joins preLaunchObjects before it is finished, and only
                         // when creation succeeded.
                         if (t) layer->preLaunchObjects()->addObject(t);
                         return t;
                     }));
    table.setCreator("TriggerOnOff", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerOnOff::triggerWithDict(e);
                     }));
    table.setCreator("buttonTrigger", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         // Each flag is cut to its low byte before the test, so a value of 256
                         // reads as false.
                         return ButtonTrigger::buttonTrigger(
                             static_cast<uint8_t>(levelInt(e, "callOnlyOnce")) != 0,
                             static_cast<uint8_t>(levelInt(e, "defaultState")) != 0, levelString(e, "callerGroupID"),
                             levelString(e, "groupID"), levelString(e, "spawnGroupID"));
                     }));
    table.setCreator("TriggerDeactivate", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerDeactivate::triggerWithGroup(levelString(e, "spawnGroupID"));
                     }));
    // Action triggers: the hero starts them with the HUD's action button.
    table.setCreator("teleportTrigger", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TeleportTrigger::createTeleport(e);
                     }));
    table.setCreator("TriggerDialog", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerDialog::createTriggerDialog(e);
                     }));
    table.setCreator("TriggerShop", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerShop::createTriggerShop(e);
                     }));
    table.setCreator("TriggerTutorial", triggerKind([](PlayLayer*, const PlistValue& e) -> Trigger* {
                         return TriggerTutorial::createTriggerTutorial(e);
                     }));
    // Returns null on purpose: the element only changes which global groups are banned.
    table.setCreator("TriggerRandomSpawn", [](PlayLayer* layer, const PlistValue& e) -> BaseGameEntity* {
        layer->randomSpawn(e);
        return nullptr;
    });
    table.setCreator("TriggerAdvancedRandomSpawn", [](PlayLayer* layer, const PlistValue& e) -> BaseGameEntity* {
        layer->advancedRandomSpawn(e);
        return nullptr;
    });
    // Files the members the global group has so far under the item; the table changes no play.
    table.setCreator("TriggerItemSensitiveGroup", [](PlayLayer* layer, const PlistValue& e) -> BaseGameEntity* {
        // A member that is not a BaseGameEntity is passed on as null by the dynamic_cast.
        if (CCArray* members = layer->getGroup(levelString(e, "globalGroupID")))
            for (NSObject* member : *members)
                layer->addToItemSensitiveGroup(levelString(e, "itemID"), dynamic_cast<BaseGameEntity*>(member));
        return nullptr;
    });
}

}  // namespace

// The block table gets only block kinds. The trigger table gets the trigger kinds plus the camera,
// event and flow trigger kinds.
void connectLevelKinds(LevelKindTable& table, bool blocks) {
    if (blocks) {
        connectBlockKinds(table);
    } else {
        connectTriggerKinds(table);
        connectCameraEventFlowTriggerKinds(table);
    }
}

BaseGameEntity* PlayLayer::createBlock(const std::string& kind, const PlistValue& element) {
    if (isBanned(this, element)) return nullptr;
    BaseGameEntity* built = nullptr;
    // Only an unknown kind calls fail. A known kind can still return null, for example a light
    // with the spotlight off.
    if (LevelKindTable::blocks().build(kind, this, element, &built) == LevelKindTable::Result::kUnknown) fail("");
    return built;
}

BaseGameEntity* PlayLayer::createTrigger(const std::string& kind, const PlistValue& element) {
    if (isBanned(this, element)) return nullptr;
    BaseGameEntity* built = nullptr;
    if (LevelKindTable::triggers().build(kind, this, element, &built) == LevelKindTable::Result::kUnknown) fail("");
    return built;
}

Block* PlayLayer::finishBlock(Block* block, const std::string& kind, const PlistValue& e, bool resets) {
    // Scale and flip are read as points, and each flip axis counts as on when its value is nonzero
    // after truncation.
    const CGPoint scale = levelPoint(e, "scale");
    const CGPoint flipped = levelPoint(e, "flipped");
    const float rotation = static_cast<float>(levelInt(e, "rotation"));
    block->setStartPosition(levelPoint(e, "position"));
    block->setP_uID(levelInt(e, "p_uID"));
    block->setScaleX(scale.x);
    block->setScaleY(scale.y);
    // Blocks start hidden.
    block->setVisible(false);
    block->setFlipX(static_cast<int>(flipped.x) != 0);
    block->setFlipY(static_cast<int>(flipped.y) != 0);
    block->setAnimated(levelInt(e, "animated") != 0);
    block->setPassable(levelInt(e, "passable") != 0);
    block->setRotation(rotation);
    // The integer rotation is kept both as the current and as the default rotation.
    block->setDefaultRotation(rotation);
    block->setUseRelativePos(levelBool(e, "relativePosition"));
    block->setLockRotation(levelBool(e, "lockRotation"));
    block->setGroupID(levelString(e, "groupID"));
    block->setActivateByTrigger(levelBool(e, "activateByTrigger"));
    block->setPlayerExclusive(levelBool(e, "playerExclusive"));
    block->setBlockFriction(levelReal(e, "blockFriction"));
    block->setDisableSound(levelBool(e, "disableSound"));
    block->setupMaterial(levelInt(e, "mType"));
    if (e.contains("customSound")) block->setCustomSound(levelString(e, "customSound"));
    block->setDefaultSleeping(levelBool(e, "sleep"));
    block->isTrapControlled(levelInt(e, "trapControlled") != 0);
    block->isSpawnedByTrigger(levelInt(e, "spawnedByTrigger") != 0);
    block->setDefaultSkipReset(levelBool(e, "skipReset"));
    // Opacity and colour are set only for lights. The darken step below sets the colour
    // afterwards, so it replaces a light's colour.
    if (levelBool(e, "isLight")) {
        block->setBaseOpacity(levelLightOpacity(e));
        block->setColor(ccc3(levelColourByte(e, "red"), levelColourByte(e, "green"), levelColourByte(e, "blue")));
    }
    if (levelBool(e, "stanceSensitive"))
        block->setupStanceSensitive(levelString(e, "stanceType") == "Frostbolt" ? kElementFrost : kElementFire,
                                    levelBool(e, "hideWhenOff"), levelString(e, "stanceG"));
    // Animations are loaded only for blocks marked animated.
    if (block->animated()) ObjectAnimationManager::sharedState()->getAnimations(e, block);
    // Both 90 and -90 mark the block rotated. 270 and 180 do not.
    if (std::fabs(rotation) == kRotatedAngle) block->setRotated(true);
    block->setInvisible(levelBool(e, "invisible"));
    if (levelInt(e, "darken") == 1) block->setColor(ccc3(kLevelDarkenShade, kLevelDarkenShade, kLevelDarkenShade));
    fileBlock(block, kind, e, resets);
    return block;
}

// The last steps of a block: reset list, inactive kinds, section and groups, size, parent and z.
void PlayLayer::fileBlock(Block* block, const std::string& kind, const PlistValue& e, bool resets) {
    const std::string groupID = levelString(e, "groupID");
    // A block joins the reset list when its kind resets, when it is spawned by a trigger, or when
    // its group id is a level group.
    if (resets || levelInt(e, "spawnedByTrigger") != 0 || isLevelGroupID(groupID)) {
        block->setResetByLevel(true);
        refereceContainer_->addObject(block);
    }
    if (kind == "disabled" || kind == "particle" || kind == "trap") {
        block->setType(kBlockDisabled);
        block->setAddToDisabled(true);
    }
    addToSection(block, false);
    storeBlockInGroup(block, groupID);
    storeBlockInGroup(block, levelString(e, "globalGroupID"));
    block->setWidthAndHeight();
    const float customWidth = levelReal(e, "customWidth"), customHeight = levelReal(e, "customHeight");
    // Both custom sizes must be nonzero. If either is 0, the measured size is kept.
    if (customWidth != 0 && customHeight != 0) {
        block->setSpriteWidth(customWidth);
        block->setSpriteHeight(customHeight);
        block->setBaseWidthAndHeight();
    }
    const std::string sheet = levelString(e, "spriteSheet"), sheetType = levelString(e, "sheetType");
    CCNode* batch = getSpriteBatchNode(&sheet, &sheetType);
    // A sheet only draws blocks cut from its own texture: any other block is drawn on its own.
    auto* sheetBatch = dynamic_cast<CCSpriteBatchNode*>(batch);
    // The texture names are compared. A block without a texture, or a sheet without a texture,
    // also falls back to the action layer.
    if (sheetBatch && (!block->texture() || !sheetBatch->texture() ||
                       block->texture()->name() != sheetBatch->texture()->name())) {
        platform::logLine("Level: a \"" + kind + "\" block is not drawn from sheet \"" + sheet + "\"; drawn on its own");
        batch = nullptr;
    }
    // A batched block takes the element's zValue. Otherwise it takes the type's z plus one: a type
    // z of 5 gives 6.
    const int z = batch ? levelInt(e, "zValue") : getZValueForType(&sheetType) + 1;
    block->setParentContainer(batch ? batch : actionLayer_);
    block->setObjectZ(z);
    auto* breakable = block->type() == kBlockDestructible ? dynamic_cast<BlockDestructable*>(block) : nullptr;
    if (breakable && breakable->flashSprite() && actionLayer_) {
        // The flash sprite sits one z above the block's parent container, so it draws over the
        // batch it belongs to.
        actionLayer_->addChild(breakable->flashSprite(), (batch ? batch : actionLayer_)->zOrder() + 1);
        breakable->flashSprite()->setPosition(block->position());
    }
}

Trigger* PlayLayer::finishTrigger(Trigger* trigger, const PlistValue& e) {
    trigger->setTriggerDelay(levelReal(e, "triggerDelay"));
    trigger->setP_uID(levelInt(e, "p_uID"));
    trigger->setDefaultSleeping(levelBool(e, "sleep"));
    trigger->setDefaultSkipReset(levelBool(e, "skipReset"));
    const std::string sound = levelString(e, "triggerSound");
    // The sound string "0" means no sound.
    if (sound != "0") trigger->setTriggeredSound(sound);
    // Event-called triggers get no position or scale and are not added to a section.
    if (levelInt(e, "calledByEvent") != 0) {
        trigger->setCalledByEvent(true);
    } else {
        const CGPoint scale = levelPoint(e, "scale");
        trigger->setStartPosition(levelPoint(e, "position"));
        trigger->setScaleX(scale.x);
        trigger->setScaleY(scale.y);
        addToSection(trigger, true);
    }
    if (actionLayer_) actionLayer_->addChild(trigger, 0);
    storeBlockInGroup(trigger, levelString(e, "groupID"));
    storeBlockInGroup(trigger, levelString(e, "globalGroupID"));
    // Every trigger goes into the reference container. Blocks go in only when fileBlock marks them
    // for reset.
    refereceContainer_->addObject(trigger);
    trigger->setWidthAndHeight();
    trigger->setMyType(kEntityTrigger);
    return trigger;
}

void PlayLayer::randomSpawn(const PlistValue& e) {
    const float chance = levelReal(e, "spawnChance");
    // A chance of 0 returns early and bans nothing.
    if (chance == 0) return;
    // The draw is in [0, 1). With a chance of 0.25, a draw of 0.6 bans the target, so the group
    // stays with a probability of about the chance.
    if (drawUnit() > chance) bannedGlobalGroups_[levelString(e, "targetGlobalID")] = "YES";
}

// Each draw keeps the first not-yet-kept entry from where the running sum first reaches r. It ends
// once N are kept, when nothing a draw can reach is left, or after kMaxSpawnDraws.
void PlayLayer::advancedRandomSpawn(const PlistValue& e) {
    // At most this many groups are kept. Every entry not kept is banned at the end.
    const int wanted = levelInt(e, "groupsToPickMax");
    const PlistValue& groups = e.get("groups");
    std::vector<std::pair<std::string, float>> entries;
    for (size_t i = 0; i < groups.size(); ++i)
        entries.emplace_back(levelString(groups.at(i), "globalID"), levelReal(groups.at(i), "chance"));
    std::vector<bool> kept(entries.size(), false);
    std::unordered_set<std::string> keep;
    // firstReachable is the index of the first entry with a positive weight. If no weight is
    // positive, it stays equal to the entry count.
    size_t firstReachable = entries.size();
    float total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        total += entries[i].second;
        if (entries[i].second > 0 && firstReachable == entries.size()) firstReachable = i;
    }
    auto reachableLeft = [&] {
        // Ids are compared through the set, so duplicate ids count as one entry once either is
        // kept.
        for (size_t i = firstReachable; i < entries.size(); ++i)
            if (!keep.count(entries[i].first)) return true;
        return false;
    };
    int draws = 0;
    while (static_cast<int>(keep.size()) < wanted && total > 0 && reachableLeft() && draws++ < kMaxSpawnDraws) {
        const double r = drawUnit();
        double sum = 0;
        bool reached = false;
        for (const auto& entry : entries) {
            sum += entry.second;
            // Take weights 0.2, 0.5 and 0.3 with r = 0.6. The sum reaches 0.7 at the second entry,
            // which is kept, or the third if the second is already kept. When the weights total
            // less than 1, a larger r reaches nothing and the draw is spent.
            if (!reached && r <= sum) reached = true;
            if (reached && !keep.count(entry.first)) {
                keep.insert(entry.first);
                break;
            }
        }
    }
    // This logs only when fewer groups were kept than asked for, such as when too few entries have
    // a positive weight.
    if (static_cast<int>(keep.size()) < wanted)
        platform::logLine("PlayLayer: weighted spawn kept " + std::to_string(keep.size()) + " of " +
                          std::to_string(wanted) + " groups");
    // Every entry not kept is banned, including those with zero weight.
    for (const auto& entry : entries)
        if (!keep.count(entry.first)) bannedGlobalGroups_[entry.first] = "YES";
}

}  // namespace glimward
