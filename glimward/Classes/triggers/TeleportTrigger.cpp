/*
 * A teleport read from a level element: its target, an instant flag and a fade flag.
 * activateTeleport moves any entity and stops the hero's sideways motion; activateTeleportFunc is
 * the callback form that takes the entity as data. A direct call hands the trigger to the play
 * layer, which does the hero's teleport.
 */
#include "TeleportTrigger.h"

#include "Actor.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TeleportTrigger* TeleportTrigger::createTeleport(const platform::PlistValue& element) {
    auto* trigger = new TeleportTrigger();
    return ccAutoreleased(trigger, trigger->initTeleport(element));
}

bool TeleportTrigger::initTeleport(const platform::PlistValue& element) {
    if (!init()) return false;
    // Overrides the trigger block type that init set, so the play layer can tell teleports apart.
    setType(kBlockTeleport);
    setInvisible(true);
    targetPosition_ = levelPoint(element, "targetPosition");
    instantActivate_ = levelInt(element, "isInstant") != 0;
    fadeTeleport_ = levelInt(element, "fadeMode") != 0;
    // Reads the button position and the start and end calls shared by all action triggers.
    commonSetup(element);
    return true;
}

void TeleportTrigger::activateTeleport(BaseGameEntity* object) {
    if (!object) return;
    object->setPosition(targetPosition_);
    // Only an entity typed as the player, which is also an Actor, has its x velocity set to zero;
    // other objects keep their speed.
    if (object->myType() == kEntityPlayer)
        if (auto* hero = dynamic_cast<Actor*>(object)) hero->setXVelocity(0);
    playTriggeredSound();
}

// The data pointer is taken to be a game entity; a null one makes activateTeleport return.
void TeleportTrigger::activateTeleportFunc(CCNode*, void* data) { activateTeleport(static_cast<BaseGameEntity*>(data)); }

void TeleportTrigger::activateObject(int callType) {
    // Other call types do nothing. The sleep and fired checks of the base class are not applied
    // here.
    if (callType == kCallDirect && playWorld()) playWorld()->teleportPlayer(this);
}

}  // namespace glimward
