/*
 * Runs a character's queued commands one at a time. runNextCommand pops the oldest command, and
 * dispatch switches on its code. Depending on the code, it acts on the owner directly, hands the
 * command to a run method, or changes the owner's state machine. The queue is made once and
 * retained for the brain's life; the owner is a plain pointer that the brain reads and drives.
 * Dialog, group and sound commands go through the game manager's current world and the sound
 * manager singleton.
 */
#include "AIBrain.h"

#include "AICommand.h"
#include "BlockTextArea.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "CCSendMessages.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "NPCStates.h"
#include "PlayWorld.h"
#include "Queue.h"
#include "SmartActor.h"
#include "StateMachine.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kDialogFadeIn = 0.4f;
constexpr float kDialogFadeOut = 0.3f;

// This can be null; each caller checks it.
PlayWorld* currentWorld() { return GameManager::sharedState()->playWorld(); }
}  // namespace

AIBrain* AIBrain::brainWithOwner(SmartActor* owner) {
    AIBrain* brain = new AIBrain();
    return ccAutoreleased(brain, brain->initWithOwner(owner));
}

bool AIBrain::initWithOwner(SmartActor* owner) {
    if (!CCNode::init()) return false;
    owner_ = owner;
    queue_ = Queue::queue();
    // Retained here and released in the destructor.
    queue_->retain();
    return true;
}

AIBrain::~AIBrain() {
    if (queue_) queue_->release();
}

void AIBrain::queueCommand(AICommand* command) { queue_->push(command); }

bool AIBrain::commandExists() const { return !queue_->isEmpty(); }

void AIBrain::purgeBrain() { queue_->purge(); }

void AIBrain::runNextCommand() {
    if (queue_->isEmpty()) return;
    AICommand* command = static_cast<AICommand*>(queue_->top());
    // Held for this step: a command may remove the owner's last other reference to it.
    command->retain();
    // The command is popped before dispatch so that power-off, which runs the next command itself,
    // does not meet the same command again.
    queue_->pop();
    dispatch(command);
    command->release();
}

void AIBrain::dispatch(AICommand* command) {
    switch (command->commandType()) {
        case kAICommandIdle: runIdleCommand(static_cast<AICommandIdle*>(command)); break;
        case kAICommandGoto: runGotoCommand(static_cast<AICommandGoto*>(command)); break;
        case kAICommandRunAnimation: runAnimationCommand(static_cast<AICommandRunAnimation*>(command)); break;
        case kAICommandDeactivate:
            owner_->setSleeping(true);
            // The owner is marked sleeping before it is deactivated.
            owner_->deactivateObject(kCallDirect);
            break;
        case kAICommandResetAnim: owner_->resetAnimState(); break;
        case kAICommandDialog: runDialogCommand(static_cast<AICommandDialog*>(command)); break;
        case kAICommandSpawnGroup: runSpawnGroupCommand(static_cast<AICommandSpawnGroup*>(command)); break;
        case kAICommandPowerOffBrain:
            // The command after power-off runs in this same step, before the owner's brain
            // override is cleared and the owner is told the brain is shutting down.
            runNextCommand();
            owner_->setBrainOverride(false);
            owner_->brainShuttingDown();
            break;
        case kAICommandPlaySound: runPlaySoundCommand(static_cast<AICommandPlaySound*>(command)); break;
        // Code 9 and any unknown code do nothing.
        default: break;
    }
}

void AIBrain::runIdleCommand(AICommandIdle* command) {
    owner_->setIdleTimer(command->duration());
    // Without a state machine the idle timer is still set, but no state change holds the queue.
    if (owner_->m_pStateMachine()) owner_->m_pStateMachine()->changeState(NPCIdleState::instance());
}

void AIBrain::runGotoCommand(AICommandGoto* command) {
    owner_->setTargetPosition(command->target());
    if (owner_->m_pStateMachine()) owner_->m_pStateMachine()->changeState(NPCGotoState::instance());
}

void AIBrain::runAnimationCommand(AICommandRunAnimation* command) {
    // The animation state is reset before the new animation starts.
    owner_->resetAnimState();
    owner_->runAnimation(command->animationName());
}

void AIBrain::runSpawnGroupCommand(AICommandSpawnGroup* command) {
    if (PlayWorld* layer = currentWorld()) layer->activateGroupID(command->groupID(), 0, true, false, kCallDirect);
}

void AIBrain::runPlaySoundCommand(AICommandPlaySound* command) {
    GameSoundManager::sharedManager()->playEffect(command->soundName(), 1.0f, 0.0f, command->soundVolume());
}

void AIBrain::runDialogCommand(AICommandDialog* command) {
    PlayWorld* layer = currentWorld();
    CCArray* group = layer ? layer->getGroup(command->textGroupID()) : nullptr;
    // A missing world, an absent group or an empty group leaves the command without effect.
    if (!group || group->count() == 0) return;
    auto* text = dynamic_cast<BlockTextArea*>(group->objectAtIndex(0));
    if (!text) return;
    // The text is activated and fades in now; its fade-out is deferred through a CCSendMessages
    // action, which keeps the text retained until the action is destroyed.
    text->activateObject(kCallDirect);
    text->fadeIn(kDialogFadeIn, true);
    auto* fadeOut = CCSendMessages::actionWithTarget(text);
    fadeOut->addMessage().call(&BlockTextArea::fadeOut, kDialogFadeOut);
    // With a 5 s command, the 0.3 s fade-out starts 5 s after the 0.4 s fade-in begins.
    text->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(command->duration()), fadeOut));
}

}  // namespace glimward
