/*
 * Checks StateMachine's ordering with three singleton states that log into one shared vector.
 * update runs the global state's execute before the current state's, and does nothing for a dead
 * owner. changeState runs exit on the old state, then enter on the new one, and records the old
 * one as previous. revertToPreviousState is a change back to that previous state. Changing to null
 * must abort with the quoted message, and a SmartActor without a brain must leave its state alone
 * when its script calls are made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actor.h"
#include "SmartActor.h"
#include "State.h"
#include "StateMachine.h"
#include "PlayWorldTest.h"

namespace glimward::test {
namespace {

// Shared by every state instance and cleared in SetUp, so each test sees only its own calls.
std::vector<std::string> calls;

// Singletons like the game's states; each records "name.call".
template <char Name>
class NamedState : public State {
public:
    // One heap instance per letter, never freed, so pointer equality identifies a state.
    static NamedState* instance() {
        static NamedState* state = new NamedState();
        return state;
    }
    void enter(Actor*) override { calls.push_back(std::string(1, Name) + ".enter"); }
    // The delta is truncated to an int, so 2 logs as ":2".
    void execute(Actor*, float delta) override {
        calls.push_back(std::string(1, Name) + ".execute:" + std::to_string(static_cast<int>(delta)));
    }
    void exit(Actor*) override { calls.push_back(std::string(1, Name) + ".exit"); }
};
using StateA = NamedState<'A'>;
using StateB = NamedState<'B'>;
using StateG = NamedState<'G'>;

class StateMachineTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        calls.clear();
        owner_ = Actor::node();
        // Retained here and released in TearDown after the machine that was built on it.
        owner_->retain();
        machine_ = new StateMachine();
        machine_->initWithType(owner_);
    }
    void TearDown() override {
        machine_->release();
        owner_->release();
        PlayWorldTest::TearDown();
    }
    Actor* owner_ = nullptr;
    StateMachine* machine_ = nullptr;
};

TEST_F(StateMachineTest, GlobalRunsBeforeCurrentAndADeadOwnerRunsNothing) {
    EXPECT_EQ(StateA::instance(), StateA::instance());
    machine_->update(1);
    EXPECT_TRUE(calls.empty()) << "no states yet";
    machine_->setM_pCurrentState(StateA::instance());
    machine_->setM_pGlobalState(StateG::instance());
    // The plain setters bypass enter and exit, so the first update only executes: global first,
    // then current.
    EXPECT_TRUE(calls.empty()) << "setters call neither enter nor exit";
    EXPECT_EQ(machine_->m_pPreviousState(), nullptr);
    machine_->update(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"G.execute:2", "A.execute:2"}));
    calls.clear();
    owner_->setDead(true);
    machine_->update(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StateMachineTest, ChangesRunExitThenEnterAndRevertsSwapBack) {
    // With no previous state, reverting leaves the current state null.
    machine_->revertToPreviousState();
    EXPECT_EQ(machine_->m_pCurrentState(), nullptr) << "nothing to revert to";
    machine_->changeState(StateA::instance());
    machine_->changeState(StateB::instance());
    EXPECT_EQ(calls, (std::vector<std::string>{"A.enter", "A.exit", "B.enter"}));
    EXPECT_EQ(machine_->m_pPreviousState(), StateA::instance());

    calls.clear();
    machine_->revertToPreviousState();
    // Each revert swaps current and previous, so two reverts return to B with the full exit and
    // enter sequence logged.
    machine_->revertToPreviousState();
    EXPECT_EQ(calls, (std::vector<std::string>{"B.exit", "A.enter", "A.exit", "B.enter"}));
    EXPECT_EQ(machine_->m_pCurrentState(), StateB::instance());

    calls.clear();
    // A change to the state already current still runs its exit and enter, and makes it its own
    // previous state.
    machine_->changeState(StateB::instance());
    EXPECT_EQ(calls, (std::vector<std::string>{"B.exit", "B.enter"}));
    EXPECT_EQ(machine_->m_pPreviousState(), StateB::instance());
}

TEST_F(StateMachineTest, ChangingToNoStateStops) {
    EXPECT_DEATH(machine_->changeState(nullptr), "<StateMachine::ChangeState>: trying to change to nil state");
}

TEST_F(StateMachineTest, ASmartActorOwnsItsMachineAndWithoutABrainScriptsDoNothing) {
    SmartActor* actor = new SmartActor();
    actor->init();
    StateMachine* machine = new StateMachine();
    machine->initWithType(actor);
    actor->setM_pStateMachine(machine);
    // One reference from new and one taken by the actor's setter. The release that follows leaves
    // the actor as sole owner.
    EXPECT_EQ(machine->retainCount(), 2u);
    machine->release();
    actor->setM_pActiveState(kStateIdle);
    actor->activateBrain();
    actor->purgeBrain();
    actor->queueCommand(nullptr);
    // With no brain, the brain and queue calls leave no override and the active state at idle.
    EXPECT_FALSE(actor->brainOverride());
    EXPECT_EQ(actor->m_pActiveState(), kStateIdle);
    actor->finishIdle();
    EXPECT_TRUE(actor->idleFinished());
    actor->release();
}

}  // namespace
}  // namespace glimward::test
