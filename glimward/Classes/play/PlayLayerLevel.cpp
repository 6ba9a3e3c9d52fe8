// PlayLayer: building the level from its file, in the loader's order.
#include <algorithm>
#include <cmath>
#include <map>

#include "BaseGameEntity.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "LevelKindTable.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "NPC.h"
#include "PlayLayer.h"
#include "Player.h"
#include "TriggerEventWeather.h"
#include "WeatherManager.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/Log.h"

namespace glimward {

namespace {

CCArray* newList() {
    // The array is made with new, so the caller owns it. CCArray::array() at the load's start
    // returns an autoreleased one instead.
    CCArray* array = new CCArray();
    array->init();
    return array;
}

// Objects in the deepest chain of locks from the entity down (the entity counts).
int lockHeight(const BaseGameEntity* entity) {
    // An entity with children A and B, where B has child C, has height 3: itself, B and C.
    int below = 0;
    if (CCArray* children = entity->connectedChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            below = std::max(below, lockHeight(static_cast<const BaseGameEntity*>(children->objectAtIndex(i))));
    return below + 1;
}

// Why locking child to parent is refused, or null: a lock that closes a cycle would move its objects
// without end, and a long chain costs every frame work for each of its links.
const char* lockRefusal(const BaseGameEntity* parent, const BaseGameEntity* child) {
    // The walk goes up from the parent and counts links. Finding the child closes a cycle, and the
    // cap on above ends the walk even on a cycle already present. If kMaxLockDepth were 4, a
    // parent two links below its root (above 3) with a child of height 2 gives 5, which is
    // refused.
    int above = 0;
    for (const BaseGameEntity* at = parent; at; at = at->lockParent()) {
        if (at == child) return "would close a cycle";
        if (++above >= PlayLayer::kMaxLockDepth) return "would make a chain too long";
    }
    return above + lockHeight(child) > PlayLayer::kMaxLockDepth ? "would make a chain too long" : nullptr;
}

}  // namespace

void PlayLayer::connectWeatherTriggers() {
    // Each request looks up GameManager's weather manager when it is called. After releaseWeather
    // has cleared that pointer, requests do nothing.
    auto manager = [] { return GameManager::sharedState()->weatherManager(); };
    WeatherRequests requests;
    requests.stringToWeather = &WeatherManager::stringToWeather;
    requests.activateWeather = [manager](int kind, bool fade) {
        if (WeatherManager* weather = manager()) weather->activateWeather(kind, fade);
    };
    requests.deactivateWeather = [manager](int kind, bool fade) {
        if (WeatherManager* weather = manager()) weather->deactivateWeather(kind, fade);
    };
    requests.activateLightningStorm = [manager](float delay, float delayVar) {
        if (WeatherManager* weather = manager()) weather->activateLightningStormWithDelay(delay, delayVar);
    };
    requests.stopLightningStorm = [manager] {
        if (WeatherManager* weather = manager()) weather->stopLightningStorm();
    };
    requests.lightningFlash = [manager] {
        if (WeatherManager* weather = manager()) weather->lightningFlash();
    };
    setWeatherRequests(std::move(requests));
}

void PlayLayer::setupWeather(const std::vector<std::string>& kinds) {
    // The old manager is released first, so a reload leaves neither it nor its storm registered.
    // The new one is retained for this layer and becomes GameManager's manager.
    releaseWeather();
    weatherManager_ = WeatherManager::node();
    weatherManager_->retain();
    GameManager::sharedState()->setWeatherManager(weatherManager_);
    for (const std::string& kind : kinds) weatherManager_->loadWeather(WeatherManager::stringToWeather(kind));
}

void PlayLayer::releaseWeather() {
    if (!weatherManager_) return;
    weatherManager_->stopLightningStorm();
    GameManager* game = GameManager::sharedState();
    // The game's pointer is cleared only if it still points at this layer's manager.
    if (game->weatherManager() == weatherManager_) game->setWeatherManager(nullptr);
    weatherManager_->release();
    weatherManager_ = nullptr;
}

bool PlayLayer::readPlist(const platform::PlistValue& level) {
    GameManager* game = GameManager::sharedState();
    game->savedLevelInfoExists(levelSelect_, 1.0f);
    loadSpriteSheets(level);
    addSpriteSheets();

    // locked lists objects with a valid lockedTo. byID maps ID strings to non-owning pointers.
    // Both live only for this load.
    CCArray* locked = CCArray::array();
    std::unordered_map<std::string, BaseGameEntity*> byID;

    playerSpawnPosition_ = levelPoint(level, "playerSpawn");
    // The spawn is read before any object is built, and the player starts there.
    if (player_) player_->setStartPosition(playerSpawnPosition_);

    for (const std::string& sound : levelWords(levelString(level, "sounds"))) preloadSound(sound);
    setupWeather(levelWords(levelString(level, "weather")));

    SectionGrid grid;
    const CGPoint size = levelPoint(level, "levelSize");
    // An unplayable size fails the load before any grid or object exists.
    if (!SectionGrid::forLevelSize(size, &grid)) {
        fail("levelSize {" + std::to_string(size.x) + ", " + std::to_string(size.y) + "} is not a playable size");
        return false;
    }
    // grid_ must be set before createSectionGrid, which sizes every section list from it.
    largestXPos_ = size.x;
    grid_ = grid;
    createSectionGrid();

    if (const platform::PlistValue* settings = level.find("settings"); settings && settings->isDict())
        readSettings(*settings);

    // The factory is live from here until removeItemFactory below. Droppers built by the
    // containers in between make their pickups through it.
    installItemFactory();
    // The setup container passes no locked list, so its objects register neither IDs nor locks.
    buildContainer(level, "setup", false, nullptr, nullptr);
    forEachElement(level, "textContainer", [this](const platform::PlistValue& e) { createTextElement(e); });
    forEachElement(level, "itemContainer", [this](const platform::PlistValue& e) { createItem(e); });
    forEachElement(level, "commandContainer", [this](const platform::PlistValue& e) { createCommands(e); });
    buildContainer(level, "blockContainer", true, locked, &byID);

    forEachElement(level, "fireflyContainer", [this](const platform::PlistValue& e) { createFireflyElement(e); });
    // The HUD maximum is the number of entries in the firefly container, and the collected count
    // restarts at 0.
    const int fireflies = static_cast<int>(level.get("fireflyContainer").size());
    game->setFirefliesOnLevel(fireflies);
    game->setCollectedFireflies(0);
    if (controlLayer_) {
        controlLayer_->setMaxFireflies(fireflies);
        controlLayer_->updateFireflies(0);
    }

    forEachElement(level, "bgContainer", [this](const platform::PlistValue& e) { createBackgroundObject(e); });
    buildContainer(level, "triggerContainer", false, locked, &byID);
    // NPCs register lockedTo but not an ID, so they can be locked to an object but never be a
    // parent.
    forEachElement(level, "npcContainer", [this, locked](const platform::PlistValue& e) {
        if (NPC* npc = createNPC(e)) registerIDs(npc, e, locked, nullptr);
    });
    removeItemFactory();
    // Locks are not connected once any factory has failed the load.
    if (loadingFailed_) return false;

    // Locks are joined only after every container is built, so a child can name a parent listed
    // after it.
    connectLockedObjects(locked, byID);
    // The load fails when the overlap count exceeds kMostMoverOverlaps.
    if (moverOverlaps(kMostMoverOverlaps + 1) > kMostMoverOverlaps) {
        fail("too crowded to play: its movable blocks overlap other objects, or may pile into one another, more than " +
             std::to_string(kMostMoverOverlaps) + " times");
        return false;
    }
    handleItemSensitivity();
    // With saved data, every referenced object tries to load its saved state, and this happens
    // before firstRunSetup.
    if (game->savedLevelDataExists())
        for (uint32_t i = 0; i < refereceContainer_->count(); ++i)
            static_cast<BaseGameEntity*>(refereceContainer_->objectAtIndex(i))->tryLoadObject();
    for (uint32_t i = 0; i < preLaunchObjects_->count(); ++i)
        static_cast<BaseGameEntity*>(preLaunchObjects_->objectAtIndex(i))->firstRunSetup();
    // The list is emptied after one run, so a later load does not set these objects up again.
    preLaunchObjects_->removeAllObjects();
    return !loadingFailed_;
}

void PlayLayer::createSectionGrid() {
    const int x = grid_.countX;
    // Sections are numbered row by row, countX per row. With countX = 10, section 25 has
    // neighbours 26, 24, 35, 15, 36, 34, 16 and 14, in that order.
    const int steps[8] = {1, -1, x, -x, x + 1, x - 1, 1 - x, -x - 1};
    std::copy(steps, steps + 8, neighbourSteps_);
    for (std::vector<CCArray*>* list :
         {&sections_, &npcContainer_, &inactiveBlocks_, &bgGridContainer_, &mgGridContainer_, &fgGridContainer_}) {
        // Each of the six grids has its old arrays released, then gets one fresh array per
        // section, grid_.total in all.
        releaseGrid(list);
        list->reserve(grid_.total);
    }
    // The trigger and moving-block lists are replaced too, and the moving index is marked as not
    // built.
    if (triggerContainer_) triggerContainer_->release();
    if (movingBlocks_) movingBlocks_->release();
    triggerContainer_ = newList();
    movingBlocks_ = newList();
    movingIndexed_ = false;
    // Every section starts with index -1.
    sectionIndexOf_.assign(static_cast<size_t>(grid_.total), -1);
    for (int i = 0; i < grid_.total; ++i)
        for (std::vector<CCArray*>* list :
             {&sections_, &npcContainer_, &inactiveBlocks_, &bgGridContainer_, &mgGridContainer_, &fgGridContainer_})
            list->push_back(newList());
}

void PlayLayer::readSettings(const platform::PlistValue& settings) {
    fadeEntry_ = levelBool(settings, "fadeEntry");
    noEntry_ = levelBool(settings, "noEntry");
    const std::string music = levelString(settings, "bgMusic");
    // Music is used only when bgMusic is non-empty and is a bundle name. It is preloaded only if a
    // sound engine exists.
    if (!music.empty()) {
        useBGMusic_ = true;
        backgroundMusic_ = music;
        if (!LevelSource::isBundleName(music)) {
            platform::logLine("PlayLayer: music \"" + music + "\" is not a bundle name; no music");
            useBGMusic_ = false;
        } else if (soundEngine_) {
            soundEngine_->preloadBackgroundMusic(music);
        }
    }
    const std::string background = levelString(settings, "bgImage");
    if (background.empty()) {
        platform::logLine("PlayLayer: " + levelSelect_ + " names no bgImage; no background");
    } else {
        addBackground(background, levelReal(settings, "offsetBGY"));
    }
    introText_ = levelString(settings, "introLevelText");
    // Each colour value is cast to uint8_t, so values outside 0–255 wrap modulo 256.
    introTextColor_ =
        ccc3(static_cast<uint8_t>(levelInt(settings, "textRed")), static_cast<uint8_t>(levelInt(settings, "textGreen")),
             static_cast<uint8_t>(levelInt(settings, "textBlue")));
    if (levelBool(settings, "enableShadowMode")) setupSpotlightSystem();
}

// Walks a container of block (blocks true) or trigger elements in the dictionary's order. An unknown
// kind fails the load; an object that results has its "ID" and "lockedTo" registered (when locked).
void PlayLayer::buildContainer(const platform::PlistValue& level, const char* key, bool blocks, CCArray* locked,
                               std::unordered_map<std::string, BaseGameEntity*>* byID) {
    const platform::PlistValue& container = level.get(key);
    // The walk stops as soon as the load fails or is cancelled. Non-dictionary entries are
    // skipped.
    for (size_t i = 0; i < container.size() && !loadingFailed_ && !cancelLoad_; ++i) {
        const platform::PlistValue& element = container.at(i);
        if (!element.isDict()) continue;
        const std::string kind = levelString(element, blocks ? "type" : "Type");
        BaseGameEntity* object = blocks ? createBlock(kind, element) : createTrigger(kind, element);
        // After a factory failure the walk returns at once, before registering the object.
        if (loadingFailed_) return;
        if (object && locked) registerIDs(object, element, locked, byID);
    }
}

void PlayLayer::registerIDs(BaseGameEntity* object, const platform::PlistValue& element, CCArray* locked,
                            std::unordered_map<std::string, BaseGameEntity*>* byID) {
    // IDs are read only when a map is given. A repeated ID replaces the earlier object in the map.
    const std::string id = byID ? levelString(element, "ID") : std::string();
    if (byID && isLevelGroupID(id)) {
        object->setM_ID(levelInt(element, "ID"));
        (*byID)[id] = object;
    }
    const std::string parent = levelString(element, "lockedTo");
    if (isLevelGroupID(parent)) {
        object->setM_pID(levelInt(element, "lockedTo"));
        locked->addObject(object);
    }
}

void PlayLayer::connectLockedObjects(CCArray* locked, const std::unordered_map<std::string, BaseGameEntity*>& byID) {
    // refused counts the refusals per reason, so each reason is logged in full only once.
    std::map<std::string, int> refused;
    for (uint32_t i = 0; i < locked->count(); ++i) {
        BaseGameEntity* child = static_cast<BaseGameEntity*>(locked->objectAtIndex(i));
        auto found = byID.find(std::to_string(child->m_pID()));
        BaseGameEntity* parent = found == byID.end() ? nullptr : found->second;
        if (parent)
            if (const char* why = lockRefusal(parent, child)) {
                if (refused[why]++ == 0)
                    platform::logLine("PlayLayer: locking object " + std::to_string(child->m_ID()) + " to " +
                                      std::to_string(child->m_pID()) + " " + why + "; it is left unlocked");
                parent = nullptr;
            }
        // No parent: the offset is the child's own position, and it moves with nothing.
        const CGPoint origin = parent ? parent->position() : CGPointZero;
        // Offsets are truncated toward zero. A child at (130.7, 40.2) locked to a parent at (100,
        // 20) gets the offset (30, 20).
        child->setOffX(std::trunc(child->position().x - origin.x));
        child->setOffY(std::trunc(child->position().y - origin.y));
        if (parent) parent->addToConnectedChildren(child);
    }
    // Three cycle refusals give one detailed line, then "2 more locks would close a cycle".
    for (const auto& [why, count] : refused)
        if (count > 1)
            platform::logLine("PlayLayer: " + std::to_string(count - 1) + " more locks " + why + "; left unlocked");
}

void PlayLayer::forEachElement(const platform::PlistValue& level, const char* key,
                               const std::function<void(const platform::PlistValue&)>& build) {
    const platform::PlistValue& container = level.get(key);
    // This uses the same stop conditions as buildContainer, but no kind lookup and no ID
    // registration.
    for (size_t i = 0; i < container.size() && !loadingFailed_ && !cancelLoad_; ++i)
        if (container.at(i).isDict()) build(container.at(i));
}

}  // namespace glimward
