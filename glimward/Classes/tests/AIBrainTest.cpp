/*
 * Runs NPC command scripts end to end, after first checking the Queue/Stack containers and the
 * SimpleArray grid the brain code includes. AIBrainTest builds each command from a small plist
 * dictionary through NPCManager and queues it on an NPC spawned by NPCWorldTest. Each test
 * activates the brain, advances it with step() and checks the state the NPC is in between
 * commands. The pattern the tests share is this: the commander state takes the next command on a
 * step, that command's state runs, and control comes back to the commander before the following
 * command starts.
 */
#include "AIBrain.h"
#include "AICommand.h"
#include "NPCStates.h"
#include "NPCWorldTest.h"
#include "Queue.h"
#include "SimpleArray.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// The same loop drives both containers through a Queue pointer, so the Stack is used through its
// base. Only the order in which top() hands items back differs between them.
TEST(Queue, FirstInFirstOutAndStackLastInFirstOut) {
    NSAutoreleasePool pool;
    Queue* queue = Queue::queue();
    Stack* stack = Stack::stack();
    NSObject* a = new NSObject();
    NSObject* b = new NSObject();
    for (Queue* q : {queue, static_cast<Queue*>(stack)}) {
        EXPECT_TRUE(q->isEmpty());
        EXPECT_EQ(q->top(), nullptr);
        // Popping an empty container must do nothing, because the count of 2 after the two pushes
        // depends on it.
        q->pop();
        q->push(a);
        q->push(b);
        EXPECT_EQ(q->count(), 2u);
    }
    EXPECT_EQ(queue->top(), a);
    EXPECT_EQ(stack->top(), b);
    queue->pop();
    stack->pop();
    EXPECT_EQ(queue->top(), b);
    EXPECT_EQ(stack->top(), a);
    queue->purge();
    EXPECT_TRUE(queue->isEmpty());
    a->release();
    b->release();
}

TEST(SimpleArray, CellsStartAtZeroAndHoldTheirValues) {
    NSAutoreleasePool pool;
    // The grid is read with rows 0..2 and columns 0..3 inclusive, so arrayWithFormat(2, 3) yields
    // 3 x 4 cells, all starting at zero.
    SimpleArray* table = SimpleArray::arrayWithFormat(2, 3);
    ASSERT_NE(table, nullptr);
    for (int row = 0; row <= 2; ++row)
        for (int column = 0; column <= 3; ++column) EXPECT_EQ(table->getValueAt(row, column), 0);
    table->insertValueAt(2, 3, 9);
    // A write at (5, 5) falls outside the bounds and is expected to store nothing, since reading
    // it back gives 0.
    table->insertValueAt(5, 5, 1);
    EXPECT_EQ(table->getValueAt(2, 3), 9);
    EXPECT_EQ(table->getValueAt(5, 5), 0);
    // zeroIt fills every cell with its argument, not only with zero, so after zeroIt(4) cell (0,
    // 0) reads 4.
    table->zeroIt(4);
    EXPECT_EQ(table->getValueAt(0, 0), 4);
    // A negative dimension yields no array at all.
    EXPECT_EQ(SimpleArray::arrayWithFormat(-1, 2), nullptr);
}

class AIBrainTest : public NPCWorldTest {
protected:
    // Builds a dictionary holding commandType and at most one parameter. An empty key adds
    // nothing, so commands without parameters carry only their type.
    AICommand* command(const std::string& type, const std::string& key = "", PlistValue value = PlistValue()) {
        PlistValue e = PlistValue::dict();
        e.set("commandType", PlistValue::string(type));
        if (!key.empty()) e.set(key, std::move(value));
        return NPCManager::instance()->createCommand(e);
    }
};

TEST_F(AIBrainTest, IdleThenGrowlStandsTwoSecondsThenGrowlsOnTheNextStep) {
    NPCMelee* grunt = spawn("Grunt");
    grunt->queueCommand(command("AICommandIdle", "duration", PlistValue::real(2.0)));
    grunt->queueCommand(command("AICommandRunAnimation", "animName", PlistValue::string("growl")));
    // Activation turns on brainOverride and puts the NPC in the commander state. No command runs
    // until the first step.
    grunt->activateBrain();
    EXPECT_TRUE(grunt->brainOverride());
    EXPECT_EQ(current(grunt), NPCCommanderState::instance());
    step(grunt);
    EXPECT_EQ(current(grunt), NPCIdleState::instance());
    int frames = 0;
    // The 200-frame cap ends the loop even if the idle state never finishes.
    while (current(grunt) == NPCIdleState::instance() && frames < 200) {
        step(grunt);
        ++frames;
    }
    // 2 s of 1/60 s frames, the engine's delay starting on the frame after it is run.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 122);
    EXPECT_EQ(current(grunt), NPCCommanderState::instance());
    // The growl command is still in the queue here, because the commander takes it only on the
    // next step.
    EXPECT_NE(grunt->animManager()->activeAnimation(), "growl");
    step(grunt);
    EXPECT_EQ(grunt->animManager()->activeAnimation(), "growl");
}

TEST_F(AIBrainTest, PowerOffLastReturnsToTheRememberedStateWithEndlessIdle) {
    NPCMelee* grunt = spawn("Grunt");
    // The timer is set to 3 so that the last check shows power-off replaced it with -1, the
    // endless idle.
    grunt->setIdleTimer(3);
    grunt->queueCommand(command("AICommandResetAnim"));
    grunt->queueCommand(command("AICommandPowerOffBrain"));
    grunt->activateBrain();
    step(grunt);
    EXPECT_EQ(grunt->animManager()->activeAnimation(), NPCAnimationManager::kNotUsed);
    step(grunt);
    // After PowerOffBrain the override is off, but the NPC stays in the commander for one more
    // step before returning to patrol, the state it was in before activation.
    EXPECT_FALSE(grunt->brainOverride());
    EXPECT_EQ(current(grunt), NPCCommanderState::instance());
    step(grunt);
    EXPECT_EQ(current(grunt), NPCPatrolState::instance());
    EXPECT_EQ(grunt->idleTimer(), -1);
}

TEST_F(AIBrainTest, PurgedBrainShutsDownOnTheNextStepAndCommandsRunInOrder) {
    RecordingBlock* a = groupWatcher("a");
    RecordingBlock* b = groupWatcher("b");
    NPCMelee* grunt = spawn("Grunt");
    grunt->queueCommand(command("AICommandSpawnGroup", "groupID", PlistValue::string("a")));
    grunt->queueCommand(command("AICommandSpawnGroup", "groupID", PlistValue::string("b")));
    grunt->activateBrain();
    // Two steps run the two SpawnGroup commands in queue order, so group a is logged before group
    // b.
    step(grunt, 2);
    EXPECT_EQ(log_, (CallLog{"a.activate:0", "b.activate:0"}));
    EXPECT_FALSE(a->sleeping() || b->sleeping());
    grunt->queueCommand(command("AICommandSpawnGroup", "groupID", PlistValue::string("a")));
    // purgeBrain drops the third, still-queued command. On the next step nothing more is logged,
    // and the NPC leaves the override for patrol.
    grunt->purgeBrain();
    step(grunt);
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_FALSE(grunt->brainOverride());
    EXPECT_EQ(current(grunt), NPCPatrolState::instance());
}

TEST_F(AIBrainTest, DeactivateCommandCallsAndDrops) {
    groupWatcher("after");
    NPCMelee* npc = droppingEnemy();
    npc->queueCommand(command("AICommandDeactivate"));
    npc->activateBrain();
    // tick advances the whole world by one frame instead of stepping a single NPC. The log shows
    // the deactivated NPC calls its group before it drops.
    tick(1.0f / 60);
    EXPECT_TRUE(npc->sleeping());
    EXPECT_FALSE(npc->activated());
    EXPECT_EQ(log_, (CallLog{"after.activate:0", "drop at 100"}));
}

TEST_F(AIBrainTest, GotoCommandHoldsTheQueueUntilArrival) {
    NPCMelee* grunt = spawn("Grunt");
    grunt->setSpeed(2);
    grunt->queueCommand(command("AICommandGoto", "target", PlistValue::string("{110, 0}")));
    // Idle waits behind Goto: it starts only on the step after the NPC arrives at x 110.
    grunt->queueCommand(command("AICommandIdle", "duration", PlistValue::real(-1)));
    grunt->activateBrain();
    step(grunt);
    EXPECT_EQ(current(grunt), NPCGotoState::instance());
    step(grunt, 5);
    EXPECT_EQ(grunt->position().x, 110);
    EXPECT_EQ(current(grunt), NPCCommanderState::instance());
    step(grunt);
    EXPECT_EQ(current(grunt), NPCIdleState::instance());
}

TEST_F(AIBrainTest, DialogWithoutATextBlockDoesNothing) {
    // The "speech" group holds a RecordingBlock, not a text block, so the dialog command neither
    // logs nor activates it. A group ID with no group is ignored in the same way.
    RecordingBlock* notText = groupWatcher("speech");
    NPCMelee* grunt = spawn("Grunt");
    grunt->queueCommand(command("AICommandDialog", "textGroupID", PlistValue::string("speech")));
    grunt->queueCommand(command("AICommandDialog", "textGroupID", PlistValue::string("missing")));
    grunt->activateBrain();
    step(grunt, 2);
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(notText->activated());
}

TEST_F(AIBrainTest, WithoutABrainScriptsDoNothing) {
    // A bare NPC::node() has no brain, so queueing, activating and purging must all be harmless
    // and leave the override off.
    NPC* bare = NPC::node();
    bare->queueCommand(AICommand::createAICommand());
    bare->activateBrain();
    bare->purgeBrain();
    EXPECT_FALSE(bare->brainOverride());
}

}  // namespace
}  // namespace glimward::test
