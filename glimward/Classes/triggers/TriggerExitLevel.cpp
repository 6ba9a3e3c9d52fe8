/*
 * Builds the level-exit trigger as an invisible, once-only block trigger; when it is set off, it
 * asks the play world to take the player out and passes the dontMove flag along.
 */
#include "TriggerExitLevel.h"

#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerExitLevel* TriggerExitLevel::createExitTrigger() {
    TriggerExitLevel* trigger = new TriggerExitLevel();
    return ccAutoreleased(trigger, trigger->initExitTrigger());
}

bool TriggerExitLevel::initExitTrigger() {
    if (!init()) return false;
    setType(kBlockTrigger);
    setInvisible(true);
    setCallOnlyOnce(true);
    return true;
}

void TriggerExitLevel::activateTrigger() {
    if (playWorld()) playWorld()->exitPlayer(dontMove_);
}

}  // namespace glimward
