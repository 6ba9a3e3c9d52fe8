/*
 * Builds the despawner as an event-called trigger. Blocks handed to despawnObject are sent back:
 * trap-controlled ones through their own reset, and all others by a jump to their spawn position.
 */
#include "TriggerMovableDespawner.h"

#include "InteractiveBlock.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerMovableDespawner* TriggerMovableDespawner::createMovableDespawner() {
    TriggerMovableDespawner* trigger = new TriggerMovableDespawner();
    return ccAutoreleased(trigger, trigger->initMovableDespawner());
}

bool TriggerMovableDespawner::initMovableDespawner() {
    if (!init()) return false;
    setType(kBlockDespawner);
    setCalledByEvent(true);
    return true;
}

void TriggerMovableDespawner::despawnObject(Block* block) {
    if (!block) return;
    if (block->trapControlled()) {
        block->resetObject();
        return;
    }
    block->setPosition(block->spawnPosition());
    // After the jump, only interactive blocks are asked to check whether they should deactivate.
    if (auto* interactive = dynamic_cast<InteractiveBlock*>(block)) interactive->checkForDeactivation();
}

}  // namespace glimward
