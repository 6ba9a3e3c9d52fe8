/*
 * Keeps a per-block on/off state. Activation registers the block for periodic updates, and each
 * update switches it to pressed-or-held and then clears the pressed flag. switchState calls
 * switchOn or switchOff, then reactToSwitchState, and it does so only when the state really
 * changes.
 */
#include "BlockStateReactive.h"

#include "PlayWorld.h"

namespace glimward {

void BlockStateReactive::activateObject(int callType) {
    if (playWorld()) playWorld()->registerForPeriodicUpdate(this);
    Block::activateObject(callType);
    if (callType == kCallDirect) overrideON_ = true;
}

void BlockStateReactive::deactivateObject(int callType) {
    if (callType == kCallDirect) {
        overrideON_ = false;
        switchState(false);
        return;
    }
    if (playWorld()) playWorld()->unregisterFromPeriodicUpdate(this);
    Block::deactivateObject(callType);
}

void BlockStateReactive::periodicUpdate() {
    switchState(isPressedDown_ || overrideON_);
    isPressedDown_ = false;
}

void BlockStateReactive::switchState(bool on) {
    if (on == isON_) return;
    if (on) {
        switchOn();
    } else {
        switchOff();
    }
    reactToSwitchState();
}

}  // namespace glimward
