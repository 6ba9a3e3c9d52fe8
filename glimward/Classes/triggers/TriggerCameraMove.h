#pragma once
// A scripted camera flight along checkpoints (a cut scene): once set off it hands its flight to the
// play layer, which reads the flags, the last checkpoint's values and the groups of the other
// checkpoints from it and asks it for the way back.
#include <string>
#include <vector>

#include "Trigger.h"

namespace glimward {

class CCAction;
class CCFiniteTimeAction;

class TriggerCameraMove : public Trigger {
public:
    // Autoreleased; invisible, once-only, lock type 0.
    static TriggerCameraMove* createTriggerCameraMove();
    bool initTriggerCameraMove();

    // Stores the flight and gives it to the play layer's big action container, which keeps it; a
    // null flight (fewer than two checkpoints) stores nothing, and then only the ending runs.
    void setMyAction(CCFiniteTimeAction* action);
    CCFiniteTimeAction* moveAction() const { return moveAction_; }
    // Hands the flight to the play layer, skippable unless unskippable.
    void activateTrigger() override;

    bool dontReturnToPlayer() const { return dontReturnToPlayer_; }
    void setDontReturnToPlayer(bool value) { dontReturnToPlayer_ = value; }
    bool fadeEnding() const { return fadeEnding_; }
    void setFadeEnding(bool value) { fadeEnding_ = value; }
    bool unskippable() const { return unskippable_; }
    void setUnskippable(bool value) { unskippable_ = value; }
    bool cinematic() const { return cinematic_; }
    void setCinematic(bool value) { cinematic_ = value; }
    int triggerCameraLock() const { return triggerCameraLock_; }
    void setTriggerCameraLock(int lock) { triggerCameraLock_ = lock; }
    float checkPointDelay() const { return checkPointDelay_; }
    float returnDuration() const { return returnDuration_; }
    const std::string& easingType() const { return easingType_; }
    const std::string& checkPointSpawnGroup() const { return checkPointSpawnGroup_; }
    const std::vector<std::string>& callGroupArray() const { return callGroupArray_; }
    void setCallGroupArray(std::vector<std::string> groups) { callGroupArray_ = std::move(groups); }

    void setupLastActionDuration(float duration, const std::string& easing, float delay, const std::string& spawnGroup);
    // The group call of the last checkpoint (unless "0") then its delay (unless 0); null when neither.
    CCFiniteTimeAction* getActionBasic();
    // An eased move of the camera target to the point in returnDuration, after getActionBasic.
    CCFiniteTimeAction* getActionToPos(CGPoint point);
    // Every group of callGroupArray, in order, through the game manager.
    void activateAllGroups();

private:
    CCFiniteTimeAction* moveAction_ = nullptr;  // held by the play layer's bigActionContainer
    bool dontReturnToPlayer_ = false;
    bool fadeEnding_ = false;
    bool unskippable_ = false;
    bool cinematic_ = false;
    int triggerCameraLock_ = 0;
    float returnDuration_ = 0;
    std::string easingType_;
    float checkPointDelay_ = 0;
    std::string checkPointSpawnGroup_ = "0";
    std::vector<std::string> callGroupArray_;
};

}  // namespace glimward
