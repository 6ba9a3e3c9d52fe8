/*
 * Moves a spring block between its spawn position and a target as its on/off state flips.
 * periodicUpdate raises the pressed flag while a player rides it, and the base update turns that
 * flag into a flip. reactToSwitchState then queues the flip, schedules a delayed reversal or moves
 * at once. moveSpringBlock runs a delay, the eased move and moveFinished as one tagged sequence;
 * moveFinished marks the block idle and replays a queued flip.
 */
#include "BlockSpring.h"

#include <cmath>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

float distance(CGPoint a, CGPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// Two coinciding positions would divide by zero: there is nothing to travel.
float travelTime(float fullDuration, float left, float full) { return full == 0 ? 0 : fullDuration * left / full; }

BlockSpring* BlockSpring::createBlockSpring(const platform::PlistValue& element) {
    auto* spring = new BlockSpring();
    return ccAutoreleased(spring, spring->initBlockSpring(element));
}

bool BlockSpring::initBlockSpring(const platform::PlistValue& element) {
    if (!initWithSpriteFrameName(levelString(element, "texture"))) return false;
    targetPos_ = levelPoint(element, "target");
    durationON_ = levelReal(element, "durationON");
    durationOFF_ = levelReal(element, "durationOFF");
    switchDelay_ = levelReal(element, "switchDelay");
    startDelay_ = levelReal(element, "startDelay");
    endDelay_ = levelReal(element, "endDelay");
    dontInterruptON_ = levelBool(element, "dontInterruptON");
    dontInterruptOFF_ = levelBool(element, "dontInterruptOFF");
    easingON_ = levelString(element, "easingTypeON");
    easingOFF_ = levelString(element, "easingTypeOFF");
    return true;
}

void BlockSpring::periodicUpdate() {
    // Both conditions must hold for the rider to press it; the base update that follows reads the
    // flag and clears it.
    setIsPressedDown(applyingSticky() && stickyPlayer());
    BlockStateReactive::periodicUpdate();
}

void BlockSpring::reactToSwitchState() {
    // An uninterruptible travel in progress only records the flip; moveFinished replays it, and
    // isON at that time picks the direction.
    if (!isIdle_ && ((dontInterruptON_ && activeMove_) || (dontInterruptOFF_ && !activeMove_))) {
        switchQueued_ = true;
        return;
    }
    // Cancels a pending delayed reversal, so two flips within switchDelay leave at most one
    // pending.
    stopActionByTag(kTagSpringReversal);
    // Nothing new is needed when the block already travels the wanted way; on, off, on within the
    // delay ends here with the travel to the target untouched.
    if (activeMove_ == isON()) return;
    // An idle block or a zero delay moves at once; only a reversal in mid-travel waits
    // switchDelay.
    if (switchDelay_ == 0 || isIdle_) {
        moveSpringBlock();
        return;
    }
    CCAction* reversal = CCSequence::actionOne(CCDelayTime::actionWithDuration(switchDelay_),
                                               CCCallBlock::actionWithBlock([this] { moveSpringBlock(); }));
    reversal->setTag(kTagSpringReversal);
    runAction(reversal);
}

// The state when it runs decides the direction, not the one that asked for it.
void BlockSpring::moveSpringBlock() {
    stopActionByTag(kTagSpringTravel);
    isIdle_ = false;
    switchQueued_ = false;
    activeMove_ = isON();
    CCAction* travel = CCSequence::actionsWithList(
        {CCDelayTime::actionWithDuration(activeMove_ ? startDelay_ : endDelay_), getMoveAction(activeMove_),
         CCCallBlock::actionWithBlock([this] { moveFinished(); })});
    travel->setTag(kTagSpringTravel);
    runAction(travel);
}

CCActionInterval* BlockSpring::getMoveAction(bool towardsTarget) {
    const CGPoint end = towardsTarget ? targetPos_ : spawnPosition();
    // Scales by the share of the whole path still left: durationON 2 s, a 100-point path and 25
    // points left give 0.5 s.
    const float seconds = travelTime(towardsTarget ? durationON_ : durationOFF_, distance(position(), end),
                                     distance(spawnPosition(), targetPos_));
    CCActionInterval* move = CCMoveTo::actionWithDuration(seconds, end);
    // Without a play world the move runs unchanged by any easing.
    return playWorld() ? playWorld()->getEasedAction(towardsTarget ? easingON_ : easingOFF_, move) : move;
}

void BlockSpring::moveFinished() {
    isIdle_ = true;
    if (switchQueued_) moveSpringBlock();
}

}  // namespace glimward
