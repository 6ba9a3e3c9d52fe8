// PlayLayer: group calls and the item-sensitive table.
#include "AICommand.h"
#include "BaseGameEntity.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "LevelValues.h"
#include "PlayLayer.h"

namespace glimward {

void PlayLayer::storeBlockInGroup(BaseGameEntity* object, const std::string& groupID) { fileInGroup(object, groupID); }

void PlayLayer::storeBlockInGroup(AICommand* command, const std::string& groupID) { fileInGroup(command, groupID); }

// Null objects and IDs that fail isLevelGroupID are dropped. The first member of a group creates
// its array, which groupContainer_ then holds. Filing the same object twice lists it twice, so
// group calls reach it twice.
void PlayLayer::fileInGroup(NSObject* object, const std::string& groupID) {
    if (!object || !isLevelGroupID(groupID)) return;
    // This is a reference to the map slot, so a new array is written straight into the map.
    CCArray*& members = groupContainer_[groupID];
    if (!members) {
        members = new CCArray();
        members->init();
    }
    members->addObject(object);
}

CCArray* PlayLayer::getGroup(const std::string& groupID) const {
    // This uses find rather than [], so asking for an unknown group returns null without adding an
    // entry.
    auto found = groupContainer_.find(groupID);
    return found == groupContainer_.end() ? nullptr : found->second;
}

void PlayLayer::activateGroupID(const std::string& groupID, int mode, bool wake, bool sleep, int callType) {
    if (!isLevelGroupID(groupID)) return;
    CCArray* members = getGroup(groupID);
    if (!members) return;
    // By index, re-reading the count: a member's reaction may add members, which are visited too.
    for (uint32_t i = 0; i < members->count(); ++i) {
        // AI commands share these groups but are not entities. The cast skips them.
        auto* member = dynamic_cast<BaseGameEntity*>(members->objectAtIndex(i));
        if (!member) continue;
        // If both wake and sleep are set, wake wins.
        if (wake) {
            member->setSleeping(false);
        } else if (sleep) {
            member->setSleeping(true);
        }
        switch (mode) {
            case kGroupActivate:
                member->activateObject(callType);
                break;
            case kGroupDeactivate:
                member->deactivateObject(callType);
                break;
            // For kGroupActivateOrResume, a member that is already activated is resumed and any
            // other member is activated.
            case kGroupActivateOrResume:
                if (member->activated()) {
                    member->resumeObject(callType);
                } else {
                    member->activateObject(callType);
                }
                break;
            case kGroupPause:
                member->pauseObject(callType);
                break;
            default:
                break;  // only the sleep flags
        }
    }
}

void PlayLayer::resetGroup(const std::string& groupID) {
    if (!isLevelGroupID(groupID)) return;
    CCArray* members = getGroup(groupID);
    if (!members) return;
    // Only entities are reset here, and with the plain reset, not the full one.
    for (uint32_t i = 0; i < members->count(); ++i)
        if (auto* member = dynamic_cast<BaseGameEntity*>(members->objectAtIndex(i))) member->resetObject();
}

void PlayLayer::addToItemSensitiveGroup(const std::string& itemName, BaseGameEntity* object) {
    // Item names are used as keys as given, with no isLevelGroupID check, unlike groups.
    if (!object) return;
    CCArray*& members = itemSensitiveGroup_[itemName];
    if (!members) {
        members = new CCArray();
        members->init();
    }
    members->addObject(object);
}

void PlayLayer::handleItemSensitivity() {
    ItemManager* items = GameManager::sharedState()->itemManager();
    if (!items) return;
    // This makes one playerHasItem call per item name in the table, in the map's order.
    for (const auto& entry : itemSensitiveGroup_) items->playerHasItem(entry.first);
}

}  // namespace glimward
