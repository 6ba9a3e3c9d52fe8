#pragma once
// Sends pushed blocks back where they came from: the collision pass hands it every movable or
// rolling block that touches it. It is never set off in the trigger sense; the hero passes through.
#include "Trigger.h"

namespace glimward {

class TriggerMovableDespawner : public Trigger {
public:
    // Autoreleased; block type 32, called by event.
    static TriggerMovableDespawner* createMovableDespawner();
    bool initMovableDespawner();

    // A trap-controlled block is reset; any other goes to its spawn position and re-files itself.
    void despawnObject(Block* block);
    void activateObject(int callType) override {}
    void activateTrigger() override {}
};

}  // namespace glimward
