/*
 * Checks the shared action manager through ProbeAction, which writes its steps, stops and
 * destruction into one Log. Each test adds probes, ticks the engine and compares the whole log.
 * The expected lists therefore fix the exact order of steps, stops and deaths, including those of
 * actions removed from inside another action's step. The death tests check that the manager
 * refuses misuse by name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "actions/CCActionInterval.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

using Log = std::vector<std::string>;

// An action that records its steps and stops, and runs a hook inside its step.
class ProbeAction : public CCAction {
public:
    // stepsUntilDone counts steps until isDone turns true; a value of 1 makes the action done
    // after its first step.
    static ProbeAction* make(const std::string& name, Log* log, int stepsUntilDone = 1000) {
        ProbeAction* action = new ProbeAction();
        action->init();
        action->name = name;
        action->log = log;
        action->remaining = stepsUntilDone;
        return action;
    }
    ~ProbeAction() override {
        // The null check lets a probe made without a log be destroyed quietly.
        if (log) log->push_back(name + ".dead");
    }
    void step(float dt) override {
        log->push_back(name + ".step");
        --remaining;
        // The hook runs last inside the step, which lets tests remove actions while the manager is
        // stepping.
        if (onStep) onStep(this);
    }
    void stop() override {
        log->push_back(name + ".stop");
        CCAction::stop();
    }
    bool isDone() const override { return remaining <= 0; }

    std::string name;
    Log* log = nullptr;
    int remaining = 0;
    std::function<void(ProbeAction*)> onStep;
};

class ActionManagerTest : public EngineTest {
protected:
    CCActionManager* manager() { return CCActionManager::sharedManager(); }
    // Adds a new probe; the manager holds the only reference, so removal destroys it at once.
    ProbeAction* add(const std::string& name, NSObject* target, int stepsUntilDone = 1000, bool paused = false) {
        ProbeAction* action = ProbeAction::make(name, &log, stepsUntilDone);
        manager()->addAction(action, target, paused);
        action->release();
        return action;
    }
    // Outlives the teardown that destroys the last probes.
    Log log;
};

TEST_F(ActionManagerTest, ActionRemovingItselfFinishesItsStepAndTheNextStillRuns) {
    CCNode* node = CCNode::node();
    add("a", node)->onStep = [node](ProbeAction* self) { node->stopAction(self); };
    add("b", node);
    tick(0.1f);
    // a is destroyed as soon as its own step returns, with no stop, and b still steps in the same
    // tick.
    EXPECT_EQ(log, (Log{"a.step", "a.dead", "b.step"}));
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (Log{"b.step"}));
}

TEST_F(ActionManagerTest, RemovingAllOfItsTargetSkipsTheRestAndDropsTheEntryAtTheEnd) {
    CCNode* node = CCNode::node();
    add("a", node)->onStep = [node](ProbeAction*) { node->stopAllActions(); };
    add("b", node);
    tick(0.1f);
    // b is destroyed at once, before it ever steps. a goes only after its step returns, and then
    // the target's entry is dropped.
    EXPECT_EQ(log, (Log{"a.step", "b.dead", "a.dead"}));
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, RemovingAllThenAddingKeepsTheEntryAndTheNewActionRuns) {
    CCNode* node = CCNode::node();
    add("a", node)->onStep = [this, node](ProbeAction*) {
        node->stopAllActions();
        add("c", node);
    };
    tick(0.1f);
    // c, added during the tick, does not step in that tick, and the entry stays with one action.
    EXPECT_EQ(log, (Log{"a.step", "a.dead"}));
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(node), 1u);
    tick(0.1f);
    EXPECT_EQ(log, (Log{"a.step", "a.dead", "c.step"}));
}

TEST_F(ActionManagerTest, RemovingAnotherTargetDuringAStepIsSafe) {
    CCNode* first = CCNode::node();
    CCNode* second = CCNode::node();
    add("a", first)->onStep = [second](ProbeAction*) { second->stopAllActions(); };
    add("b", second);
    tick(0.1f);
    // Removing second's actions from inside first's step destroys b before its turn comes.
    EXPECT_EQ(log, (Log{"a.step", "b.dead"}));
}

TEST_F(ActionManagerTest, FinishedActionStopsOnceRemovedOneNever) {
    CCNode* node = CCNode::node();
    add("done", node, 1);
    ProbeAction* removed = add("removed", node);
    tick(0.1f);
    manager()->removeAction(removed);
    // The finished probe is stopped and then destroyed; removeAction destroys its probe with no
    // stop.
    EXPECT_EQ(log, (Log{"done.step", "done.stop", "done.dead", "removed.step", "removed.dead"}));
}

TEST_F(ActionManagerTest, PausedTargetStartsActionsButStepsThemOnlyAfterResume) {
    CCNode* node = CCNode::node();
    CCNode* early = CCNode::node();
    manager()->pauseTarget(early);  // no entry yet: no effect on actions added later
    add("early", early);
    // Added paused: the action already has its target but is not stepped.
    ProbeAction* a = add("a", node, 1000, true);
    EXPECT_EQ(a->target(), node);
    tick(0.1f);
    EXPECT_EQ(log, (Log{"early.step"}));
    manager()->resumeTarget(node);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (Log{"early.step", "a.step"}));
}

TEST_F(ActionManagerTest, TargetsStepInFirstActionOrderAndAReturningTargetGoesLast) {
    CCNode* first = CCNode::node();
    CCNode* second = CCNode::node();
    // Retained so that first outlives its one-step action and the dropped entry. When it gets an
    // action again, it steps after second.
    first->retain();
    add("first", first, 1);
    add("second", second);
    tick(0.1f);
    add("again", first);
    log.clear();
    tick(0.1f);
    EXPECT_EQ(log, (Log{"second.step", "again.step"}));
    first->release();
}

TEST_F(ActionManagerTest, TagLookupAndRemovalUseTheFirstMatch) {
    CCNode* node = CCNode::node();
    ProbeAction* a = add("a", node);
    ProbeAction* b = add("b", node);
    a->setTag(3);
    b->setTag(3);
    EXPECT_EQ(node->getActionByTag(3), a);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    // Only the first match, a, is removed, so b is then the one found under tag 3.
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), b);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // A node that was never given actions counts zero.
    EXPECT_EQ(manager()->numberOfRunningActionsInTarget(CCNode::node()), 0u);
}

TEST_F(ActionManagerTest, TimeWarpUpdateReachesBothActionsOfASequence) {
    CCNode* node = CCNode::node();
    // With no entry for the node, this call does nothing.
    manager()->updateTimeWarpInTarget(node, 2, false, false);  // no actions: nothing
    CCMoveBy* one = CCMoveBy::actionWithDuration(1, ccp(1, 0));
    CCMoveBy* two = CCMoveBy::actionWithDuration(1, ccp(1, 0));
    manager()->addAction(CCSequence::actionOne(one, two), node, false);
    manager()->updateTimeWarpInTarget(node, 2, false, false);
    for (CCAction* a : {static_cast<CCAction*>(one), static_cast<CCAction*>(two)}) {
        // The warp reaches each inner action of the sequence, not just the sequence itself.
        EXPECT_EQ(a->timeWarpValue(), 2);
        EXPECT_FALSE(a->timeWarpImmune());
        EXPECT_FALSE(a->globalTimeWarpImmune());
    }
}

TEST_F(ActionManagerTest, ManagerKeepsItsTargetAliveUntilTheActionsGo) {
    CCNode* node = CCNode::node();
    node->retain();
    unsigned before = node->retainCount();
    add("a", node, 2);
    // The manager holds one retain on the target while it has actions. Once the two-step probe
    // finishes, that retain is given back.
    EXPECT_EQ(node->retainCount(), before + 1);
    tick(0.1f);
    tick(0.1f);
    EXPECT_EQ(node->retainCount(), before);
    node->release();
}

using ActionManagerDeathTest = ActionManagerTest;

// Googletest runs suites named ...DeathTest first. Each statement runs in a child process, so a
// stays added in the parent.
TEST_F(ActionManagerDeathTest, RefusesProgrammingErrors) {
    CCNode* node = CCNode::node();
    ProbeAction* a = add("a", node);
    EXPECT_DEATH(manager()->addAction(a, node, false), "runAction: Action already running");
    EXPECT_DEATH(manager()->addAction(nullptr, node, false), "Argument action must be non-nil");
    EXPECT_DEATH(manager()->removeActionByTag(-1, node), "Invalid tag");
    EXPECT_DEATH(manager()->removeActionByTag(1, nullptr), "Target should be ! nil");
    EXPECT_DEATH(new CCActionManager(), "Attempted to allocate a second instance of a singleton.");
}

}  // namespace
}  // namespace glimward::test
