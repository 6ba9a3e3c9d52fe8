#pragma once
// Switches its group off and puts it to sleep, once.
#include "Trigger.h"

namespace glimward {

class TriggerDeactivate : public Trigger {
public:
    // Autoreleased; once-only, calling the spawn group.
    static TriggerDeactivate* triggerWithGroup(const std::string& spawnGroupID);
    bool initWithGroup(const std::string& spawnGroupID);
    // Deactivates callGroupID with sleep, then the sound.
    void activateTrigger() override;
};

}  // namespace glimward
