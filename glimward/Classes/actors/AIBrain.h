#pragma once
// A character's queue of scripted commands. While the brain is in control the commander state
// asks it to run one command per step; idle and go-to commands hold the queue by switching the
// owner to the idle or go-to state, which return to the commander state when they end.
#include "nodes/CCNode.h"

namespace glimward {

class AICommand;
class AICommandDialog;
class AICommandGoto;
class AICommandIdle;
class AICommandPlaySound;
class AICommandRunAnimation;
class AICommandSpawnGroup;
class Queue;
class SmartActor;

class AIBrain : public CCNode {
public:
    // Autoreleased; the owner is not retained.
    static AIBrain* brainWithOwner(SmartActor* owner);
    bool initWithOwner(SmartActor* owner);
    ~AIBrain() override;

    // The queue retains the command, so one command may sit in several brains.
    void queueCommand(AICommand* command);
    bool commandExists() const;
    void purgeBrain();
    // Takes the oldest command off the queue and runs it; nothing when the queue is empty.
    void runNextCommand();

    void runIdleCommand(AICommandIdle* command);
    void runGotoCommand(AICommandGoto* command);
    void runAnimationCommand(AICommandRunAnimation* command);
    void runSpawnGroupCommand(AICommandSpawnGroup* command);
    void runPlaySoundCommand(AICommandPlaySound* command);
    // Nothing when the group is missing or its first member is no text block.
    void runDialogCommand(AICommandDialog* command);

    SmartActor* pOwner() const { return owner_; }
    void setPOwner(SmartActor* owner) { owner_ = owner; }
    Queue* brainQueue() const { return queue_; }

private:
    void dispatch(AICommand* command);

    Queue* queue_ = nullptr;       // owned
    SmartActor* owner_ = nullptr;  // not owned
};

}  // namespace glimward
