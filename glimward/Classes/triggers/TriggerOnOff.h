#pragma once
// Applies one group-call mode with chosen wake and sleep flags to its group, once per cooldown (or
// once, with "callOnlyOnce"); it can also make the called members skip level resets.
#include "Trigger.h"
#include "platform/PlistValue.h"

namespace glimward {

class TriggerOnOff : public Trigger {
public:
    // Autoreleased; callGroupID from "spawnGroupID", every flag from its key.
    static TriggerOnOff* triggerWithDict(const platform::PlistValue& element);
    bool initWithDict(const platform::PlistValue& element);

    // The mode its flags choose: activate, deactivate, resume, pause, else flags only (4);
    // "switchStateOnly" forces 4.
    int callMode() const;
    void activateTrigger() override;

private:
    bool activateTarget_ = false;
    bool deactivateTarget_ = false;
    bool pauseTarget_ = false;
    bool resumeTarget_ = false;
    bool sleepTarget_ = false;
    bool wakeTarget_ = false;
    bool turnOnSkipReset_ = false;
    bool switchStateOnly_ = false;
};

}  // namespace glimward
