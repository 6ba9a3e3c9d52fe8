/*
 * Hands a target group's actors, or the hero, over to a scripted list of AI commands read from a
 * second group. createWithTarget stores the target group as the trigger's call group and keeps the
 * command group by name. Neither group is looked up until activateTrigger, which resolves both in
 * the current play world and runs handOver on each target. handOver empties each actor's brain
 * before queuing, so earlier orders never mix with the new ones.
 */
#include "TriggerAICommand.h"

#include "AICommand.h"
#include "base/CCArray.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr const char* kHeroTarget = "player";

// Members that are not SmartActors are skipped, since the cast gives null. With no command list
// the brain is still emptied and restarted with nothing queued.
void handOver(SmartActor* target, CCArray* commands) {
    if (!target) return;
    target->purgeBrain();
    if (commands)
        for (uint32_t i = 0; i < commands->count(); ++i)
            if (auto* command = dynamic_cast<AICommand*>(commands->objectAtIndex(i))) target->queueCommand(command);
    target->activateBrain();
}

}  // namespace

TriggerAICommand* TriggerAICommand::createWithTarget(const std::string& targetGroupID,
                                                     const std::string& commandGroupID) {
    TriggerAICommand* trigger = new TriggerAICommand();
    return ccAutoreleased(trigger, trigger->initWithTarget(targetGroupID, commandGroupID));
}

bool TriggerAICommand::initWithTarget(const std::string& targetGroupID, const std::string& commandGroupID) {
    if (!init()) return false;
    setCallGroupID(targetGroupID);
    setCallOnlyOnce(true);
    setType(kBlockTrigger);
    commandGroup_ = commandGroupID;
    return true;
}

void TriggerAICommand::activateTrigger() {
    PlayWorld* layer = playWorld();
    if (!layer) return;
    CCArray* commands = layer->getGroup(commandGroup_);
    if (!commands)
        platform::logLine("TriggerAICommand: command group \"" + commandGroup_ + "\" names no group; no commands");
    if (callGroupID() == kHeroTarget) {
        handOver(layer->player(), commands);
    } else if (CCArray* targets = layer->getGroup(callGroupID())) {
        for (uint32_t i = 0; i < targets->count(); ++i)
            handOver(dynamic_cast<SmartActor*>(targets->objectAtIndex(i)), commands);
    }
    playTriggeredSound();
}

}  // namespace glimward
