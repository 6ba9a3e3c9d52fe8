#pragma once
// Gives scripted orders: every target (the hero for "player", else the members of the target group)
// gets its brain emptied, the whole command group queued in order and started. Once-only.
#include <string>

#include "Trigger.h"

namespace glimward {

class TriggerAICommand : public Trigger {
public:
    // Autoreleased; the target group becomes callGroupID.
    static TriggerAICommand* createWithTarget(const std::string& targetGroupID, const std::string& commandGroupID);
    bool initWithTarget(const std::string& targetGroupID, const std::string& commandGroupID);
    // A command group that names no group hands over an empty list (logged).
    void activateTrigger() override;
    const std::string& commandGroup() const { return commandGroup_; }

private:
    std::string commandGroup_;
};

}  // namespace glimward
