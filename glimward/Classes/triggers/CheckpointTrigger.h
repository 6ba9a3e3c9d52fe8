#pragma once
// Moves the hero's respawn point here, remembers his stance, and protects a group (and itself) from
// the reset after a death. Once-only; it calls no group.
#include <string>

#include "Trigger.h"

namespace glimward {

class Player;

class CheckpointTrigger : public Trigger {
public:
    // Autoreleased; the hero of the level being read.
    static CheckpointTrigger* triggerWithValues(const std::string& dontResetGroup);
    bool initWithValues(const std::string& dontResetGroup);
    void activateTrigger() override;

    Player* player() const { return player_; }
    const std::string& dontResetGroup() const { return dontResetGroup_; }

private:
    Player* player_ = nullptr;  // not retained: the level it was read with owns the hero
    std::string dontResetGroup_;
};

}  // namespace glimward
