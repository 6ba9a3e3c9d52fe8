/*
 * Reads a set of target flags from the level entry and reduces them to one group-call mode in
 * callMode. On activation it passes that mode, together with the wake and sleep flags, to the play
 * world, guarded by the base cooldown. With "turnOnSkipReset", each member of the called group is
 * then marked to skip resets.
 */
#include "TriggerOnOff.h"

#include "base/CCArray.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

// The group-call mode that applies only the wake and sleep flags.
constexpr int kGroupFlagsOnly = 4;

TriggerOnOff* TriggerOnOff::triggerWithDict(const platform::PlistValue& element) {
    TriggerOnOff* trigger = new TriggerOnOff();
    return ccAutoreleased(trigger, trigger->initWithDict(element));
}

bool TriggerOnOff::initWithDict(const platform::PlistValue& element) {
    if (!init()) return false;
    setCallGroupID(levelString(element, "spawnGroupID"));
    activateTarget_ = levelBool(element, "activateTarget");
    deactivateTarget_ = levelBool(element, "deactivateTarget");
    pauseTarget_ = levelBool(element, "pauseTarget");
    resumeTarget_ = levelBool(element, "resumeTarget");
    sleepTarget_ = levelBool(element, "sleepTarget");
    wakeTarget_ = levelBool(element, "wakeTarget");
    turnOnSkipReset_ = levelBool(element, "turnOnSkipReset");
    switchStateOnly_ = levelBool(element, "switchStateOnly");
    setCallOnlyOnce(levelBool(element, "callOnlyOnce"));
    setType(kBlockTrigger);
    return true;
}

// The flags are checked in a fixed order, so the first true one wins. For example, activateTarget
// and pauseTarget both set give kGroupActivate, and no flags set give mode 4.
int TriggerOnOff::callMode() const {
    if (switchStateOnly_) return kGroupFlagsOnly;
    if (activateTarget_) return kGroupActivate;
    if (deactivateTarget_) return kGroupDeactivate;
    if (resumeTarget_) return kGroupActivateOrResume;
    if (pauseTarget_) return kGroupPause;
    return kGroupFlagsOnly;
}

void TriggerOnOff::activateTrigger() {
    // A set-off while the cooldown is on does nothing; runCooldown at the end starts the next
    // wait, whether or not a play world was found.
    if (onCooldown()) return;
    setOnCooldown(true);
    PlayWorld* layer = playWorld();
    if (layer) {
        layer->activateGroupID(callGroupID(), callMode(), wakeTarget_, sleepTarget_, kCallDirect);
        CCArray* members = turnOnSkipReset_ ? layer->getGroup(callGroupID()) : nullptr;
        if (members)
            for (NSObject* member : *members) static_cast<BaseGameEntity*>(member)->setSkipReset(true);
    }
    runCooldown();
}

}  // namespace glimward
