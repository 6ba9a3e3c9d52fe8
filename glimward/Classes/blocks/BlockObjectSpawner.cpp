/*
 * Builds an invisible, disabled trap area from a level element and, on each shot, brings back one
 * inactive member of its group. spawnObject counts the group's active members and collects the
 * inactive ones. It stops at the cap or when none is free; otherwise it picks one at random,
 * resets it, wakes it, moves it to the spawner and activates it directly.
 */
#include "BlockObjectSpawner.h"

#include <cmath>
#include <vector>

#include "base/CCArray.h"
#include "GameRandom.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

BlockObjectSpawner* BlockObjectSpawner::createObjectSpawner(const platform::PlistValue& element) {
    auto* spawner = new BlockObjectSpawner();
    return ccAutoreleased(spawner, spawner->initObjectSpawner(element));
}

bool BlockObjectSpawner::initObjectSpawner(const platform::PlistValue& element) {
    // The element's interval goes to initArea, and a failed area init fails the whole spawner.
    if (!initArea(levelReal(element, "interval"), 0)) return false;
    spawnGroupID_ = levelString(element, "spawnGroupID");
    maxObjects_ = levelInt(element, "maxObjects");
    setType(kBlockDisabled);
    setInvisible(true);
    return true;
}

void BlockObjectSpawner::spawnObject() {
    PlayWorld* layer = playWorld();
    CCArray* members = layer ? layer->getGroup(spawnGroupID_) : nullptr;
    if (!members) return;
    int active = 0;
    std::vector<BaseGameEntity*> inactive;
    for (uint32_t i = 0; i < members->count(); ++i) {
        auto* member = static_cast<BaseGameEntity*>(members->objectAtIndex(i));
        if (member->activated()) {
            ++active;
        } else {
            inactive.push_back(member);
        }
    }
    // A cap of 0 means no cap; with maxObjects 3 and 3 active members the shot is skipped even if
    // other members are free.
    if ((maxObjects_ != 0 && active >= maxObjects_) || inactive.empty()) return;
    // Rounds a random float over the inactive list to an index, e.g. 2.6 becomes 3 for four
    // members; the min below clamps it to the last member.
    const long pick = std::lround(randomFloatBetween(0, static_cast<float>(inactive.size() - 1)));
    BaseGameEntity* member = inactive[static_cast<size_t>(std::min<long>(pick, static_cast<long>(inactive.size()) - 1))];
    member->setSkipReset(false);
    member->resetObject();
    member->setSleeping(false);
    member->setPosition(position());
    member->activateObject(kCallDirect);
    if (member->myType() != kEntityEnemy) layer->addToSection(member, true);
}

}  // namespace glimward
