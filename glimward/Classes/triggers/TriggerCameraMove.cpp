/*
 * Builds and runs a camera flight trigger. setMyAction and setupLastActionDuration must run before
 * activation. activateTrigger passes whatever flight is stored at that moment, null if none.
 * getActionToPos reads the last checkpoint's duration, easing, delay and spawn group stored by
 * setupLastActionDuration. The play world later calls back into getActionToPos and
 * activateAllGroups to build the return leg and call the other checkpoints' groups.
 */
#include "TriggerCameraMove.h"

#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "CCSendMessages.h"
#include "GameManager.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

TriggerCameraMove* TriggerCameraMove::createTriggerCameraMove() {
    TriggerCameraMove* trigger = new TriggerCameraMove();
    return ccAutoreleased(trigger, trigger->initTriggerCameraMove());
}

bool TriggerCameraMove::initTriggerCameraMove() {
    if (!init()) return false;
    setInvisible(true);
    setCallOnlyOnce(true);
    dontReturnToPlayer_ = false;
    triggerCameraLock_ = 0;
    return true;
}

void TriggerCameraMove::setMyAction(CCFiniteTimeAction* action) {
    if (!action) return;
    // The flight is stored only when a container exists to keep it, so moveAction_ never points at
    // an action that nothing holds.
    CCArray* container = playWorld() ? playWorld()->bigActionContainer() : nullptr;
    if (!container) {
        platform::logLine("TriggerCameraMove: no level to keep the flight; it is dropped");
        return;
    }
    container->addObject(action);
    moveAction_ = action;
}

void TriggerCameraMove::activateTrigger() {
    if (playWorld()) playWorld()->startCameraMove(moveAction_, this, !unskippable_);
}

void TriggerCameraMove::setupLastActionDuration(float duration, const std::string& easing, float delay,
                                                const std::string& spawnGroup) {
    returnDuration_ = duration;
    easingType_ = easing;
    checkPointDelay_ = delay;
    checkPointSpawnGroup_ = spawnGroup;
}

CCFiniteTimeAction* TriggerCameraMove::getActionBasic() {
    CCFiniteTimeAction* call = nullptr;
    if (checkPointSpawnGroup_ != "0") {
        auto* send = CCSendMessages::actionWithTarget(GameManager::sharedState());
        send->addMessage().call(&GameManager::activateGroupID, checkPointSpawnGroup_);
        call = send;
    }
    CCFiniteTimeAction* wait = checkPointDelay_ != 0 ? CCDelayTime::actionWithDuration(checkPointDelay_) : nullptr;
    // Example: spawn group "7" with delay 0.5 gives a sequence of the group call and then a 0.5 s
    // wait. Group "0" with delay 0 gives null, and getActionToPos then returns the eased move
    // alone.
    if (call && wait) return CCSequence::actionOne(call, wait);
    return call ? call : wait;
}

CCFiniteTimeAction* TriggerCameraMove::getActionToPos(CGPoint point) {
    CCActionInterval* move = CCMoveTo::actionWithDuration(returnDuration_, point);
    // The easing is looked up through the game manager's current play world, not this trigger's.
    // Without one the plain move is used.
    PlayWorld* layer = GameManager::sharedState()->playWorld();
    CCActionInterval* eased = layer ? layer->getEasedAction(easingType_, move) : move;
    CCFiniteTimeAction* basic = getActionBasic();
    return basic ? static_cast<CCFiniteTimeAction*>(CCSequence::actionOne(basic, eased)) : eased;
}

void TriggerCameraMove::activateAllGroups() {
    GameManager* game = GameManager::sharedState();
    for (const std::string& group : callGroupArray_) game->activateGroupID(group);
}

}  // namespace glimward
