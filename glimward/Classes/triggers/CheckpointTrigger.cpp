/*
 * A checkpoint that takes the hero pointer when it is built and, when it fires, moves his spawn
 * point and stance flag. It marks a named group, and every dead NPC whose call id is that group,
 * to be skipped by the level reset. It marks itself as skipped too, so once fired it stays fired
 * and asleep through later resets.
 */
#include "CheckpointTrigger.h"

#include "base/CCArray.h"
#include "GameManager.h"
#include "NPC.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

CheckpointTrigger* CheckpointTrigger::triggerWithValues(const std::string& dontResetGroup) {
    CheckpointTrigger* trigger = new CheckpointTrigger();
    return ccAutoreleased(trigger, trigger->initWithValues(dontResetGroup));
}

bool CheckpointTrigger::initWithValues(const std::string& dontResetGroup) {
    if (!init()) return false;
    // Taken once, at construction; if no hero is set yet, firing skips the hero part.
    player_ = GameManager::sharedState()->playerPointer();
    setCallOnlyOnce(true);
    dontResetGroup_ = dontResetGroup;
    return true;
}

void CheckpointTrigger::activateTrigger() {
    if (player_) {
        player_->setSpawnPosition(position());
        // The flag is true for any stance except "Frost".
        player_->setLastStance(player_->stance() != "Frost");
    }
    // "0" means no group to keep; the check comes before the lookup.
    CCArray* group = dontResetGroup_ != "0" && playWorld() ? playWorld()->getGroup(dontResetGroup_) : nullptr;
    if (group) {
        // Members that are not game entities are skipped.
        for (uint32_t i = 0; i < group->count(); ++i)
            if (auto* member = dynamic_cast<BaseGameEntity*>(group->objectAtIndex(i))) member->setSkipReset(true);
        // A beaten enemy whose death opened the kept group stays beaten with it, so a gate kept open
        // never has its guard back behind it.
        if (CCArray* all = playWorld()->refereceContainer())
            for (uint32_t i = 0; i < all->count(); ++i)
                if (auto* npc = dynamic_cast<NPC*>(all->objectAtIndex(i));
                    npc && npc->dead() && npc->callTriggerID() == dontResetGroup_)
                    npc->setSkipReset(true);
    }
    // Because resetObject returns early for skipped objects, the checkpoint stays fired and
    // asleep, so it moves the spawn point only once per level.
    setSkipReset(true);
    playTriggeredSound();
}

}  // namespace glimward
