/*
 * Gives physical level blocks a collision box sized from their frame and full stickyness, re-files
 * a wandering block in its current section, and keeps the trap and trigger flags from touching the
 * sleep state.
 */
#include "InteractiveBlock.h"

#include "base/CCArray.h"
#include "PlayWorld.h"

namespace glimward {

bool InteractiveBlock::initWithSpriteFrameName(const std::string& frameName) {
    if (!Block::initWithSpriteFrameName(frameName)) return false;
    setWidthAndHeight();
    stickyness_ = 1.0f;
    return true;
}

void InteractiveBlock::checkForDeactivation() {
    PlayWorld* layer = playWorld();
    if (!layer) return;
    layer->addToSection(this, true);
    // While the section is still active nothing changes; otherwise resetObject runs first, then
    // every connected child is deactivated with kCallSection.
    if (layer->isSectionActive(currentSection())) return;
    resetObject();
    if (CCArray* children = connectedChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            static_cast<BaseGameEntity*>(children->objectAtIndex(i))->deactivateObject(kCallSection);
}

void InteractiveBlock::isTrapControlled(bool controlled) { setTrapControlled(controlled); }

void InteractiveBlock::isSpawnedByTrigger(bool spawned) {
    setSBT(spawned);
    setSpawnedByTrigger(spawned);
}

bool InteractiveBlock::defaultSleeping() const { return storedDefaultSleeping(); }

}  // namespace glimward
